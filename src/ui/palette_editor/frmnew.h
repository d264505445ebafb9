#pragma once

#include "colour/colour.h"
#include "ui/app_state.h"
#include "ui/required.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class frmnew;
}

namespace korvell {

class CDialog;
class MessageBoxes;
class PalletGridKeys;
class SystemColours;

// What the palette editor works with; owned by the program (or a test) and outliving the window.
// Leaving a service out does not compile.
struct PaletteEditorServices {
    Required<CDialog> dialog; // the shared dialog object
    Required<MessageBoxes> messageBoxes;
    Required<SystemColours> systemColours;
    std::string palletFolder; // where its palette dialogs open (PalletFolderForUser)
};

// The palette editor "New Pallet": a grid on which the user builds a palette cell by cell (a
// left press opens the colour dialog for the cell under the marker), with links to load a
// palette file into it, save it, and reset it. It works on the program's one WorkingPallet.
//
// From the keyboard, the arrow keys move the marker over the cells, Enter or Space acts as a
// left press at the marked cell's centre, and Esc closes the window.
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
    std::int16_t MarkX() const { return m_markX; }
    std::int16_t MarkY() const { return m_markY; }
    std::int16_t ClickX() const { return m_clickX; }
    std::int16_t ClickY() const { return m_clickY; }
    // The left button was pressed on the grid and not yet released.
    bool MouseHeld() const { return m_mouseHeld; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The generated widget tree (frmnew.ui), private to the window; its controls' object names
    // are their layout names (how tests find them). Frame1 "Customize Your Pallet" around the
    // grid PicPallet with the hover marker ShpMove; the links Label3 "Load  Pallet", Label1 "Save
    // Pallet", Label4 "Reset Pallet"; PicCol, a scratch surface below the client area that the
    // grid is drawn through.
    const std::unique_ptr<Ui::frmnew> ui;

    void ApplyLayoutSettings();
    void OnGridMouseDown(Qt::MouseButton button, QPointF position);

    void OnCellChosen(int column, int row);

    AppState& m_state;
    PaletteEditorServices m_services;
    std::int16_t m_markX = 0;
    std::int16_t m_markY = 0;
    std::int16_t m_clickX = 0;
    std::int16_t m_clickY = 0;
    bool m_mouseHeld = false;
    PalletGridKeys* m_gridKeys = nullptr; // the arrow keys and Enter on the grid
};

} // namespace korvell
