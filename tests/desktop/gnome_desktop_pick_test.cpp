// `korvell-color-picker --pick` on a real GNOME desktop: the real program in a headless GNOME
// Shell session with the real desktop portal (xdg-desktop-portal-gnome), the pointer and keys
// going through mutter's remote desktop, the code read from the program's standard output and
// from the session's clipboard after the program has ended, and what the monitor showed read
// through the shell's own screenshot.

#include "colour/notations.h"
#include "gnome/gnome_desktop_test.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace korvell::test {
namespace {

std::string CodeOf(QRgb pixel, int notation = 3) {
    return BuildNotation(notation, SourcesForColour(qRed(pixel), qGreen(pixel), qBlue(pixel)))
        .value_or(std::string());
}

// The picker run from a shell in the session, as a keyboard shortcut runs it, natively on
// Wayland; its standard output, its standard error and its exit status go to files.
class GnomePicker {
public:
    GnomePicker(const GnomeSession& session, const QStringList& arguments = {})
        : m_session(session) {
        static int count = 0;
        m_files = session.Folder() + QStringLiteral("/pick-%1").arg(++count);
        QString command = QLatin1Char('\'') + ProgramInGnome(session) + QStringLiteral("' --pick");
        for (const QString& argument : arguments) {
            command += QStringLiteral(" '") + argument + QLatin1Char('\'');
        }
        command += QStringLiteral(" > '%1.out' 2> '%1.err'; echo $? > '%1.rc'").arg(m_files);
        m_shell = session.Start(QStringLiteral("sh"), {QStringLiteral("-c"), command},
                                ProgramEnvironment(session), QStringLiteral("pick-%1").arg(count));
    }

    // Whether the frozen desktop covers the monitor.
    bool Shown() const {
        for (const GnomeWindow& window : m_session.Windows()) {
            if (window.title == QLatin1String("Pick a Color") &&
                window.frame == QRect(0, 0, kGnomeWidth, kGnomeHeight)) {
                return true;
            }
        }
        return false;
    }
    bool Ended() const { return QFile::exists(m_files + QStringLiteral(".rc")); }
    int ExitStatus() const { return Read(QStringLiteral(".rc")).trimmed().toInt(); }
    std::string Out() const { return Read(QStringLiteral(".out")).toStdString(); }
    std::string Err() const { return Read(QStringLiteral(".err")).toStdString(); }

private:
    QByteArray Read(const QString& suffix) const {
        QFile file(m_files + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const GnomeSession& m_session;
    QString m_files;
    std::unique_ptr<QProcess> m_shell;
};

// One GNOME session for all the cases.
class GnomeDesktopPick : public GnomeDesktopTest {
protected:
    // Starts a picker and waits for the frozen desktop.
    static ::testing::AssertionResult WaitForFrozenDesktop(const GnomePicker& picker) {
        if (!WaitUntil([&] { return picker.Shown() || picker.Ended(); }, 15000) ||
            !picker.Shown()) {
            return ::testing::AssertionFailure()
                   << "no frozen desktop; the picker " << (picker.Ended() ? "ended" : "runs")
                   << ", its errors: " << picker.Err();
        }
        QThread::msleep(300); // the frozen desktop takes the pointer
        return ::testing::AssertionSuccess();
    }

    // Waits for the picker to end and checks that it printed `code` and left it on the
    // clipboard, where it stays after the program has ended.
    static void ExpectPicked(const GnomePicker& picker, const std::string& code) {
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 10000)) << "the picker did not end";
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), code + '\n');
        std::optional<QString> seen;
        const auto holdsCode = [&] {
            seen = s_session->Clipboard();
            return seen.value_or(QString()).toStdString() == code;
        };
        const auto clipboard = [&] {
            return "\"" + seen.value_or(QStringLiteral("(nothing)")).toStdString() + "\" " +
                   s_session->ClipboardError().toStdString() + "; pickers still running: " +
                   std::to_string(
                       s_session->SessionProcessIds(QStringLiteral("korvell-color-p")).size());
        };
        EXPECT_TRUE(WaitUntil(holdsCode, 3000))
            << "the clipboard after the program ended: " << clipboard();
        EXPECT_TRUE(HoldsFor(holdsCode, 3000, 250))
            << "the clipboard lost the code within 3 s: " << clipboard();
    }
};

