// korvell-clipboard-keeper --wayland on real compositors: in a headless sway session it holds the
// clipboard, wl-paste reads the text from it in every text type it offers, and it ends when
// wl-copy takes the clipboard; pasters that go away or stop reading neither end nor hold it up.
// Where the compositor has no data control (weston) or there is no compositor to reach, it says
// so at once.

#include "sway/keeper_in_session.h"
#include "sway/program_in_session.h"
#include "sway/sway_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace korvell::test {
namespace {

const QByteArray kCode = QByteArrayLiteral("#12AB9F");

class WaylandClipboardKeeper : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_session =
            std::make_unique<SwaySession>(SwaySessionOptions{false, SessionPortal::None, false});
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_session->Running()) << s_session->Problem().toStdString();
    }

    static std::unique_ptr<KeeperInSession> StartKeeper(const QByteArray& text) {
        return StartKeeperIn(s_session->ClientEnvironment(), text);
    }
    static std::unique_ptr<KeeperInSession> StartKeeperIn(const QProcessEnvironment& environment,
                                                          const QByteArray& text = kCode) {
        return std::make_unique<KeeperInSession>(*s_session, QStringLiteral(KORVELL_KEEPER), text,
                                                 environment);
    }

    static SwaySession::Result Paste(const QStringList& arguments, int timeoutMs = 10000) {
        return s_session->Run(QStringLiteral("wl-paste"), arguments, timeoutMs);
    }
    static bool Running(const KeeperInSession& keeper) {
        return keeper.Pid() > 0 && !keeper.Ended() && ::kill(keeper.Pid(), 0) == 0;
    }

    static inline std::unique_ptr<SwaySession> s_session;
};

// What the keeper offers and how each paster asks for it: every type gives the very text.
struct PasteCase {
    const char* name;
    QStringList arguments;
};

const PasteCase kPastes[] = {
    {"as the paster likes", {QStringLiteral("--no-newline")}},
    {"text/plain;charset=utf-8",
     {QStringLiteral("--no-newline"), QStringLiteral("-t"),
      QStringLiteral("text/plain;charset=utf-8")}},
    {"text/plain",
     {QStringLiteral("--no-newline"), QStringLiteral("-t"), QStringLiteral("text/plain")}},
    {"UTF8_STRING",
     {QStringLiteral("--no-newline"), QStringLiteral("-t"), QStringLiteral("UTF8_STRING")}},
    {"TEXT", {QStringLiteral("--no-newline"), QStringLiteral("-t"), QStringLiteral("TEXT")}},
    {"STRING", {QStringLiteral("--no-newline"), QStringLiteral("-t"), QStringLiteral("STRING")}},
};

TEST_F(WaylandClipboardKeeper, OwnsTheClipboardAndServesEveryTextTypeAgainAndAgain) {
    const auto keeper = StartKeeper(kCode);
    ASSERT_TRUE(WaitUntil([&] { return keeper->Answered() || keeper->Ended(); }, 5000))
        << "no answer; " << keeper->Err().toStdString();
    ASSERT_TRUE(keeper->Owned()) << keeper->Out().toStdString() << keeper->Err().toStdString();

    const SwaySession::Result types = Paste({QStringLiteral("--list-types")});
    ASSERT_TRUE(types.Succeeded()) << types.errors.toStdString();
    const QList<QByteArray> listed = types.output.trimmed().split('\n');
    for (const char* type :
         {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"}) {
        EXPECT_TRUE(listed.contains(type)) << type << " not in: " << types.output.toStdString();
    }

    for (const PasteCase& paste : kPastes) {
        SCOPED_TRACE(paste.name);
        for (int time = 1; time <= 3; ++time) {
            SCOPED_TRACE("paste " + std::to_string(time));
            const SwaySession::Result result = Paste(paste.arguments);
            EXPECT_TRUE(result.Succeeded()) << result.errors.toStdString();
            EXPECT_EQ(result.output.toStdString(), kCode.toStdString());
        }
    }
    EXPECT_TRUE(Running(*keeper)) << "the keeper ended while it had the clipboard; "
                                  << keeper->Err().toStdString();
}

TEST_F(WaylandClipboardKeeper, EndsWhenAnotherProgramTakesTheClipboard) {
    const auto keeper = StartKeeper(kCode);
    ASSERT_TRUE(WaitUntil([&] { return keeper->Answered() || keeper->Ended(); }, 5000));
    ASSERT_TRUE(keeper->Owned()) << keeper->Out().toStdString() << keeper->Err().toStdString();
    ASSERT_TRUE(s_session->Run(QStringLiteral("wl-copy"), {QStringLiteral("other")}).Succeeded());
    ASSERT_TRUE(WaitUntil([&] { return keeper->Ended(); }, 5000))
        << "the keeper still runs after wl-copy took the clipboard";
    EXPECT_EQ(keeper->ExitStatus(), 0) << keeper->Err().toStdString();
    EXPECT_EQ(Paste({QStringLiteral("--no-newline")}).output.toStdString(), "other");
}

// A text far larger than a pipe holds, so that the keeper is still writing when a paster goes:
// one that closes its end early (the write fails with EPIPE, which must not end the keeper), one
// that stops reading (the keeper must not wait for it for ever). A whole paste after each gets
// every byte.
TEST_F(WaylandClipboardKeeper, PastersThatGoAwayOrStopReadingDoNotStopIt) {
    QByteArray text;
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        text += "#" + QByteArray::number(0x100000 + i % 0xefffff, 16).toUpper() + " ";
    }
    const auto keeper = StartKeeper(text);
    ASSERT_TRUE(WaitUntil([&] { return keeper->Answered() || keeper->Ended(); }, 5000));
    ASSERT_TRUE(keeper->Owned()) << keeper->Out().toStdString() << keeper->Err().toStdString();

    const SwaySession::Result head = s_session->Run(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("wl-paste -n | head -c 10")});
    EXPECT_EQ(head.output.toStdString(), text.left(10).toStdString());
    QThread::msleep(300);
    ASSERT_TRUE(Running(*keeper)) << "a paster that went away ended the keeper; "
                                  << keeper->Err().toStdString();
    SwaySession::Result whole = Paste({QStringLiteral("--no-newline")});
    EXPECT_TRUE(whole.Succeeded()) << whole.errors.toStdString();
    EXPECT_TRUE(whole.output == text)
        << "pasted " << whole.output.size() << " bytes of " << text.size();

    // This paster's own output goes to a program that never reads it: it stops reading too.
    const std::unique_ptr<QProcess> stalled = s_session->Start(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("wl-paste -n | sleep 60")},
        s_session->ClientEnvironment(), QStringLiteral("stalled-paster"));
    QThread::msleep(500);
    whole = Paste({QStringLiteral("--no-newline")}, 15000);
    EXPECT_TRUE(whole.finished) << "a paster that stopped reading held up the next one";
    EXPECT_TRUE(whole.output == text)
        << "pasted " << whole.output.size() << " bytes of " << text.size();
    EXPECT_TRUE(Running(*keeper)) << keeper->Err().toStdString();
    stalled->kill();
    stalled->waitForFinished(3000);
}

