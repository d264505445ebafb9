// The committed Help.chm against the pages it is compiled from (tools/build_help.sh). The file is
// read back with extract_chmLib (Debian libchm-bin) into a temporary folder, so these tests fail
// whenever a page, the table of contents or the index was changed without rebuilding Help.chm.

#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned extract_chmLib receives this process's environment unchanged through posix_spawnp.
extern char** environ;

namespace korvell::test {
namespace {

namespace fs = std::filesystem;

// Built once on the first call and shared by every test. The source pages, Help.hhp and the
// committed Help.chm itself are all read from this folder.
const fs::path& HelpSourceDir() {
    static const fs::path dir = fs::path(kSourceDir) / "resources" / "help";
    return dir;
}

// Binary mode keeps every byte as it is, including \r\n, which the byte-for-byte comparisons rely
// on. nullopt means the file could not be opened, so a missing compiled file is told apart from an
// empty one.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The pages of the document: every .html and .css file directly in a folder, by name.
std::set<std::string> PagesIn(const fs::path& dir) {
    std::set<std::string> pages;
    // directory_iterator does not descend into subfolders, and it throws if the folder does not
    // exist. is_regular_file skips folders whose names end like pages.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        // The comparison with ".html" and ".css" is case-sensitive, so a file named PAGE.HTML is
        // not counted.
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".html" || extension == ".css")) {
            // Only the bare file name is kept, so sets built from the source folder and from the
            // extraction folder can be compared directly. The set also sorts the names and drops
            // duplicates.
            pages.insert(entry.path().filename().string());
        }
    }
    return pages;
}

// Style sheets are excluded here, for the checks that only concern pages a sitemap must name or
// whose href/src links are followed.
std::set<std::string> HtmlPagesIn(const fs::path& dir) {
    std::set<std::string> pages;
    for (const std::string& page : PagesIn(dir)) {
        if (page.ends_with(".html")) {
            pages.insert(page);
        }
    }
    return pages;
}

