// `korvell-color-picker --pick` on KDE Plasma: the real program in a KWin 5.27 session with the
// real desktop portal and its KDE backend, the mouse and keys going through KWin, the code read
// from the program's standard output and from the session's clipboard (wl-paste) after the
// program has ended.
//
// The program installed takes its picture from KWin itself; run from its build folder, which KWin
// does not know, it takes it through the portal, which draws the pointer's cursor into it and
// saves it in the user's pictures folder. The cases that depend on the way, or on whether the
// program is on Wayland or on KWin's Xwayland, run each way.
// KWin takes the clipboard back from a program that ends unless someone else has set it since.

#include "colour/notations.h"
#include "kde/kde_program.h"
#include "test_paths.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvell::test {
namespace {

constexpr const char* kFrozenDesktopCaption = "Pick a Color";
// Where the pointer rests while the portal takes its picture, away from every place picked: the
// cursor is in the picture there.
const QPoint kRestingPlace(1000, 600);

std::string CodeOf(QRgb pixel, int notation = 3) {
    return BuildNotation(notation, SourcesForColour(qRed(pixel), qGreen(pixel), qBlue(pixel)))
        .value_or(std::string());
}

std::string CodeAt(QPoint place, int notation = 3) {
    return CodeOf(DesktopPixel(place.x(), place.y()), notation);
}

// The picker run from a shell in the session, as a shortcut runs it; its standard output, its
// standard error and its exit status go to files.
class PickerInKde {
public:
    PickerInKde(const KdeSession& session, const QStringList& arguments = {}) {
        static int count = 0;
        m_files = session.Folder() + QStringLiteral("/pick-%1").arg(++count);
        QProcessEnvironment environment = session.ProgramEnvironment();
        const QString program = session.Program();
        QString quoted;
        for (const QString& argument : arguments) {
            quoted += QStringLiteral(" '") + argument + QLatin1Char('\'');
        }
        const QString command =
            QStringLiteral("'%1' --pick%2 > '%3.out' 2> '%3.err'; echo $? > '%3.rc'")
                .arg(program, quoted, m_files);
        m_shell = session.Start(QStringLiteral("sh"), {QStringLiteral("-c"), command}, environment,
                                QStringLiteral("pick-%1").arg(count));
    }

    ~PickerInKde() {
        // The shell writes the status just before it ends.
        if (m_shell->state() != QProcess::NotRunning && !m_shell->waitForFinished(3000)) {
            m_shell->kill();
            m_shell->waitForFinished(3000);
        }
    }
    PickerInKde(const PickerInKde&) = delete;
    PickerInKde& operator=(const PickerInKde&) = delete;

    bool Ended() const { return QFile::exists(m_files + QStringLiteral(".rc")); }
    int ExitStatus() const { return Read(QStringLiteral(".rc")).trimmed().toInt(); }
    std::string Out() const { return Read(QStringLiteral(".out")).toStdString(); }
    std::string Err() const { return Read(QStringLiteral(".err")).toStdString(); }

private:
    QByteArray Read(const QString& suffix) const {
        QFile file(m_files + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_files;
    std::unique_ptr<QProcess> m_shell;
};

// How the program is on the machine, and where its windows are.
struct Installed { // by its package: KWin lets it take its own pictures
    static constexpr bool kInstalled = true;
    static constexpr bool kXwayland = false;
    static constexpr const char* kName = "Installed";
};
struct FromBuildFolder { // unknown to KWin: the portal takes its pictures
    static constexpr bool kInstalled = false;
    static constexpr bool kXwayland = false;
    static constexpr const char* kName = "FromBuildFolder";
};
struct InstalledOnXwayland { // an X program (Qt's xcb platform) on KWin's Xwayland
    static constexpr bool kInstalled = true;
    static constexpr bool kXwayland = true;
    static constexpr const char* kName = "InstalledOnXwayland";
};

template <typename Setup> class KdePick : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        KdeSessionOptions options;
        options.programInstalled = Setup::kInstalled;
        options.xwayland = Setup::kXwayland;
        s_session = std::make_unique<KdeSession>(options);
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
    }
    void TearDown() override {
        s_session->ReleaseButton(); // a failed case may leave the button down
        // Whatever a failed case left on the screen goes.
        if (s_session->CoveredBy(QLatin1String(kFrozenDesktopCaption))) {
            s_session->Key(kEscapeKey);
            WaitUntil([] { return !s_session->CoveredBy(QLatin1String(kFrozenDesktopCaption)); },
                      5000);
        }
    }

