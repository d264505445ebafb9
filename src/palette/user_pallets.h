#pragma once

#include <string>
#include <string_view>

namespace korvell {

// The folder the palette dialogs open in.
//
// It is the palette folder beside the program (PalletFolder) whenever that folder can be written,
// as in a build tree or a copy unpacked into the user's own folders. An installed program's
// folder belongs to the system and cannot take a user's palettes; there the dialogs open in
// `userFolder` (the program's folder under the user's data folder), created on first use and then
// given a copy of every palette shipped with the program, so the user finds them, can change them
// and saves beside them. Palettes the user later deletes there stay deleted.
//
// A folder counts as unwritable when the process lacks write access or when it has no write bit
// at all (which binds root as well). When `userFolder` is empty or cannot be created, the palette
// folder beside the program is returned: the dialogs still open, and a save there reports why it
// failed.
std::string PalletFolderForUser(std::string_view programFolder, std::string_view userFolder);

} // namespace korvell
