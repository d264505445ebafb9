#pragma once

#include <string>
#include <string_view>

namespace korvell {

// The separator AddSlash appends: the platform's native one.
inline constexpr char PathSeparator = '/';

// The path with a trailing separator ("" gives the separator alone).
std::string AddSlash(std::string_view path);

// The upper-cased text after the last "." of the whole path; "" when there is none.
std::string GetExtension(std::string_view path);

// The name a picture save writes to: the path as chosen when GetExtension gives `extension`
// upper-cased, otherwise the path with "." and `extension` appended as given (the picture saves
// pass "jpg" or "bmp"). "photo" gives "photo.jpg", "photo.JPG" stays, "photo.jpeg" gives
// "photo.jpeg.jpg", "photo." gives "photo..jpg", and "my.pictures/photo" gives
// "my.pictures/photo.jpg" since the text after the last "." there is "PICTURES/PHOTO".
std::string WithPictureExtension(std::string_view path, std::string_view extension);

// Resolves each component of a relative path under base against what is on disk, ignoring
// letter case; components that do not exist are kept as written. "pallets/" and "Pallets/"
// name one folder.
std::string ResolveCaseInsensitive(std::string_view base, std::string_view relative);

// AddSlash(programFolder) + "pallets/", resolved case-insensitively.
std::string PalletFolder(std::string_view programFolder);

// AddSlash(programFolder) + "Pallets/Windows XP.pal", resolved case-insensitively.
std::string DefaultPalletPath(std::string_view programFolder);

} // namespace korvell