    // Starts a picker with the pointer resting at `pointer` and waits for the frozen desktop.
    static std::unique_ptr<PickerInKde> StartPicker(const QStringList& arguments = {},
                                                    QPoint pointer = kRestingPlace) {
        EXPECT_TRUE(s_session->MovePointer(pointer));
        auto picker = std::make_unique<PickerInKde>(*s_session, arguments);
        const bool shown = WaitUntil(
            [&] {
                return picker->Ended() ||
                       s_session->CoveredBy(QLatin1String(kFrozenDesktopCaption));
            },
            15000);
        EXPECT_TRUE(shown && !picker->Ended())
            << "no frozen desktop; status " << picker->ExitStatus() << ", " << picker->Err();
        return picker;
    }

    // A click at `at` after a move on the way there, as a hand makes it.
    static bool MoveAndClick(QPoint at) {
        const QPoint before = at.x() > 0 ? at - QPoint(1, 0) : at + QPoint(1, 0);
        return s_session->MovePointer(before) && s_session->MovePointer(at) && Click();
    }
    // A click where the pointer is.
    static bool Click() {
        const bool pressed = s_session->PressButton();
        QThread::msleep(60);
        return s_session->ReleaseButton() && pressed;
    }

    static bool WaitForEnd(const PickerInKde& picker) {
        return WaitUntil([&] { return picker.Ended(); }, 10000);
    }

    // The program's processes in the session (the keeper among them), by /proc's short names.
    static bool KeeperRunning() {
        return s_session->ProcessRunning(QStringLiteral("korvell-clipboa"));
    }
    static bool PickerRunning() {
        return s_session->ProcessRunning(QStringLiteral("korvell-color-p"));
    }

    static inline std::unique_ptr<KdeSession> s_session;
};

// The cases run each way.
template <typename Setup> class KdeDesktopPick : public KdePick<Setup> {};
struct SetupName {
    template <typename Setup> static std::string GetName(int) { return Setup::kName; }
};
using Setups = ::testing::Types<Installed, FromBuildFolder, InstalledOnXwayland>;
TYPED_TEST_SUITE(KdeDesktopPick, Setups, SetupName);

// The cases of the program as users have it.
class KdeInstalledPick : public KdePick<Installed> {};

// A click on the frozen desktop picks the exact pixel under the pointer, at the middle, the edges
// and the corners of the output; the code is on standard output, and stays on the clipboard for
// seconds after the command ended, held by the keeper alone.
TYPED_TEST(KdeDesktopPick, AClickPicksTheExactPixelAndTheClipboardKeepsIt) {
    constexpr int right = kKdeOutputWidth - 1;
    constexpr int bottom = kKdeOutputHeight - 1;
    for (const QPoint point : {QPoint(640, 400), QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                               QPoint(right, bottom), QPoint(640, 0), QPoint(0, 400),
                               QPoint(right, 400), QPoint(640, bottom), QPoint(77, 701)}) {
        SCOPED_TRACE(std::to_string(point.x()) + "," + std::to_string(point.y()));
        const auto picker = TestFixture::StartPicker();
        ASSERT_FALSE(picker->Ended());
        ASSERT_TRUE(TestFixture::MoveAndClick(point));
        ASSERT_TRUE(TestFixture::WaitForEnd(*picker)) << "the picker did not end";
        const std::string code = CodeAt(point);
        EXPECT_EQ(picker->ExitStatus(), 0) << picker->Err();
        EXPECT_EQ(picker->Out(), code + '\n');
        EXPECT_EQ(picker->Err(), "");
        EXPECT_TRUE(HoldsFor(
            [&] { return TestFixture::s_session->Clipboard().toStdString() == code; }, 3000))
            << "the clipboard after the command ended: \""
            << TestFixture::s_session->Clipboard().toStdString() << "\" instead of " << code;
    }
    EXPECT_TRUE(WaitUntil(
        [] { return TestFixture::KeeperRunning() && !TestFixture::PickerRunning(); }, 3000))
        << "keeper running: " << TestFixture::KeeperRunning()
        << ", picker running: " << TestFixture::PickerRunning();
    // The keeper ends once another program takes the clipboard.
    ASSERT_TRUE(
        TestFixture::s_session->Run(QStringLiteral("wl-copy"), {QStringLiteral("something else")})
            .Succeeded());
    EXPECT_TRUE(WaitUntil([] { return !TestFixture::KeeperRunning(); }, 5000))
        << "the keeper still runs after another program took the clipboard";
    EXPECT_EQ(TestFixture::s_session->Clipboard().toStdString(), "something else");
}

// The hand-over of the clipboard from the picker to the keeper, pick after pick: each code is
// still on the clipboard seconds after its command ended. (KWin applies a claim in the order it
// receives claims: one the picker has not yet sent when the keeper claims comes after and wins,
// and goes with the picker.)
TEST_F(KdeInstalledPick, EveryPickInARowStaysOnTheClipboard) {
    for (int pick = 1; pick <= 20; ++pick) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        const QPoint point(31 * pick, 17 * pick);
        const auto picker = StartPicker();
        ASSERT_FALSE(picker->Ended());
        ASSERT_TRUE(MoveAndClick(point));
        ASSERT_TRUE(WaitForEnd(*picker)) << "the picker did not end";
        ASSERT_EQ(picker->Out(), CodeAt(point) + '\n') << picker->Err();
        EXPECT_TRUE(
            HoldsFor([&] { return s_session->Clipboard().toStdString() == CodeAt(point); }, 2000))
            << "the clipboard after the command ended: \"" << s_session->Clipboard().toStdString()
            << "\"";
        EXPECT_FALSE(PickerRunning()) << "the picker stayed behind";
    }
}

