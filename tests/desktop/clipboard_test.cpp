// The copy command puts the code value on the real X11 clipboard, where other programs read it.

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_system_colours.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/link_label.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace korvell {
namespace {

// Reads the CLIPBOARD selection through xclip. This process owns the selection, so the event
// loop must keep running while xclip asks for it.
QString ReadClipboardWithXclip() {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForStarted(5000)) {
        // This marker can never equal an expected value, so an xclip that fails to start shows up
        // as a plain mismatch.
        return QStringLiteral("<xclip did not start>");
    }
    QElapsedTimer timer;
    timer.start();
    // xclip waits for this process to answer its request for the selection. The loop therefore
    // pumps events in 20 ms slices rather than blocking, and after ten seconds it returns whatever
    // output has arrived.
    while (xclip.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        xclip.waitForFinished(20);
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

TEST(Clipboard, CopyPutsTheCodeValueOnTheSystemClipboard) {
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        GTEST_SKIP() << "xclip is not installed";
    }
    AppState state;
    QtClipboard clipboard;
    QtSystemColours colours;
    test::TestServices doubles;
    Form1Services services = doubles.ForForm1();
    // The doubles for clipboard and system colours are replaced with the real ones, so the copy
    // reaches the X server.
    services.clipboard = clipboard;
    services.systemColours = colours;
    Form1 form(state, services);
    form.OpenOnBlack();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    struct Case {
        int notation;
        const char* expected;
    };
    // Each row index of lstOp selects a notation. With red at 255, green at 128 and blue at 0, the
    // expected texts show the same colour written three ways.
    const Case cases[] = {{12, "&H0080FF&"}, {0, "255-128-0"}, {10, "0x000080FF"}};
    form.findChild<QScrollBar*>(QStringLiteral("hsbred"))->setValue(255);
    form.findChild<QScrollBar*>(QStringLiteral("hsbgreen"))->setValue(128);
    auto* copy = form.findChild<LinkLabel*>(QStringLiteral("Label7"));
    ASSERT_NE(copy, nullptr);
    for (const Case& c : cases) {
        form.findChild<QListWidget*>(QStringLiteral("lstOp"))->setCurrentRow(c.notation);
        // The click at (4, 4) lands inside the Label7 link and triggers the copy; the clipboard is
        // read back once per notation.
        QTest::mouseClick(copy, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_EQ(ReadClipboardWithXclip().toStdString(), c.expected);
    }
}

} // namespace
} // namespace korvell
