#pragma once

#include "colour/colour.h"
#include "platform/message_boxes.h"
#include "platform/screen_source.h"
#include "shell/cdialog.h"
#include "shell/splash.h"
#include "ui/app_state.h"
#include "ui/capture/capture_geometry.h"
#include "ui/main_window/form1_services.h"
#include "ui/palette_editor/editor_slot.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;
class QTimer;

namespace Ui {
class Form1;
}

namespace korvell {

class CaptureSession;
class ColorpediaWindows;
class Clipboard;
class CoolAnimate;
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
    bool HoldGradient() const { return m_holdGradient; }
    void SetHoldGradient(bool hold) { m_holdGradient = hold; }
    // How many refreshes have run since the window was created.
    int UpdateCount() const { return m_updateCount; }
    // The window's own start on black without the splash and the default palette: the notation
    // list filled and selected, one refresh, the RGB fields set to "0".
    void OpenOnBlack();

    // --- life of the window (form1_lifecycle.cpp) ---
    // The load sequence: icons, the splash shown and this window hidden, the zoom, the default
    // palette (a warning when it cannot be loaded), the notations, the first grid cell picked and
    // then black. The splash's timer shows the window.
    // A splash already on the screen (made before this window, so that it shows at once) is taken
    // over by the second step instead of a new one.
    void Load(Splash* shownEarly = nullptr);
    // The splash window while it exists, else null.
    Splash* SplashWindow() const { return m_splash.data(); }

    // --- entry fields (form1_entry_fields.cpp) ---
    void CMYKtoRGB();

    // --- code value panel (form1_code_panel.cpp) ---
    void GetColour(int index);
    void FillNotationList();

    // --- screen capture and the container p1 (form1_capture.cpp) ---
    // The zoom of the capture: the larger, the larger the copied screen area.
    std::int16_t ZoomValue() const { return m_zoomValue; }
    void SetZoomValue(std::int16_t value) { m_zoomValue = value; }
    // The close animation played when a capture starts (a 500 ms fade; the capture session's).
    CoolAnimate* CoolAnimate1() const;
    // Runs the capture steps every 100 ms while a capture lasts (the capture session's timer).
    QTimer* TmrGrab() const;
    // One capture step, run by each tick of TmrGrab.
    void CaptureStep();
    ScreenSource& ScreenService() const;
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

    // --- commands (form1_commands.cpp) ---
    // Asks the desktop to open a document with its default action. Any failure is ignored;
    // the result is always 0.
    std::int32_t LaunchApp(const std::string& path);
    // The help document beside the program (F1 anywhere in the window, Label30).
    void OpenHelp();
    void InvertCurrentColor();    // Label4
    void SelectFromColourTable(); // Label6
    void LaunchColorpedia();      // Label5

    // --- gradient strip (form1_gradient.cpp) ---
    void DrawGradient(PictureSurface* surface, int red, int green, int blue);

    // The banner picture drawn unscaled at the top-left corner.
    void SetBannerPicture(const QImage& picture);

    AppState& State() { return m_state; }
    const Form1Services& Services() const { return m_services; }
    SystemColours& SystemColourService() const;

    // The capture from the screen.
    CaptureSession& Capture() const { return *m_capture; }