// A click or Enter without moving picks what the user sees under the pointer: the desktop, not
// the cursor that the portal's picture holds at that place, and not where the pointer would be
// before the desktop told it (the windows show, and learn of the pointer, only with the picture).
// Not Enter on Xwayland: there the X server knows the pointer only where it last moved over an X
// window (measured: KWin's Xwayland reports that place when the frozen desktop maps, and no
// other until the pointer moves), and a program cannot learn it otherwise.
TYPED_TEST(KdeDesktopPick, AClickOrEnterWithoutMovingPicksTheDesktopUnderThePointer) {
    for (const bool enter : {false, true}) {
        if (enter && TypeParam::kXwayland) {
            continue;
        }
        for (const QPoint point : {QPoint(640, 400), QPoint(300, 650)}) {
            SCOPED_TRACE(std::string(enter ? "Enter at " : "click at ") +
                         std::to_string(point.x()) + "," + std::to_string(point.y()));
            const auto picker = TestFixture::StartPicker({}, point);
            ASSERT_FALSE(picker->Ended());
            // As the user sees it: the frozen desktop with the magnifier by the pointer.
            EXPECT_TRUE(WaitUntil(
                [] {
                    return ShowsMagnifierAwayFromTheCorner(TestFixture::s_session->Grab(
                        QRect(0, 0, kKdeOutputWidth, kKdeOutputHeight)));
                },
                5000))
                << "the magnifier is not by the pointer";
            ASSERT_TRUE(enter ? TestFixture::s_session->Key(kEnterKey) : TestFixture::Click());
            ASSERT_TRUE(TestFixture::WaitForEnd(*picker)) << "the picker did not end";
            EXPECT_EQ(picker->ExitStatus(), 0) << picker->Err();
            EXPECT_EQ(picker->Out(), CodeAt(point) + '\n');
        }
    }
}

// Escape cancels: nothing printed, exit status 1, the frozen desktop gone, the clipboard as it
// was.
TYPED_TEST(KdeDesktopPick, EscapeCancels) {
    ASSERT_TRUE(TestFixture::s_session->Run(QStringLiteral("wl-copy"), {QStringLiteral("before")})
                    .Succeeded());
    const auto picker = TestFixture::StartPicker();
    ASSERT_FALSE(picker->Ended());
    ASSERT_TRUE(TestFixture::s_session->Key(kEscapeKey));
    ASSERT_TRUE(TestFixture::WaitForEnd(*picker)) << "the picker did not end";
    EXPECT_EQ(picker->ExitStatus(), 1) << picker->Err();
    EXPECT_EQ(picker->Out(), "");
    EXPECT_TRUE(WaitUntil(
        [] { return !TestFixture::s_session->CoveredBy(QLatin1String(kFrozenDesktopCaption)); },
        3000));
    EXPECT_EQ(TestFixture::s_session->Clipboard().toStdString(), "before");
}

