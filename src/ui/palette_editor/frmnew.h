#pragma once

#include "colour/colour.h"
#include "ui/app_state.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QGroupBox;

namespace korvell {

class CDialog;
class LinkLabel;
class MessageBoxes;
class PictureSurface;
class SystemColours;

// What the palette editor works with; owned by the program (or a test) and outliving the window.
struct PaletteEditorServices {
    CDialog* dialog = nullptr;              // the shared dialog object; required
    MessageBoxes* messageBoxes = nullptr;   // required
    SystemColours* systemColours = nullptr; // null: the desktop's own
    std::string programFolder;              // holds the palette folder; empty: the executable's
};

// The palette editor "New Pallet": a grid on which the user builds a palette cell by cell (a
// left press opens the colour dialog for the cell under the marker), with links to load a
// palette file into it, save it, and reset it. It works on the program's one WorkingPallet.
//
// Creating the window runs its start-up (whether it is then shown or kept hidden): the shared
// dialog is prepared with the editor as owner and the palette is blanked to white. Closing the
// window destroys it.
class frmnew : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 288;
    static constexpr int kClientHeight = 190;

    frmnew(AppState& state, const PaletteEditorServices& services, QWidget* parent = nullptr);
    ~frmnew() override;

    // Every entry of WorkingPallet white (ColorL of column + 7), then the grid redrawn.
    void BlankPallet();
    // Lets the user choose the colour of the cell under the marker.
    void DoColor();
    // Moves the marker to the cell under a pointer position of the grid, kept on the visible
    // cells.
    void GetCoords(float X, float Y);
    // Reads a palette file into WorkingPallet and draws it, or says it could not be loaded.
    void LoadPallet(const std::string& path);
    // After a Yes to its question: every entry 0 (signature kept) and the grid cleared to white.
    void ResetPallet();

    // White for a non-zero value, black for zero or none.
    static PackedColor ColorL(std::optional<long long> value);

    // "Load  Pallet" and "Save Pallet".
    void LoadPalletCommand();
    void SavePalletCommand();

    // Top-left corner of the cell under the marker, and of the cell last pressed; multiples of 32.
    std::int16_t MarkX = 0;
    std::int16_t MarkY = 0;
    std::int16_t ClickX = 0;
    std::int16_t ClickY = 0;
    // The left button was pressed on the grid and not yet released.
    bool MouseHeld = false;

    // --- controls, named as in the layout ---
    QGroupBox* Frame1 = nullptr;
    PictureSurface* PicPallet = nullptr;
    QWidget* ShpMove = nullptr;
    LinkLabel* Label3 = nullptr;
    LinkLabel* Label1 = nullptr;
    LinkLabel* Label4 = nullptr;
    PictureSurface* PicCol = nullptr; // below the client area, never seen

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void BuildLayout();
    void OnGridMouseDown(Qt::MouseButton button, QPointF position);
    std::string PalletFolderPath() const;

    AppState& m_state;
    PaletteEditorServices m_services;
    std::unique_ptr<SystemColours> m_ownSystemColours;
};

} // namespace korvell
