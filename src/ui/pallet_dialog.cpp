/*
 * Wraps the shared CDialog for palette files: sets caption, filter and start folder, runs the open
 * or save form, and checks the extension.
 */
#include "ui/pallet_dialog.h"

#include "palette/paths.h"
#include "shell/cdialog.h"
#include "ui/palette_texts.h"

namespace korvell {

void SetUpPalletDialog(CDialog& dialog, const std::string& title, const std::string& palletFolder) {
    dialog.SetDialogTitle(title);
    dialog.SetFilter(PalletFilter);
    dialog.SetInitialDir(palletFolder);
}

std::optional<std::string> ChoosePalletFile(CDialog& dialog, FileDialogKind kind,
                                            const std::string& title,
                                            const std::string& palletFolder) {
    SetUpPalletDialog(dialog, title, palletFolder);
    if (kind == FileDialogKind::Open) {
        dialog.ShowOpen();
    } else {
        dialog.ShowSave();
    }
    // Only a confirmed choice yields the file name.
    if (!dialog.FileConfirmed()) {
        return std::nullopt;
    }
    return dialog.FileName();
}

bool HasPalletExtension(const std::string& path) {
    // Compared exactly with PalletExtension, so the case must match what GetExtension returns.
    return GetExtension(path) == PalletExtension;
}

} // namespace korvell