// --format chooses the notation of the code printed and copied; --no-copy leaves the clipboard
// as it was and starts no keeper.
TEST_F(KdeInstalledPick, FormatAndNoCopy) {
    struct Case {
        QStringList arguments;
        int notation;
        bool copies;
    };
    const QPoint point(901, 333);
    for (const Case& c :
         {Case{{QStringLiteral("--format"), QStringLiteral("0")}, 0, true},
          Case{{QStringLiteral("--format"), QStringLiteral("12")}, 12, true},
          Case{{QStringLiteral("--no-copy")}, 3, false},
          Case{{QStringLiteral("--format"), QStringLiteral("7"), QStringLiteral("--no-copy")},
               7,
               false}}) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(
            s_session->Run(QStringLiteral("wl-copy"), {QStringLiteral("before")}).Succeeded());
        ASSERT_TRUE(WaitUntil([] { return !KeeperRunning(); }, 5000));
        const auto picker = StartPicker(c.arguments);
        ASSERT_FALSE(picker->Ended());
        ASSERT_TRUE(MoveAndClick(point));
        ASSERT_TRUE(WaitForEnd(*picker)) << "the picker did not end";
        const std::string code = CodeAt(point, c.notation);
        EXPECT_EQ(picker->ExitStatus(), 0) << picker->Err();
        EXPECT_EQ(picker->Out(), code + '\n');
        const std::string expected = c.copies ? code : std::string("before");
        EXPECT_TRUE(
            HoldsFor([&] { return s_session->Clipboard().toStdString() == expected; }, 1000))
            << "the clipboard: \"" << s_session->Clipboard().toStdString() << "\"";
        EXPECT_EQ(KeeperRunning(), c.copies);
    }
}

// The picture the portal saved for the pick in the user's pictures folder is the program's to
// delete, and KWin's own picture is no file at all: a pick leaves no file behind.
TYPED_TEST(KdeDesktopPick, LeavesNoScreenshotInThePicturesFolder) {
    const QStringList before = TestFixture::s_session->PicturesLeft();
    const int calls = TestFixture::s_session->ScreenshotCalls();
    const int portalCalls = TestFixture::s_session->PortalScreenshotCalls();
    const auto picker = TestFixture::StartPicker();
    ASSERT_FALSE(picker->Ended());
    ASSERT_TRUE(TestFixture::MoveAndClick(QPoint(500, 500)));
    ASSERT_TRUE(TestFixture::WaitForEnd(*picker)) << "the picker did not end";
    ASSERT_EQ(picker->ExitStatus(), 0) << picker->Err();
    EXPECT_EQ(TestFixture::s_session->ScreenshotCalls(), calls + 1);
    // Installed, the program asks KWin and not the portal.
    EXPECT_EQ(TestFixture::s_session->PortalScreenshotCalls(),
              portalCalls + (TypeParam::kInstalled ? 0 : 1));
    QStringList added;
    for (const QString& name : TestFixture::s_session->PicturesLeft()) {
        if (!before.contains(name)) {
            added << name;
        }
    }
    EXPECT_TRUE(added.isEmpty()) << "left in ~/Pictures: "
                                 << added.join(QLatin1String(", ")).toStdString();
}

// With no desktop portal, the program run from its build folder cannot read the screen: it says
// so and ends with status 2 without showing anything.
TEST(KdeDesktopWithoutPortal, PickFromTheBuildFolderSaysTheScreenCannotBeRead) {
    KdeSessionOptions options;
    options.portal = false;
    options.programInstalled = false;
    const KdeSession session(options);
    ASSERT_TRUE(session.Running()) << session.Problem().toStdString();
    const PickerInKde picker(session);
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 30000)) << "the picker did not end";
    EXPECT_EQ(picker.ExitStatus(), 2);
    EXPECT_EQ(picker.Out(), "");
    EXPECT_EQ(picker.Err(), "korvell-color-picker: The screen cannot be read on this desktop.\n");
    EXPECT_FALSE(session.CoveredBy(QLatin1String(kFrozenDesktopCaption)));
}

// The installed program needs no portal: KWin gives it the picture.
TEST(KdeDesktopWithoutPortal, TheInstalledPickNeedsNone) {
    KdeSessionOptions options;
    options.portal = false;
    const KdeSession session(options);
    ASSERT_TRUE(session.Running()) << session.Problem().toStdString();
    const QPoint point(123, 456);
    ASSERT_TRUE(session.MovePointer(kRestingPlace));
    const PickerInKde picker(session);
    ASSERT_TRUE(WaitUntil(
        [&] { return picker.Ended() || session.CoveredBy(QLatin1String(kFrozenDesktopCaption)); },
        15000));
    ASSERT_FALSE(picker.Ended()) << "status " << picker.ExitStatus() << ", " << picker.Err();
    ASSERT_TRUE(session.MovePointer(point) && session.PressButton() && session.ReleaseButton());
    ASSERT_TRUE(WaitUntil([&] { return picker.Ended(); }, 10000)) << "the picker did not end";
    EXPECT_EQ(picker.ExitStatus(), 0) << picker.Err();
    EXPECT_EQ(picker.Out(), CodeAt(point) + '\n');
}

} // namespace
} // namespace korvell::test
