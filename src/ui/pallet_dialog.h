#pragma once

#include <optional>
#include <string>

namespace korvell {

class CDialog;

// Sets the shared dialog up for choosing a palette file: the caption, the palette filter and the
// palette folder as the place to start.
void SetUpPalletDialog(CDialog& dialog, const std::string& title, const std::string& palletFolder);

enum class FileDialogKind { Open, Save };

// Sets the shared dialog up for a palette file, runs it and gives the confirmed path; nothing
// when the user cancelled. The dialog's owner is whatever PrepareDialog last set.
std::optional<std::string> ChoosePalletFile(CDialog& dialog, FileDialogKind kind,
                                            const std::string& title,
                                            const std::string& palletFolder);

// Whether a chosen path names a palette file by its extension (checked before the file is read).
bool HasPalletExtension(const std::string& path);

} // namespace korvell
