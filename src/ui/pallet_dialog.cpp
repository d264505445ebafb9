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

bool HasPalletExtension(const std::string& path) {
    return GetExtension(path) == PalletExtension;
}

} // namespace korvell
