#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace korvell::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvell-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        // Folders a test made unwritable must become writable again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(m_path, ec);
    }

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Places in a folder where no file can be written, each refused for its own reason by the system:
// the tests of every save use them, so that each reason is met the same way.
struct RefusedTargets {
    std::string inMissingFolder; // a file in a folder that does not exist: ENOENT
    std::string folderInTheWay;  // a folder where the file should be: EISDIR
    std::string readOnly;        // a file without any write permission, holding `existing`
    std::string underAFile;      // a file "in" a plain file: ENOTDIR
};

// Makes in `folder` the targets for a file called `name` (its extension kept, as some writers
// choose by it).
inline RefusedTargets MakeRefusedTargets(const std::string& folder, const std::string& name,
                                         const std::vector<unsigned char>& existing) {
    namespace fs = std::filesystem;
    const std::string in = folder + "/";
    RefusedTargets targets{in + "missing-folder/" + name, in + "folder-" + name,
                           in + "read-only-" + name, in + "plain-file/" + name};
    fs::create_directory(targets.folderInTheWay);
    WriteBytes(targets.readOnly, existing);
    fs::permissions(targets.readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WriteBytes(in + "plain-file", existing);
    return targets;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Limits the size of files this process may write, for the lifetime of the object: a write past
// the limit fails with EFBIG, which binds root as well, so a save can be made to fail half way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace korvell::test
