// Opening documents through the desktop, and the choice between compiled help and its HTML
// pages.

#include "platform/qt/qt_desktop_shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvell {
namespace {

// Fixture that runs QtDesktopShell in a temporary folder with fake desktop callbacks. It records
// every MIME type asked about and every URL opened.
class QtDesktopShellTest : public ::testing::Test {
protected:
    // Every test writes into the temporary folder, so a folder that could not be created stops the
    // test here.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString PathOf(const QString& name) const { return folder.filePath(name); }
    // Creates the parent folders first, so nested names such as "help/index.html" can be written.
    void WriteFile(const QString& name) {
        QDir(folder.path()).mkpath(QFileInfo(PathOf(name)).path());
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // A shell whose desktop has viewers for the given MIME types and records what it opens.
    QtDesktopShell Shell(std::vector<QString> handled, bool opens = true) {
        // The first callback answers whether a viewer exists for a MIME type. The second stands in
        // for the desktop's opener and returns `opens`.
        return QtDesktopShell(
            [this, handled](const QString& type) {
                asked.push_back(type);
                return std::find(handled.begin(), handled.end(), type) != handled.end();
            },
            [this, opens](const QUrl& url) {
                opened.push_back(url);
                return opens;
            });
    }

    QTemporaryDir folder;
    std::vector<QString> asked;
    std::vector<QUrl> opened;
};

// Table of cases: which files exist, which MIME types have viewers, the path requested and the
// file expected to open.
TEST_F(QtDesktopShellTest, CompiledHelpOpensItsHtmlPagesWhereNoViewerIsRegistered) {
    struct Case {
        const char* what;
        std::vector<QString> files;
        std::vector<QString> handled;
        QString request;
        std::optional<QString> expected; // nullopt: nothing opens
    } cases[] = {
        {"no viewer", {"Help.chm", "help/index.html"}, {}, "Help.chm", "help/index.html"},
        {"viewer under the registered name",
         {"Help.chm", "help/index.html"},
         {"application/vnd.ms-htmlhelp"},
         "Help.chm",
         "Help.chm"},
        {"viewer under the older name",
         {"Help.chm", "help/index.html"},
         {"application/x-chm"},
         "Help.chm",
         "Help.chm"},
        {"extension in capitals",
         {"HELP.CHM", "help/index.html"},
         {},
         "HELP.CHM",
         "help/index.html"},
        {"no pages beside it", {"Help.chm"}, {}, "Help.chm", "Help.chm"},
        {"compiled help missing, pages there",
         {"help/index.html"},
         {},
         "Help.chm",
         "help/index.html"},
        {"nothing there", {}, {}, "Help.chm", std::nullopt},
        {"missing with a viewer",
         {"help/index.html"},
         {"application/x-chm"},
         "Help.chm",
         std::nullopt},
        {"another document", {"notes.txt", "help/index.html"}, {}, "notes.txt", "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.isValid());
        // The folder is emptied and recreated for each case, so files from the previous case
        // cannot change the choice.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        for (const QString& file : c.files) {
            WriteFile(file);
        }
        opened.clear();
        QtDesktopShell shell = Shell(c.handled);
        // The request is always built inside the temporary folder, even when that file does not
        // exist.
        const bool result = shell.OpenDocument(PathOf(c.request).toStdString());
        // OpenDocument reports true exactly when some file is expected to open.
        EXPECT_EQ(result, c.expected.has_value());
        if (c.expected) {
            ASSERT_EQ(opened.size(), 1u);
            // Exactly one URL is opened, and it is the local file expected.
            EXPECT_EQ(opened.front(), QUrl::fromLocalFile(PathOf(*c.expected)));
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

// For a non-help document the viewer query is never called.
TEST_F(QtDesktopShellTest, OnlyCompiledHelpAsksForAViewer) {
    WriteFile("picture.bmp");
    QtDesktopShell shell = Shell({});
    EXPECT_TRUE(shell.OpenDocument(PathOf("picture.bmp").toStdString()));
    EXPECT_TRUE(asked.empty());
}

// A refusing opener yields false even though it was called once.
TEST_F(QtDesktopShellTest, FailuresAnswerFalse) {
    WriteFile("Help.chm");
    QtDesktopShell refusing = Shell({"application/x-chm"}, false);
    EXPECT_FALSE(refusing.OpenDocument(PathOf("Help.chm").toStdString()));
    EXPECT_EQ(opened.size(), 1u);

    QtDesktopShell shell = Shell({});
    // An empty path and a path in a missing folder open nothing, so the count stays at the one
    // call above.
    EXPECT_FALSE(shell.OpenDocument(""));
    EXPECT_FALSE(shell.OpenDocument(std::string("/no/such/folder/Help.chm")));
    EXPECT_EQ(opened.size(), 1u);

    // Callbacks that throw make OpenDocument answer false instead of passing the exception on.
    QtDesktopShell throwing([](const QString&) -> bool { throw std::runtime_error("no"); },
                            [](const QUrl&) -> bool { throw std::runtime_error("no"); });
    EXPECT_FALSE(throwing.OpenDocument(PathOf("Help.chm").toStdString()));
}

TEST(DesktopHandlerQueryTest, AnUnknownTypeHasNoHandler) {
    // Whether or not xdg-utils is installed, nobody handles a type that does not exist.
    EXPECT_FALSE(DesktopHasHandlerFor(QStringLiteral("application/x-korvell-no-such-type")));
}

} // namespace
} // namespace korvell