// A click on the frozen desktop picks the exact pixel the monitor showed under the pointer, in
// the middle and at the edges and corners (the top ones on the shell's top bar), whether the
// pointer moved to its place after the frozen desktop came up or was already there before.
TEST_F(GnomeDesktopPick, AClickPicksTheExactPixelUnderThePointer) {
    struct Case {
        QPoint point;
        bool movedBefore; // the pointer there before the picker starts, and not moved after
    };
    for (const Case& pick : {Case{{640, 400}, false}, Case{{0, kGnomeHeight - 1}, false},
                             Case{{kGnomeWidth - 1, kGnomeHeight - 1}, false}, Case{{0, 0}, false},
                             Case{{kGnomeWidth - 1, 0}, false}, Case{{kGnomeWidth - 1, 401}, false},
                             Case{{640, kGnomeHeight - 1}, false}, Case{{777, 555}, true},
                             Case{{3, kGnomeHeight - 2}, true}}) {
        SCOPED_TRACE(Where(pick.point) + (pick.movedBefore ? " (pointer there before)" : ""));
        if (pick.movedBefore) {
            ASSERT_TRUE(s_session->MovePointer(pick.point));
        }
        const QImage before = s_session->Screenshot();
        ASSERT_EQ(before.size(), QSize(kGnomeWidth, kGnomeHeight));
        const QRgb shown = before.pixel(pick.point);
        if (pick.point.y() >= kGnomeTopBarHeight) {
            ASSERT_EQ(shown, DesktopPixel(pick.point.x(), pick.point.y()))
                << "the monitor does not show the background there";
        }
        GnomePicker picker(*s_session);
        ASSERT_TRUE(WaitForFrozenDesktop(picker));
        if (pick.movedBefore) {
            QThread::msleep(100);
            const bool pressed = s_session->PressButton();
            QThread::msleep(60);
            ASSERT_TRUE(s_session->ReleaseButton() && pressed);
        } else {
            ASSERT_TRUE(s_session->Click(pick.point));
        }
        ExpectPicked(picker, CodeOf(shown));
        EXPECT_TRUE(WaitUntil([&] { return !picker.Shown(); }, 3000));
        // The click was the picker's: its release must not reach what lies under the frozen
        // desktop (in the top-left corner the shell's Activities button, which opens the
        // overview on a release).
        EXPECT_TRUE(ShellAlone()) << "the shell reacted to the pick's click; " << Describe();
        LeaveShellAlone();
    }
}

// Escape cancels: nothing printed, exit status 1, the frozen desktop gone.
TEST_F(GnomeDesktopPick, EscapeCancels) {
    GnomePicker picker(*s_session);
    ASSERT_TRUE(WaitForFrozenDesktop(picker));
    ASSERT_TRUE(s_session->Key(kKeyEscape));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 5000));
    EXPECT_EQ(picker.ExitStatus(), 1);
    EXPECT_EQ(picker.Out(), "");
    EXPECT_TRUE(WaitUntil([&] { return !picker.Shown(); }, 3000));
}

// --format picks the notation of the printed (and copied) code; --no-copy leaves the clipboard
// as it was.
TEST_F(GnomeDesktopPick, FormatAndNoCopy) {
    const QPoint point(1000, 700);
    const QRgb pixel = DesktopPixel(point.x(), point.y());
    for (const int notation : {0, 5, 12}) {
        SCOPED_TRACE("--format " + std::to_string(notation));
        GnomePicker picker(*s_session, {QStringLiteral("--format"), QString::number(notation)});
        ASSERT_TRUE(WaitForFrozenDesktop(picker));
        ASSERT_TRUE(s_session->Click(point));
        ExpectPicked(picker, CodeOf(pixel, notation));
    }

    const std::optional<QString> clipboard = s_session->Clipboard();
    const QPoint other(300, 650);
    GnomePicker picker(*s_session, {QStringLiteral("--no-copy")});
    ASSERT_TRUE(WaitForFrozenDesktop(picker));
    ASSERT_TRUE(s_session->Click(other));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 10000));
    EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
    EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(other.x(), other.y())) + '\n');
    std::optional<QString> seen;
    EXPECT_TRUE(HoldsFor(
        [&] {
            seen = s_session->Clipboard();
            return seen == clipboard;
        },
        2000, 250))
        << "the clipboard with --no-copy: \""
        << seen.value_or(QStringLiteral("(nothing)")).toStdString() << "\" "
        << s_session->ClipboardError().toStdString() << "; before: \""
        << clipboard.value_or(QStringLiteral("(nothing)")).toStdString() << "\"";
}

