#include "desktop_helpers.h"
#include "two_monitor_desktop.h"

#include "find_control.h"
#include "platform/x11/x11_screen_source.h"
#include "test_services.h"
#include "ui/app_state.h"
#include "ui/capture/capture_geometry.h"
#include "ui/main_window/form1.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

// A capture on one X screen of 2560 x 1024 split into two monitors side by side, with the scale
// factors of the two monitors mixed. The test starts its own Xvfb and runs itself once per
// combination of scale factors (Qt reads them only at start), with the real pointer moved by
// xdotool across the boundary between the monitors.

namespace korvell::test {
namespace {

constexpr const char* kChildVariable = "KORVELL_MONITOR_CHILD";

// The container's image after a capture step at zoom 100 with the pointer at `pointer`: each
// container pixel shows the screen pixel under its centre, black beyond the desktop.
QImage ExpectedEnlargement(QPoint pointer) {
    const auto source = CaptureSourceRect(100, pointer.x(), pointer.y());
    QImage expected(kCaptureAreaWidth, kCaptureAreaHeight, QImage::Format_RGB32);
    for (int y = 0; y < kCaptureAreaHeight; ++y) {
        for (int x = 0; x < kCaptureAreaWidth; ++x) {
            const int sx = source->x + (2 * x + 1) * source->width / (2 * kCaptureAreaWidth);
            const int sy = source->y + (2 * y + 1) * source->height / (2 * kCaptureAreaHeight);
            const bool onDesktop = sx >= 0 && sy >= 0 && sx < kRootWidth && sy < kRootHeight;
            expected.setPixel(x, y, onDesktop ? DesktopPixel(sx, sy) : qRgb(0, 0, 0));
        }
    }
    return expected;
}

// A point in Qt's coordinates on `screen` as a point of the X screen: Qt keeps each monitor's
// top-left corner and divides distances from it by the monitor's scale factor.
QPoint Native(const QScreen* screen, QPoint logical) {
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return origin + QPoint(qRound((logical.x() - origin.x()) * ratio),
                           qRound((logical.y() - origin.y()) * ratio));
}

QStringList MoveTo(QPoint p) {
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

// Runs in the child: Qt on the two monitors with the scale factors the parent chose.
class MultiMonitorCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kChildVariable)) {
            GTEST_SKIP() << "runs only inside the two-monitor desktop the parent test starts";
        }
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "xrandr monitors not seen by Qt";
        rootPattern = std::make_unique<RootPattern>();
        screen = CreateX11ScreenSource();
        ASSERT_TRUE(screen->CanReadScreen());
        ASSERT_EQ(screen->DesktopRect(), QRect(0, 0, kRootWidth, kRootHeight));
        Form1Services real = services.ForForm1();
        real.screenSource = *screen;
        form = std::make_unique<Form1>(state, real);
        form->OpenOnBlack();
    }

    void TearDown() override { Xdotool({"mouseup", "1"}); }

    QScreen* Monitor(const char* name) const {
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == QLatin1String(name)) {
                return s;
            }
        }
        return nullptr;
    }
    QPoint NativeOfWidget(QWidget* widget, QPoint local) const {
        return Native(form->screen(), widget->mapToGlobal(local));
    }
    bool Idle() const { return form->isVisible() && !form->TmrGrab()->isActive(); }
    bool Capturing() const { return !form->isVisible() && form->TmrGrab()->isActive(); }

    std::unique_ptr<RootPattern> rootPattern;
    std::unique_ptr<ScreenSource> screen;
    TestServices services;
    AppState state;
    std::unique_ptr<Form1> form;
};

