#include "desktop_helpers.h"
#include "platform/stretch_copy.h"
#include "platform/x11/x11_screen_source.h"
#include "two_monitor_desktop.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace korvell {
namespace {

using korvell::test::PatternPicture;
using korvell::test::PictureWindow;
using korvell::test::WaitFor;
using korvell::test::Xdotool;

class X11ScreenSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X server";
        }
        source = CreateX11ScreenSource();
        ASSERT_TRUE(source->CanReadScreen());
    }

    // Shows the picture at the position and waits until the screen shows it.
    std::unique_ptr<PictureWindow> ShowPicture(const QImage& picture, QPoint position) {
        auto window = std::make_unique<PictureWindow>(picture, position);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QRect where(position, picture.size());
        EXPECT_TRUE(WaitFor([&] { return Copy(where, picture.size()) == picture; }));
        return window;
    }

    QImage Copy(const QRect& rect, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        if (!source->StretchCopy(rect, image)) {
            return {};
        }
        return image;
    }

    std::unique_ptr<ScreenSource> source;
};

TEST_F(X11ScreenSourceTest, CopiesScreenPixelsExactlyAndEnlargesByNearestNeighbour) {
    const QImage pattern = PatternPicture(64, 48);
    const auto window = ShowPicture(pattern, {300, 200});

    // Doubled in x, trebled in y.
    const QImage enlarged = Copy(QRect(310, 205, 32, 16), QSize(64, 48));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(enlarged.pixel(x, y), pattern.pixel(10 + x / 2, 5 + y / 3)) << x << "," << y;
        }
    }

    // 590 x 66 into 708 x 132 around the pattern: every destination pixel is some screen pixel
    // at its column and row of the stretch.
    const QRect start(300 - 100, 200 - 10, 590, 66);
    const QImage copy = Copy(start, QSize(708, 132));
    for (int y = 0; y < 132; ++y) {
        const int sy = start.y() + NearestSourceIndex(y, 132, 66);
        for (int x = 0; x < 708; ++x) {
            const int sx = start.x() + NearestSourceIndex(x, 708, 590);
            if (QRect(300, 200, 64, 48).contains(sx, sy)) {
                ASSERT_EQ(copy.pixel(x, y), pattern.pixel(sx - 300, sy - 200)) << x << "," << y;
            }
        }
    }
}

TEST_F(X11ScreenSourceTest, PartsBeyondTheScreenAreBlackAndTheRectangleKeepsItsPlace) {
    QImage solid(40, 20, QImage::Format_RGB32);
    solid.fill(qRgb(10, 200, 30));
    const auto corner = ShowPicture(solid, {1880, 1060});
    const QImage copy = Copy(QRect(1900, 1070, 40, 20), QSize(40, 20));
    ASSERT_FALSE(copy.isNull());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool onScreen = 1900 + x < 1920 && 1070 + y < 1080;
            ASSERT_EQ(copy.pixel(x, y), onScreen ? qRgb(10, 200, 30) : qRgb(0, 0, 0))
                << x << "," << y;
        }
    }
    // Wholly off the screen: all black, and still a success.
    const QImage away = Copy(QRect(-500, -500, 10, 10), QSize(20, 20));
    ASSERT_FALSE(away.isNull());
    EXPECT_EQ(away.pixel(19, 19), qRgb(0, 0, 0));
    EXPECT_EQ(source->DesktopRect(), QRect(0, 0, 1920, 1080));
}

TEST_F(X11ScreenSourceTest, ReadsThePointerAndTheButtonsHeldAnywhere) {
    ASSERT_TRUE(Xdotool({"mousemove", "1234", "567"}));
    EXPECT_TRUE(WaitFor([&] { return source->PointerPosition() == QPoint(1234, 567); }));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    EXPECT_TRUE(WaitFor([&] { return source->ButtonState() == Qt::LeftButton; }));
    ASSERT_TRUE(Xdotool({"mousedown", "3"}));
    EXPECT_TRUE(
        WaitFor([&] { return source->ButtonState() == (Qt::LeftButton | Qt::RightButton); }));
    ASSERT_TRUE(Xdotool({"mouseup", "3", "mouseup", "1"}));
    EXPECT_TRUE(WaitFor([&] { return source->ButtonState() == Qt::NoButton; }));
}

TEST_F(X11ScreenSourceTest, FindsTheWidgetOnlyWhereItIsTheTopmostWindow) {
    const auto below = ShowPicture(PatternPicture(200, 100), {500, 500});
    QWidget* inner = new QWidget(below.get());
    inner->setGeometry(20, 10, 50, 40);
    inner->show();
    EXPECT_TRUE(source->IsWidgetAt(*inner, {525, 515}));
    EXPECT_FALSE(source->IsWidgetAt(*inner, {575, 515})); // same window, beside the widget
    EXPECT_FALSE(source->IsWidgetAt(*inner, {100, 100})); // elsewhere on the screen

    // Another window over the widget hides it from the pointer.
    const auto above = ShowPicture(PatternPicture(30, 30, 10), {515, 505});
    EXPECT_FALSE(source->IsWidgetAt(*inner, {525, 515}));
    EXPECT_TRUE(source->IsWidgetAt(*inner, {560, 545}));
    below->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(source->IsWidgetAt(*inner, {560, 545}));
}

// Xwayland's root window is not the desktop, and Debian 12's Xwayland tells itself only by the
// names of its displays (XWAYLAND0...): a server whose monitors are named so is not read.
TEST(X11ScreenSourceOnXwayland, AServerWhoseDisplaysAreNamedAsXwaylandsIsNotRead) {
    test::TwoMonitorXvfb desktop;
    ASSERT_EQ(desktop.Start().toStdString(), "");
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", desktop.Display().toLocal8Bit());
    EXPECT_TRUE(CreateX11ScreenSource()->CanReadScreen()) << "monitors LEFT and RIGHT";
    ASSERT_TRUE(desktop.RunOnDisplay(
        "xrandr", {"--setmonitor", "XWAYLAND0", "1280/338x1024/270+0+0", "none"}));
    EXPECT_FALSE(CreateX11ScreenSource()->CanReadScreen()) << "a monitor named XWAYLAND0";
    qputenv("DISPLAY", display);
}

TEST_F(X11ScreenSourceTest, NoCompositorOnABareServer) {
    EXPECT_FALSE(X11CompositorRunning());
}

// A real compositing manager is seen while it runs, and no longer once it has gone: the pick
// reads the screen before its windows are mapped only while one runs.
TEST_F(X11ScreenSourceTest, ACompositorIsSeenWhileItRuns) {
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), QStringList());
    ASSERT_TRUE(compositor.waitForStarted(5000)) << "needs xcompmgr (scripts/deps.sh)";
    EXPECT_TRUE(WaitFor([] { return X11CompositorRunning(); }, 10000));
    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(5000));
    EXPECT_TRUE(WaitFor([] { return !X11CompositorRunning(); }, 10000));
}

} // namespace
} // namespace korvell
