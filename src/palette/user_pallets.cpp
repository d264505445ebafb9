/*
 * Chooses the folder the palette dialogs open in. It returns the shipped palette folder when that
 * folder can be written or no user folder is given. Otherwise it returns the user folder, and on
 * the call that creates that folder it fills it with copies of the shipped .pal files.
 */
#include "palette/user_pallets.h"

#include "palette/atomic_file.h"
#include "palette/paths.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace korvell {
namespace {

namespace fs = std::filesystem;

bool IsWritableFolder(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    // The mode test refuses a folder with no write bit at all, which access() alone would pass for
    // root. access() then checks this process's own rights, including the search right (X_OK) that
    // creating files inside needs.
    return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool IsPalletFile(const fs::directory_entry& entry) {
    std::error_code ec;
    // GetExtension upper-cases, so both "a.pal" and "A.Pal" match; folders and other non-regular
    // entries never do.
    return entry.is_regular_file(ec) && GetExtension(entry.path().filename().string()) == "PAL";
}

// Copies the shipped palettes into a folder made just now. A palette that cannot be copied is
// skipped: the others are still worth having.
void CopyShippedPallets(const std::string& shipped, const fs::path& target) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, ec)) {
        if (!IsPalletFile(entry)) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // A read that fails part way skips this palette instead of writing a truncated copy.
        if (in.bad()) {
            continue;
        }
        WriteFileAtomically((target / entry.path().filename()).string(), bytes);
    }
}

} // namespace

std::string PalletFolderForUser(std::string_view programFolder, std::string_view userFolder) {
    const std::string shipped = PalletFolder(programFolder);
    if (IsWritableFolder(shipped) || userFolder.empty()) {
        return shipped;
    }
    const fs::path target{std::string(userFolder)};
    std::error_code ec;
    // Taken before creating, so only the call that makes the folder copies palettes in; palettes
    // the user deletes later are not brought back.
    const bool existed = fs::is_directory(target, ec);
    if (!existed && !fs::create_directories(target, ec)) {
        return shipped;
    }
    if (!existed) {
        CopyShippedPallets(shipped, target);
    }
    // AddSlash makes the returned user folder end in a separator.
    return AddSlash(target.string());
}

} // namespace korvell