TEST_F(MultiMonitorCapture, DISABLED_CopiesScreenPixelsExactlyOnBothSidesOfTheBoundary) {
    struct Case {
        const char* windowOn;
        QPoint pointer; // in screen pixels
    };
    const Case cases[] = {
        {"LEFT", {kBoundary - 10, 500}},  {"LEFT", {kBoundary + 40, 700}},
        {"RIGHT", {kBoundary - 40, 300}}, {"RIGHT", {kBoundary + 10, 900}},
        {"RIGHT", {kBoundary, 12}}, // straddles the boundary and the desktop's top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("window on %1, pointer at %2,%3")
                         .arg(QLatin1String(c.windowOn))
                         .arg(c.pointer.x())
                         .arg(c.pointer.y())
                         .toStdString());
        QScreen* monitor = Monitor(c.windowOn);
        ASSERT_NE(monitor, nullptr);
        form->hide();
        form->move(monitor->geometry().topLeft() + QPoint(8, 8));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(WaitFor([&] { return form->screen() == monitor; }));

        ChameleonButton* button = Control<ChameleonButton>(*form, "cmdScreen");
        const QPoint buttonAt = NativeOfWidget(button, button->rect().center());
        ASSERT_TRUE(Xdotool(MoveTo(buttonAt)));
        ASSERT_TRUE(WaitFor([&] { return screen->PointerPosition() == buttonAt; }));
        ASSERT_TRUE(Xdotool({"mousedown", "1"}));
        ASSERT_TRUE(WaitFor([&] { return Capturing(); })) << "the press starts a capture";
        ASSERT_TRUE(Xdotool(MoveTo(c.pointer)));
        const QImage expected = ExpectedEnlargement(c.pointer);
        ASSERT_TRUE(WaitFor([&] {
            return Control<PictureSurface>(*form, "p1")->Image() == expected;
        })) << "a tick copies the screen pixels around the pointer";
        ASSERT_TRUE(Xdotool({"mouseup", "1"}));
        ASSERT_TRUE(WaitFor([&] { return Idle(); })) << "the release brings the window back";
        EXPECT_EQ(Control<PictureSurface>(*form, "p1")->Image(), expected);

        // A press in the container takes the pixel under the pointer, on a monitor of any scale.
        const QPoint inImage(100, 50);
        const QRgb pixel = expected.pixel(inImage);
        ASSERT_TRUE(Xdotool(
            MoveTo(NativeOfWidget(Control<PictureSurface>(*form, "p1"), inImage + QPoint(2, 2)))));
        ASSERT_TRUE(Xdotool({"mousedown", "1"}));
        ASSERT_TRUE(WaitFor([&] { return form->HoldGradient(); })) << "the press picks";
        ASSERT_TRUE(Xdotool({"mouseup", "1"}));
        ASSERT_TRUE(WaitFor([&] { return !form->HoldGradient(); }));
        EXPECT_EQ(Control<QScrollBar>(*form, "hsbred")->value(), qRed(pixel));
        EXPECT_EQ(Control<QScrollBar>(*form, "hsbgreen")->value(), qGreen(pixel));
        EXPECT_EQ(Control<QScrollBar>(*form, "hsbblue")->value(), qBlue(pixel));
    }
}

// Starts Xvfb with one wide screen made into two monitors and runs the test above under it once
// for each pair of scale factors.
class TwoMonitorDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsEmpty(kChildVariable)) {
            GTEST_SKIP() << "the child runs only the capture itself";
        }
        const QString problem = m_desktop.Start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    QProcessEnvironment Environment() const { return m_desktop.Environment(); }

    TwoMonitorXvfb m_desktop;
};

TEST_F(TwoMonitorDesktop, CaptureIsExactWithEveryMixOfScaleFactors) {
    for (const char* factors : {"LEFT=1;RIGHT=1", "LEFT=1;RIGHT=2", "LEFT=2;RIGHT=1"}) {
        SCOPED_TRACE(factors);
        QProcessEnvironment environment = Environment();
        environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QLatin1String(factors));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=MultiMonitorCapture.*"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForFinished(120000)) << "the capture run did not finish";
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
} // namespace korvell::test
