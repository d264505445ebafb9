#pragma once

#include "colour/colour.h"
#include "platform/dialog_runner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

namespace korvell {

// The window that owns a dialog; null means none. A closed (destroyed) window reads as none.
using WindowHandle = QWidget*;

// Option bits handed to the dialogs.
inline constexpr std::int32_t DialogFlagFullOpen = 2;           // colour dialog: custom part open
inline constexpr std::int32_t DialogFlagOverwritePrompt = 2;    // save dialog: ask before replacing
inline constexpr std::int32_t DialogFlagFileMustExist = 0x1000; // open dialog: existing files only

// The file and colour dialog object. A caller prepares it (PrepareDialog), sets the request
// properties it cares about, shows one dialog and reads the result properties. Every property
// keeps its value between uses: what one caller leaves there, the next one gets.
//
// Texts are UTF-8. Filter is a list of pairs "description\0pattern\0"; a pattern may hold
// several globs separated by ";".
class CDialog {
public:
    explicit CDialog(DialogRunner& runner) : m_runner(runner) {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // The colour dialog. CancelError reads true when the user cancelled; Color then keeps its
    // value.
    void ShowColor();
    // The save and open dialogs. CancelError reads true when the user confirmed a file.
    void ShowSave();
    void ShowOpen();

    WindowHandle DlgHwnd() const { return m_dlgHwnd.data(); }
    void SetDlgHwnd(WindowHandle owner) { m_dlgHwnd = owner; }
    const std::string& Filter() const { return m_filter; }
    void SetFilter(std::string filter) { m_filter = std::move(filter); }
    const std::string& FileTitle() const { return m_fileTitle; }
    void SetFileTitle(std::string title) { m_fileTitle = std::move(title); }
    const std::string& DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(std::string title) { m_dialogTitle = std::move(title); }
    const std::string& InitialDir() const { return m_initialDir; }
    void SetInitialDir(std::string folder) { m_initialDir = std::move(folder); }
    std::int32_t flags() const { return m_flags; }
    void SetFlags(std::int32_t flags) { m_flags = flags; }
    const std::string& FileName() const { return m_fileName; }
    std::int16_t FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(std::int16_t index) { m_filterIndex = index; }
    bool CancelError() const { return m_cancelError; }
    // Reads CancelError the way each dialog kind means it.
    bool FileConfirmed() const { return m_cancelError; }   // after ShowOpen or ShowSave
    bool ColourCancelled() const { return m_cancelError; } // after ShowColor
    // The application's instance handle, which callers hand the object before a file dialog
    // (PrepareDialog sets it to the application object) and may read back. The object keeps it
    // as one of its properties, but Qt's dialogs take no instance handle, so nothing here uses it.
    std::uintptr_t hInst() const { return m_hInst; }
    void SetHInst(std::uintptr_t instance) { m_hInst = instance; }
    PackedColor Color() const { return m_colour; }
    void SetColor(PackedColor colour) { m_colour = colour; }

    // The 16 custom colour slots handed to the last colour dialog.
    const std::array<PackedColor, 16>& CustomColors() const { return m_customColours; }

    // The longest path a file dialog hands back; a longer one fails the dialog.
    static constexpr int MaxFileNameLength = 254;

private:
    void ShowFile(bool save);

    DialogRunner& m_runner;
    QPointer<QWidget> m_dlgHwnd;
    std::string m_filter;
    std::string m_fileTitle;
    std::string m_dialogTitle;
    std::string m_initialDir;
    std::int32_t m_flags = 0;
    std::string m_fileName;
    std::int16_t m_filterIndex = 0;
    bool m_cancelError = false;
    std::uintptr_t m_hInst = 0;
    PackedColor m_colour = 0;
    std::array<PackedColor, 16> m_customColours{};
    // The filter number of the file dialog request, kept from call to call: the save dialog
    // sets it from FilterIndex, every confirmed dialog to the filter in use, the open dialog
    // only reads it.
    int m_requestFilterIndex = 0;
};

// Readies the shared dialog object for a file dialog owned by `owner`: instance handle, owner,
// option bits 0.
void PrepareDialog(CDialog& dialog, WindowHandle owner);

// "desc\0pattern\0..." as Qt name filters, "desc (pattern pattern)".
QStringList QtNameFilters(const std::string& filter);

} // namespace korvell
