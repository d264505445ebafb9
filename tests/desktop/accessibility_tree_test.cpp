// The main window as a screen reader sees it: the accessibility bus on a private session bus,
// the window shown by a second process of this test, and its tree read by a small AT-SPI client
// (python3-pyatspi), as an assistive technology reads it.

#include "desktop_helpers.h"
#include "test_services.h"

#include "ui/app_state.h"
#include "ui/main_window/form1.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace korvell::test {
namespace {

constexpr const char* kShowVariable = "KORVELL_A11Y_SHOW_MAIN_WINDOW";
constexpr const char* kBusLauncher = "/usr/libexec/at-spi-bus-launcher";

// Lists "role|name" for every node of the application whose process id is the argument.
constexpr const char* kClient = R"(
import sys
import pyatspi

def walk(node, depth):
    if node is None or depth > 12:
        return
    try:
        print("%s|%s" % (node.getRoleName(), node.name), flush=True)
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i), depth + 1)
    except Exception as error:
        print("error|%s" % error, flush=True)

pid = int(sys.argv[1])
desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is not None and app.get_process_id() == pid:
        walk(app, 0)
)";

// A process that ends with the test.
class Child {
public:
    ~Child() {
        // Asked first, so that the bus launcher can end the bus it started.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    }
    QProcess process;
};

// The helper run in the second process: the main window shown until the parent ends it.
TEST(AccessibilityTreeHelper, DISABLED_ShowMainWindow) {
    if (qEnvironmentVariableIsEmpty(kShowVariable)) {
        GTEST_SKIP() << "run by AccessibilityTreeTest only";
    }
    AppState state;
    TestServices services;
    Form1 form(state, services.ForForm1());
    form.OpenOnBlack();
    form.show();
    QTest::qWait(60000);
}

TEST(AccessibilityTreeTest, TheMainWindowsCommandsAreListedByName) {
    // The system's interpreter, which Debian's bindings are installed for (a user's own Python
    // earlier on the path would not see them).
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (python.isEmpty() || daemon.isEmpty() || !QFile::exists(QLatin1String(kBusLauncher))) {
        GTEST_SKIP() << "needs python3, dbus-daemon and at-spi2-core";
    }
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0) {
        GTEST_SKIP() << "needs python3-pyatspi";
    }

    // A private session bus, and the accessibility bus launched on it.
    Child bus;
    bus.process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address")});
    if (!bus.process.waitForStarted(10000) ||
        !WaitFor([&] { return bus.process.canReadLine(); }, 10000)) {
        GTEST_SKIP() << "the private session bus could not start";
    }
    const QString address = QString::fromUtf8(bus.process.readLine()).trimmed();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));

    Child launcher;
    launcher.process.setProcessEnvironment(environment);
    launcher.process.start(QLatin1String(kBusLauncher), {QStringLiteral("--launch-immediately")});
    if (!launcher.process.waitForStarted(10000)) {
        GTEST_SKIP() << "the accessibility bus could not start";
    }

    // The program's window, with the toolkit's bridge to the accessibility bus switched on.
    Child app;
    QProcessEnvironment appEnvironment = environment;
    appEnvironment.insert(QLatin1String(kShowVariable), QStringLiteral("1"));
    appEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    appEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    app.process.setProcessEnvironment(appEnvironment);
    app.process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=AccessibilityTreeHelper.*"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(app.process.waitForStarted(10000));
    const QString pid = QString::number(app.process.processId());

    // Read until the window's commands appear (the bridge registers a moment after start).
    QStringList tree;
    const QStringList wanted = {QStringLiteral("link|Load Another Pallet"),
                                QStringLiteral("link|Create A New Pallet"),
                                QStringLiteral("link|Copy This Value To Clipboard"),
                                QStringLiteral("link|Cannot Decide? Launch Colorpedia"),
                                QStringLiteral("link|Need Help ?"),
                                QStringLiteral("scroll bar|Red"),
                                QStringLiteral("text|Your Color Code Value")};
    const bool listed = WaitFor(
        [&] {
            QProcess client;
            client.setProcessEnvironment(environment);
            client.start(python, {QStringLiteral("-c"), QLatin1String(kClient), pid});
            if (!client.waitForFinished(20000)) {
                client.kill();
                return false;
            }
            tree = QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'));
            for (const QString& line : wanted) {
                if (!tree.contains(line)) {
                    return false;
                }
            }
            return true;
        },
        45000);
    // A program that never appears on the accessibility bus is the fault this test is for.
    ASSERT_TRUE(listed) << (tree.join(QString()).trimmed().isEmpty()
                                ? std::string("the program never appeared on the accessibility bus")
                                : tree.join(QLatin1Char('\n')).toStdString());

    // Every control in the tree has a name: an unnamed entry field would be one of the hidden
    // scratch fields leaking out.
    const QStringList controls = {QStringLiteral("link"),       QStringLiteral("push button"),
                                  QStringLiteral("scroll bar"), QStringLiteral("text"),
                                  QStringLiteral("list"),       QStringLiteral("radio button")};
    for (const QString& line : tree) {
        const QString role = line.section(QLatin1Char('|'), 0, 0);
        const QString name = line.section(QLatin1Char('|'), 1);
        if (controls.contains(role)) {
            EXPECT_FALSE(name.trimmed().isEmpty()) << "an unnamed " << role.toStdString();
        }
    }
}

} // namespace
} // namespace korvell::test