// GNOME's portal saves every screenshot it takes as a file in the user's pictures folder; the
// picker reads the one taken for it and leaves nothing behind.
TEST_F(GnomeDesktopPick, LeavesNoScreenshotInThePicturesFolder) {
    const QStringList before = s_session->PicturesFiles();
    const int calls = s_session->PortalCalls(QStringLiteral("Screenshot"));
    GnomePicker picker(*s_session);
    ASSERT_TRUE(WaitForFrozenDesktop(picker));
    ASSERT_TRUE(s_session->Click(QPoint(500, 500)));
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 10000));
    EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
    EXPECT_EQ(s_session->PortalCalls(QStringLiteral("Screenshot")), calls + 1);
    EXPECT_EQ(s_session->PicturesFiles().join(QStringLiteral(", ")).toStdString(),
              before.join(QStringLiteral(", ")).toStdString())
        << "the files in " << s_session->PicturesFolder().toStdString()
        << " after the pick, and before it";
}

// The first screenshot a program asks for makes GNOME ask "Allow Applications to Take
// Screenshots?". Allow: the desktop freezes and the pick goes on, and the answer is kept. Deny:
// the portal answers at once that it cannot, and the picker turns to the desktop's own colour
// picker (the portal's PickColor, the shell's picker), which picks where the user clicks.
TEST_F(GnomeDesktopPick, TheFirstUseQuestionAnsweredAllowOrDeny) {
    const auto restore = qScopeGuard([] { s_session->SetScreenshotPermission(true); });
    const auto questionUp = [] {
        const std::optional<GnomeSession::ShellState> state = s_session->State();
        return state && state->modal > 0;
    };
    {
        SCOPED_TRACE("Allow");
        ASSERT_TRUE(s_session->SetScreenshotPermission(std::nullopt));
        GnomePicker picker(*s_session);
        ASSERT_TRUE(WaitUntil(questionUp, 15000)) << "no question; " << picker.Err();
        EXPECT_FALSE(picker.Shown());
        // Deny has the focus: Tab goes on to Allow.
        ASSERT_TRUE(s_session->Key(kKeyTab));
        QThread::msleep(100);
        ASSERT_TRUE(s_session->Key(kKeyReturn));
        ASSERT_TRUE(WaitForFrozenDesktop(picker));
        const QPoint point(900, 300);
        ASSERT_TRUE(s_session->Click(point));
        ExpectPicked(picker, CodeOf(DesktopPixel(point.x(), point.y())));
        EXPECT_EQ(s_session->ScreenshotPermission(), std::optional<bool>(true));
    }
    {
        SCOPED_TRACE("Deny");
        ASSERT_TRUE(s_session->SetScreenshotPermission(std::nullopt));
        const int pickColorCalls = s_session->PortalCalls(QStringLiteral("PickColor"));
        GnomePicker picker(*s_session);
        ASSERT_TRUE(WaitUntil(questionUp, 15000)) << "no question; " << picker.Err();
        ASSERT_TRUE(s_session->Key(kKeyEscape)); // Deny
        ASSERT_TRUE(WaitUntil(
            [&] {
                return s_session->PortalCalls(QStringLiteral("PickColor")) > pickColorCalls &&
                       questionUp();
            },
            15000))
            << "the desktop's colour picker never came up; " << picker.Err();
        EXPECT_FALSE(picker.Shown()) << "a frozen desktop without a screenshot";
        QThread::msleep(300);
        const QPoint point(1100, 650);
        ASSERT_TRUE(s_session->Click(point));
        ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 10000)) << "the picker did not end";
        EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
        EXPECT_EQ(picker.Out(), CodeOf(DesktopPixel(point.x(), point.y())) + '\n');
        EXPECT_EQ(s_session->ScreenshotPermission(), std::optional<bool>(false));
    }
}

} // namespace
} // namespace korvell::test