    // A CMYK field has the keyboard focus: the refresh then leaves the CMYK fields alone.
    bool CmykFieldIsBeingEdited() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The generated widget tree (form1.ui), private to the window: every control under its layout
    // name, ui->hsbred and so on, which is also its object name (how tests find it). Names that do
    // not say what they are for:
    //
    //   name        caption / kind                          what it does
    //   Label30     (invisible, over the banner)            "Need Help ?": opens the help
    //   Frame6      "Pick Your Color"                       the capture group
    //   p1          picture surface 708 x 132               capture container, picks by press
    //   Label11     "Image Capture Zooming Factor:"         saves the container as a BMP file
    //   Picture2    white strip                             holds the zoom options Option1..11
    //   Label8      "Save Current Container Picture"        saves the container
    //   Label12     "Switch WebSafe Colors To ON"           web-safe switch of the container
    //   cmdScreen   capture button                          press, hold and drag to capture
    //   chameleonButton2  "Load External Picture File ..."  loads a picture into p1
    //   Picture3    white area inside Frame1                holds palette, adjusters, gradient
    //   PicPallet   palette grid 256 x 128                  picks a cell by press
    //   Label2/3    "Load Another Pallet"/"Create A New Pallet"
    //   Label9      "Red" (caption of the red bar)          loads a picture into p1
    //   Label14/15  "Green"/"Blue"                          captions only
    //   txtrgb      RGB fields (array, txtrgb(0..2))        typed values set the bars
    //   Text1..3    H, S, L (read-only)
    //   txt_C..K    CMYK fields                             typed percentages set the colour
    //   PicGrad     gradient strip                          drag picks a darker shade
    //   PicView     final colour
    //   Label1      "Export As JPG"                         saves the colour as a BMP file
    //   Label6      "Select A Color From Color Table"       the colour dialog
    //   Label4      "Invert The Current Color"
    //   Label5      "Cannot Decide? Launch Colorpedia"
    //   lstOp       the thirteen notations
    //   txtShCol    the code value (read-only)
    //   Label7      "Copy This Value To Clipboard"
    //   below the client area, never seen:
    //   txtHex      hexadecimal scratch fields (array, txtHex(0..4); 1 and 2 editable)
    //   Text4       "0" unless a CMYK field is being edited: see CmykFieldIsBeingEdited()
    //   p2          scratch surface: backup of p1 while the web-safe colours are on
    //   PicCol      scratch surface the palette grid is drawn through
    const std::unique_ptr<Ui::Form1> ui;
    // The control arrays of the layout, indexed as there (objectNames "txtrgb(0)" ...).
    std::array<QLineEdit*, 3> txtrgb{};
    std::array<QLineEdit*, 5> txtHex{};

    // form1_layout.cpp: what the form file cannot say (pixel fonts, system colours, pointers).
    void ApplyLayoutSettings();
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
    void SetCmykFieldEditing(bool editing);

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

    // form1_picture_commands.cpp: loading pictures into p1, saving p1 and the colour, web-safe.
    void ConnectPictureCommands();
    struct PictureLoadCommand; // a load command's dialog title and filter
    struct PictureSaveCommand; // a save command's dialog, extension, source and failure text
    void LoadPicture(const PictureLoadCommand& command);
    void SavePicture(const PictureSaveCommand& command);
    // Prepares the shared dialog with the editor as owner and runs it; false when no file was
    // confirmed, else the confirmed path in `path`.
    bool ChoosePictureFile(const char* title, const std::string& filter, bool save,
                           const std::string* initialDir, std::string& path);
    void SwitchWebSafeColours(); // Label12
    bool WebSafeColoursOn() const;

    // form1_commands.cpp: invert, colour table, Colorpedia, help.
    void ConnectCommands();
    // The Colorpedia and its shade windows; a child of this window, so they go when it goes.
    ColorpediaWindows* m_colorpediaWindows = nullptr;

    // form1_gradient.cpp
    void ConnectGradient();
    void OnGradientMouseMove(Qt::MouseButtons buttons, QPointF position);
    void OnGradientMouseUp();

    AppState& m_state;
    Form1Services m_services;
    bool m_holdGradient = false;
    std::int16_t m_zoomValue = kStartZoomValue;
    CaptureSession* m_capture = nullptr; // the capture from the screen, press to return
    QPointer<Splash> m_splash;
    EditorSlot m_palletEditor;
    QImage m_banner;
    int m_updateCount = 0;
    int m_rgbWritesInRefresh = 0;          // > 0 while the refresh writes the RGB fields
    std::array<int, 3> m_dragStartValue{}; // bar values when a thumb drag began
};

} // namespace korvell
