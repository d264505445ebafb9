#pragma once

#include "colour/colour.h"
#include "platform/screen_source.h"
#include "shell/cdialog.h"
#include "shell/message_boxes.h"
#include "ui/app_state.h"
#include "ui/main_window/form1_services.h"
#include "ui/palette_editor/editor_slot.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace korvell {

class CapturePointerGrab;
class ChameleonButton;
class Clipboard;
class CoolAnimate;
class LinkLabel;
class PictureSurface;
class SystemColours;

// The main window: the capture area, the colour adjusters, the palette grid, the gradient strip,
// the final colour and the code value panel. The current colour lives only in the three scroll
// bars; every other view is rewritten by Update.
class Form1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 744;
    static constexpr int kClientHeight = 633;

    Form1(AppState& state, const Form1Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // --- colour state (form1_colour_state.cpp) ---
    // The view refresh: rewrites every view from the three scroll bars.
    void Update();
    // Makes a packed colour value the current colour through the pick register.
    void ApplyPickedColor(PackedColor value);
    // Picks the colour of a surface's pixel at a point in the surface's own units.
    void ColorFromPoint(PictureSurface* surface, float x, float y);
    // Skips the gradient redraw of the refresh while a pick drag runs.
    bool HoldGradient = false;
    // How many refreshes have run since the window was created.
    int UpdateCount() const { return m_updateCount; }
    // Start-up until the full load sequence exists: fill the notation list, show black.
    void OpenOnBlack();

    // --- entry fields (form1_entry_fields.cpp) ---
    void CMYKtoRGB();

    // --- code value panel (form1_code_panel.cpp) ---
    void GetColour(int index);
    void FillNotationList();

    // --- screen capture and the container p1 (form1_capture.cpp) ---
    // The zoom of the capture: the larger, the larger the copied screen area.
    std::int16_t ZoomValue = 100;
    // The close animation played when a capture starts (a 500 ms fade).
    CoolAnimate* CoolAnimate1 = nullptr;
    // One capture step, run by each tick of TmrGrab.
    void CaptureStep();
    platform::ScreenSource& ScreenService() const;
    MessageBoxes& MessageService() const;

    // --- palette panel (form1_palette_panel.cpp) ---
    // Reads a palette file into WorkingPallet and draws it on PicPallet: 1; 0 when the file was
    // no palette (the grid then keeps its picture).
    std::int16_t OpenPallet(const std::string& path);
    // The pick on PicPallet at a pixel: the colour shown there becomes the current colour.
    // Only the left button picks.
    void PalletMouseDown(Qt::MouseButton button, float X, float Y);
    void LoadAnotherPallet(); // Label2
    void CreateNewPallet();   // Label3
    // The palette editor while it exists, else null.
    frmnew* PalletEditor() const { return m_palletEditor.Get(); }
    CDialog& DialogService() const;

    // --- gradient strip (form1_gradient.cpp) ---
    void DrawGradient(PictureSurface* surface, int red, int green, int blue);

    // The banner picture drawn unscaled at the top-left corner.
    void SetBannerPicture(const QImage& picture);

    AppState& State() { return m_state; }
    const Form1Services& Services() const { return m_services; }
    SystemColours& SystemColourService() const;

    // --- controls, named as in the layout ---
    LinkLabel* Label30 = nullptr;

    QGroupBox* Frame6 = nullptr;
    PictureSurface* p1 = nullptr;
    LinkLabel* Label11 = nullptr;
    QWidget* Picture2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QRadioButton* Option11 = nullptr;
    LinkLabel* Label8 = nullptr;
    LinkLabel* Label12 = nullptr;
    QWidget* Line1 = nullptr;
    ChameleonButton* cmdScreen = nullptr;
    QLabel* Label10 = nullptr;
    ChameleonButton* chameleonButton2 = nullptr;

    QGroupBox* Frame1 = nullptr;
    QWidget* Picture3 = nullptr;
    QGroupBox* Frame2 = nullptr;
    PictureSurface* PicPallet = nullptr;
    LinkLabel* Label2 = nullptr;
    LinkLabel* Label3 = nullptr;
    QGroupBox* Frame3 = nullptr;
    LinkLabel* Label9 = nullptr; // "Red": a caption that acts on a click
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QScrollBar* hsbred = nullptr;
    QScrollBar* hsbgreen = nullptr;
    QScrollBar* hsbblue = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    std::array<QLineEdit*, 3> txtrgb{};
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* txt_C = nullptr;
    QLineEdit* txt_M = nullptr;
    QLineEdit* txt_Y = nullptr;
    QLineEdit* txt_K = nullptr;
    QGroupBox* Frame4 = nullptr;
    PictureSurface* PicGrad = nullptr;
    QGroupBox* Frame5 = nullptr;
    PictureSurface* PicView = nullptr;
    LinkLabel* Label1 = nullptr;
    LinkLabel* Label6 = nullptr;
    LinkLabel* Label4 = nullptr;
    LinkLabel* Label5 = nullptr;

    QGroupBox* Frame7 = nullptr;
    QLabel* Label13 = nullptr;
    QListWidget* lstOp = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* txtShCol = nullptr;
    LinkLabel* Label7 = nullptr;

    // Below the client area, never seen.
    std::array<QLineEdit*, 5> txtHex{};
    QLineEdit* Text4 = nullptr;
    PictureSurface* p2 = nullptr;
    PictureSurface* PicCol = nullptr;
    QTimer* TmrGrab = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // form1_layout.cpp
    void BuildLayout();
    void BuildCaptureFrame();
    void BuildCustomizeFrame();
    void BuildAdjusterFrame();
    void BuildCodeFrame();
    void BuildHiddenControls();
    void ApplyWindowColours();
    LinkLabel* MakeLink(QWidget* parent, const char* name, const QString& text, int x, int y,
                        std::uint32_t colourIndex, bool bold = false);
    QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y);
    QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int x, int y,
                         int w, int h);
    QLineEdit* MakeEntry(QWidget* parent, const QString& name, int x, int y, int w, int h);
    QColor SysQColor(std::uint32_t index) const;

    // form1_colour_state.cpp
    void ConnectColourState();
    void OnBarChanged();
    void SetBarsFromPick(PackedColor value);
    int SelectedNotation() const;

    // form1_entry_fields.cpp
    void ConnectEntryFields();
    void OnRgbFieldChanged(int index);
    void OnHexFieldChanged(int index);
    bool FilterCmykEvent(QLineEdit* field, QEvent* event);

    // form1_code_panel.cpp
    void ConnectCodePanel();
    void CopyCodeValue();

    // form1_capture.cpp
    void ConnectCapture();
    void OnScreenMouseDown(Qt::MouseButton button);
    void EndCapture();
    void PickFromContainer(QPointF position);

    // form1_palette_panel.cpp
    void ConnectPalettePanel();
    frmnew* EnsurePalletEditor();
    std::string ProgramFolder() const;

    // form1_gradient.cpp
    void ConnectGradient();
    void OnGradientMouseMove(Qt::MouseButtons buttons, QPointF position);
    void OnGradientMouseUp();

    AppState& m_state;
    Form1Services m_services;
    std::unique_ptr<Clipboard> m_ownClipboard;
    std::unique_ptr<SystemColours> m_ownSystemColours;
    std::unique_ptr<platform::ScreenSource> m_ownScreenSource;
    std::unique_ptr<MessageBoxes> m_ownMessageBoxes;
    CapturePointerGrab* m_pointerGrab = nullptr;
    std::unique_ptr<DialogRunner> m_ownDialogRunner;
    std::unique_ptr<CDialog> m_ownDialog;
    EditorSlot m_palletEditor;
    QImage m_banner;
    bool m_placed = false;
    int m_updateCount = 0;
    int m_rgbWritesInRefresh = 0;          // > 0 while the refresh writes the RGB fields
    std::array<int, 3> m_dragStartValue{}; // bar values when a thumb drag began
};

} // namespace korvell