// Runs extract_chmLib chm folder, its output discarded; true when it exited with 0.
bool ExtractChm(const fs::path& chm, const fs::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null, so the file listing printed by extract_chmLib stays out
    // of the test log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "extract_chmLib";
    std::string chmArgument = chm.string();
    std::string folderArgument = folder.string();
    // execve-style argv needs mutable char*, hence data() of local strings that outlive the spawn.
    // The first entry is the program name, and nullptr ends the array.
    char* argv[] = {program.data(), chmArgument.data(), folderArgument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up on PATH. A nonzero result means the spawn itself failed,
    // and nothing is waited for.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    // The actions are needed only while spawning, so they are destroyed before any early return.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    // waitpid blocks until the child ends. Any other result counts as failure.
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    // Death by a signal or any nonzero exit status reads as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The [OPTIONS] of the help project: "Contents file" -> "Help.hhc" and so on.
std::map<std::string, std::string> ProjectOptions(const std::string& project) {
    std::map<std::string, std::string> options;
    std::istringstream lines(project);
    std::string line;
    bool inOptions = false;
    while (std::getline(lines, line)) {
        // Strips the \r of CRLF line ends, since Help.hhp is read in binary and keys and values
        // must compare without it.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Every section header resets the flag, so only key=value lines between [OPTIONS] and the
        // next header are taken.
        if (line.starts_with('[')) {
            inOptions = line == "[OPTIONS]";
        } else if (const auto equals = line.find('='); inOptions && equals != std::string::npos) {
            // Splits at the first '=', so a value may itself contain '='. Blanks around it stay
            // part of the key and value, and a repeated key keeps its last value. For example,
            // "Index file=Help.hhk" yields key "Index file".
            options[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return options;
}

// The pages a sitemap (table of contents or index) links to, in order.
std::vector<std::string> SitemapLinks(const std::string& sitemap) {
    // Compiled once. The pattern fixes the order name-then-value with only whitespace between, so
    // a param written value first is not counted. For example, <param name="Local"
    // value="intro.html"> yields intro.html.
    static const std::regex local(R"re(<param\s+name="Local"\s+value="([^"]*)")re",
                                  std::regex::icase);
    std::vector<std::string> links;
    for (auto it = std::sregex_iterator(sitemap.begin(), sitemap.end(), local);
         it != std::sregex_iterator(); ++it) {
        links.push_back((*it)[1].str());
    }
    return links;
}

// The entries a sitemap names: its "Name" parameters.
std::vector<std::string> SitemapNames(const std::string& sitemap) {
    // The same pattern as SitemapLinks, but for "Name". The test compares the counts of both
    // lists, so each entry is expected to carry one of each.
    static const std::regex name(R"re(<param\s+name="Name"\s+value="([^"]*)")re",
                                 std::regex::icase);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(sitemap.begin(), sitemap.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

// The files a page refers to inside the document (links and style sheets), anchors dropped;
// links to other places (with a scheme) and anchors within the page are left out.
std::vector<std::string> LocalReferences(const std::string& page) {
    // Only double-quoted attribute values are matched. Single-quoted or unquoted href/src values
    // are not seen.
    static const std::regex reference(R"re(\b(?:href|src)="([^"]*)")re", std::regex::icase);
    std::vector<std::string> targets;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference);
         it != std::sregex_iterator(); ++it) {
        std::string target = (*it)[1].str();
        // Any colon marks a scheme such as http: or mailto:, so those targets are skipped.
        if (target.find(':') != std::string::npos) {
            continue;
        }
        // Cuts at '#': "topics.html#top" becomes "topics.html", while "#top" becomes empty and is
        // dropped below. When there is no '#', find returns npos and the whole target is kept.
        target = target.substr(0, target.find('#'));
        if (!target.empty()) {
            targets.push_back(target);
        }
    }
    return targets;
}

// Extraction runs once per suite, into a fresh temporary folder held in static members that every
// test reads. SetUp then fails each test if that extraction did not succeed.
class HelpDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable
        // string. On failure s_extracted stays empty and s_extractedOk stays false.
        std::string pattern = (fs::temp_directory_path() / "korvell-help-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        s_extracted = pattern;
        s_extractedOk = ExtractChm(HelpSourceDir() / "Help.chm", s_extracted);
        // A missing Help.hhp leaves s_options empty. The tests then fail on an empty Option value
        // rather than here.
        const std::optional<std::string> project = ReadBytes(HelpSourceDir() / "Help.hhp");
        if (project) {
            s_options = ProjectOptions(*project);
        }
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        // Skips removal when mkdtemp failed. The error_code overload keeps a failed removal from
        // throwing during teardown.
        if (!s_extracted.empty()) {
            fs::remove_all(s_extracted, ignored);
        }
    }

    void SetUp() override {
        ASSERT_TRUE(s_extractedOk)
            << "extract_chmLib (Debian package libchm-bin, see scripts/deps.sh) could not read "
            << (HelpSourceDir() / "Help.chm");
        // Guards against an empty or wrong source folder, where the page loops would pass without
        // checking anything.
        ASSERT_FALSE(HtmlPagesIn(HelpSourceDir()).empty());
    }

    // A file of the compiled document, by its name in the project.
    static std::optional<std::string> Compiled(const std::string& name) {
        // The name is joined to the extraction folder as given, so a name containing folders
        // resolves below it.
        return ReadBytes(s_extracted / name);
    }

    // A missing key reads as empty text, which the tests check before using the value.
    static std::string Option(const std::string& key) {
        const auto it = s_options.find(key);
        return it == s_options.end() ? std::string() : it->second;
    }

    static inline fs::path s_extracted;
    static inline bool s_extractedOk = false;
    static inline std::map<std::string, std::string> s_options;
};

constexpr const char* kRebuild = " (run tools/build_help.sh and commit Help.chm)";

TEST_F(HelpDocument, HoldsEverySourcePageByteForByte) {
    for (const std::string& page : PagesIn(HelpSourceDir())) {
        const std::optional<std::string> compiled = Compiled(page);
        ASSERT_TRUE(compiled.has_value()) << page << " is missing from Help.chm" << kRebuild;
        // The comparison is on bytes, so line endings and encoding must match too. Style sheets
        // are included.
        EXPECT_TRUE(*compiled == *ReadBytes(HelpSourceDir() / page))
            << page << " in Help.chm differs from the source" << kRebuild;
    }
}

TEST_F(HelpDocument, HoldsNoPageThatIsNoLongerASource) {
    const std::set<std::string> sources = PagesIn(HelpSourceDir());
    // The inverse of the previous test. Together the two make the source and compiled page sets
    // equal.
    for (const std::string& page : PagesIn(s_extracted)) {
        EXPECT_TRUE(sources.contains(page))
            << page << " is in Help.chm but not in resources/help" << kRebuild;
    }
}

// The table of contents and the index: compiled from the current sources, naming every page,
// and linking only to pages the document holds.
TEST_F(HelpDocument, TableOfContentsAndIndexCoverEveryPage) {
    const std::set<std::string> pages = HtmlPagesIn(HelpSourceDir());
    const std::set<std::string> compiledFiles = PagesIn(s_extracted);
    for (const char* key : {"Contents file", "Index file"}) {
        SCOPED_TRACE(key);
        const std::string name = Option(key);
        ASSERT_FALSE(name.empty()) << "Help.hhp names no " << key;
        const std::optional<std::string> compiled = Compiled(name);
        ASSERT_TRUE(compiled.has_value()) << name << " is missing from Help.chm" << kRebuild;
        // value_or("") turns a sitemap missing from resources/help into a mismatch instead of an
        // exception.
        EXPECT_TRUE(*compiled == ReadBytes(HelpSourceDir() / name).value_or(""))
            << name << " in Help.chm differs from the source" << kRebuild;

        const std::vector<std::string> links = SitemapLinks(*compiled);
        const std::vector<std::string> names = SitemapNames(*compiled);
        ASSERT_FALSE(links.empty());
        // Only the counts are compared, not which name belongs to which link.
        EXPECT_EQ(names.size(), links.size()) << "every entry has a name and a page";
        for (const std::string& entryName : names) {
            EXPECT_FALSE(entryName.empty());
        }
        for (const std::string& link : links) {
            // Links must equal a bare top-level file name. A link into a subfolder never matches,
            // since PagesIn lists only that one folder.
            EXPECT_TRUE(compiledFiles.contains(link))
                << name << " links to " << link << ", which Help.chm does not hold";
        }
        const std::set<std::string> linked(links.begin(), links.end());
        for (const std::string& page : pages) {
            EXPECT_TRUE(linked.contains(page)) << name << " does not name " << page;
        }
    }
}

TEST_F(HelpDocument, StartsOnAPageItHolds) {
    const std::string start = Option("Default topic");
    ASSERT_FALSE(start.empty()) << "Help.hhp names no start page";
    EXPECT_TRUE(Compiled(start).has_value()) << start << " is missing from Help.chm";
    // Help.chm is the file this suite extracts, so the project must compile to exactly that name.
    EXPECT_EQ(Option("Compiled file"), "Help.chm");
}

TEST_F(HelpDocument, PagesReferOnlyToFilesItHolds) {
    const std::set<std::string> compiledFiles = PagesIn(s_extracted);
    for (const std::string& page : HtmlPagesIn(s_extracted)) {
        // Reads the compiled pages rather than the sources, so a stale Help.chm is caught even
        // when the sources are consistent.
        for (const std::string& target : LocalReferences(Compiled(page).value_or(""))) {
            EXPECT_TRUE(compiledFiles.contains(target))
                << page << " refers to " << target << ", which Help.chm does not hold";
        }
    }
}

} // namespace
} // namespace korvell::test