// Without data control or without a compositor the keeper answers "no clipboard" and ends with
// status 1 at once, where the picker keeps the clipboard itself.
TEST_F(WaylandClipboardKeeper, AnswersNoClipboardWhereTheCompositorHasNoDataControl) {
    const QString socket = QStringLiteral("weston-keeper");
    const QString socketPath = s_session->Folder() + QStringLiteral("/runtime/") + socket;
    const std::unique_ptr<QProcess> weston = s_session->Start(
        QStringLiteral("weston"),
        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
         QStringLiteral("--no-config"), QStringLiteral("--idle-time=0")},
        s_session->ClientEnvironment(), QStringLiteral("weston"));
    ASSERT_TRUE(WaitUntil(
        [&] { return QFile::exists(socketPath) || weston->state() != QProcess::Running; }, 10000));
    ASSERT_EQ(weston->state(), QProcess::Running)
        << s_session->LogTail(QStringLiteral("weston")).toStdString();

    QProcessEnvironment environment = s_session->ClientEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    const auto keeper = StartKeeperIn(environment);
    ASSERT_TRUE(WaitUntil([&] { return keeper->Ended(); }, 5000)) << "the keeper did not end";
    EXPECT_EQ(keeper->Out().toStdString(), "no clipboard\n") << keeper->Err().toStdString();
    EXPECT_EQ(keeper->ExitStatus(), 1);
    weston->terminate();
    weston->waitForFinished(3000);
}

TEST_F(WaylandClipboardKeeper, AnswersNoClipboardWithoutADisplayToReach) {
    // Where WAYLAND_DISPLAY is not set the keeper must not fall back on libwayland's guess
    // "wayland-0": here that name leads to the session's sway.
    const QString guess = s_session->Folder() + QStringLiteral("/runtime/wayland-0");
    const QString display = s_session->ClientEnvironment().value(QStringLiteral("WAYLAND_DISPLAY"));
    if (display != QLatin1String("wayland-0")) {
        QFile::remove(guess);
        ASSERT_TRUE(QFile::link(display, guess));
    }
    struct Case {
        const char* name;
        bool set;
        QString value;
    };
    for (const Case& c :
         {Case{"no WAYLAND_DISPLAY", false, {}}, Case{"an empty WAYLAND_DISPLAY", true, QString()},
          Case{"a display nobody serves", true, QStringLiteral("wayland-nowhere")}}) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = s_session->ClientEnvironment();
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (c.set) {
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), c.value);
        }
        const auto keeper = StartKeeperIn(environment);
        ASSERT_TRUE(WaitUntil([&] { return keeper->Ended(); }, 5000)) << "the keeper did not end";
        EXPECT_EQ(keeper->Out().toStdString(), "no clipboard\n") << keeper->Err().toStdString();
        EXPECT_EQ(keeper->ExitStatus(), 1);
    }
    if (display != QLatin1String("wayland-0")) {
        QFile::remove(guess);
    }
}

// Only "--wayland" chooses the compositor; anything else is refused before the keeper reads or
// takes anything.
TEST(ClipboardKeeperArguments, RefusesAnUnknownArgument) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--wayland=1")}, QStringList{QStringLiteral("--x11")},
          QStringList{QStringLiteral("--wayland"), QStringLiteral("--wayland")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess keeper;
        keeper.start(QStringLiteral(KORVELL_KEEPER), arguments);
        ASSERT_TRUE(keeper.waitForStarted(5000));
        ASSERT_TRUE(keeper.waitForFinished(5000)) << "it waited, for its standard input maybe";
        EXPECT_EQ(keeper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(keeper.exitCode(), 2);
        EXPECT_EQ(keeper.readAllStandardOutput().toStdString(), "");
        EXPECT_FALSE(keeper.readAllStandardError().isEmpty());
    }
}

} // namespace
} // namespace korvell::test
