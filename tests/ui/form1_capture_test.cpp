/*
 * Tests Form1's screen magnifier and the colour pick from its container p1, using a fake screen, a
 * fake clock and recorded message boxes. A left press on cmdScreen runs the window fade on the
 * fake clock, hides the form, grabs the mouse and starts the 100 ms grab timer. Each timer step
 * reads the button state and pointer from the fake screen and copies an area sized by the zoom
 * into the container. The step stops the capture when no button is held, or when a release arrives
 * at the grabbing widget. The second fixture fills the container with known pixels so that presses
 * and moves over it can be checked against the colour bars.
 */
#include "form1_fixture.h"

#include "fake_clock.h"
#include "fake_screen_source.h"
#include "recording_message_boxes.h"
#include "shell/cool_animate.h"
#include "ui/capture/capture_session.h"
#include "ui/widgets/chameleon_button.h"

#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace korvell::test {
namespace {

// A 1920 x 1080 desktop whose pixels tell where they are.
QRgb DesktopPixel(int x, int y) {
    // Every pixel of the 1920 x 1080 desktop gets its own value: red is the low byte of x, green
    // is the low byte of y, and blue packs x >> 8 (0..7) into the high nibble and y >> 8 (0..4)
    // into the low nibble. For example, (960, 540) gives qRgb(192, 28, 50).
    return qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8));
}
QImage NumberedDesktop() {
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // In Format_RGB32 each scan line holds one 32-bit QRgb per column, so the row can be
        // written as an array indexed by x.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = DesktopPixel(x, y);
        }
    }
    return image;
}

class Form1CaptureTest : public Form1Test {
protected:
    void SetUp() override {
        screen.SetDesktop(NumberedDesktop());
        // No screen point lies over one of the form's widgets, so timer steps go on to copy.
        // StepOverTheContainerChangesNothing replaces this to check the skip.
        screen.SetWidgetAt([](const QWidget&, QPoint) { return false; });
        clock = std::make_shared<FakeClock>();
        // The clock has to be in the services before the Form1 is built from them, so the fade of
        // CoolAnimate1 advances clock->now instead of waiting.
        services.animationClock = clock; // TestServices: no compositor
        form = std::make_unique<Form1>(state, services.ForForm1());
        // The form is shown after Open so that a press can hide it and a release can show it
        // again.
        Open();
        form->show();
    }

    ChameleonButton* Button() const { return Find<ChameleonButton>(QStringLiteral("cmdScreen")); }
    PictureSurface* Container() const { return Surface(QStringLiteral("p1")); }
    QTimer* Timer() const { return form->Capture().GrabTimer(); }

    void PressButton(Qt::MouseButton button) {
        Mouse(Button(), QEvent::MouseButtonPress, {20, 10}, button, button);
    }
    // A release where the pointer happens to be: it goes to whichever widget holds the mouse.
    void ReleaseAnywhere(Qt::MouseButton button) {
        // During a capture the release has to go to the grabbing widget. Without a grab it falls
        // back to the button.
        QWidget* target = QWidget::mouseGrabber() != nullptr ? QWidget::mouseGrabber() : Button();
        Mouse(target, QEvent::MouseButtonRelease, {0, 0}, button, Qt::NoButton);
    }
    // Emitting timeout by hand runs one capture step synchronously. It works even when the timer
    // is stopped, which is why some tests tick without pressing.
    void Tick() { QMetaObject::invokeMethod(Timer(), "timeout"); }

    // Container pixels are reported with the two-pixel border.
    void ContainerMouse(QEvent::Type type, QPoint imagePixel, Qt::MouseButton button,
                        Qt::MouseButtons buttons) {
        // For example, image pixel (100, 50) is delivered to the widget at (102, 52).
        Mouse(Container(), type, imagePixel + QPoint(2, 2), button, buttons);
    }

    FakeScreenSource& screen = services.screen;
    RecordingMessageBoxes& messages = services.messages;
    std::shared_ptr<FakeClock> clock;
};

TEST_F(Form1CaptureTest, ZoomStartsAt100WhileTheLastOptionButOneIsShownSelected) {
    EXPECT_EQ(form->ZoomValue(), 100);
    EXPECT_TRUE(Find<QRadioButton>(QStringLiteral("Option8"))->isChecked());

    // Option8 also gives 140, so the starting value of 100 does not match the radio button that is
    // shown checked.
    const std::pair<const char*, int> options[] = {
        {"Option1", 20},  {"Option2", 30},  {"Option3", 40},  {"Option4", 50},  {"Option5", 100},
        {"Option6", 120}, {"Option7", 140}, {"Option8", 140}, {"Option11", 300}};
    for (const auto& [name, value] : options) {
        Find<QRadioButton>(QLatin1String(name))->click();
        EXPECT_EQ(form->ZoomValue(), value) << name;
    }
}

// With the pointer at (960, 540) and zoom 100, the area is 590 x 66 from (665, 507). At 300 it is
// 1770 x 198 from 960 - 885 = 75 and 540 - 99 = 441.
TEST_F(Form1CaptureTest, ZoomDecidesTheCopiedAreaFromTheNextStepOn) {
    screen.SetButtons(Qt::LeftButton);
    screen.SetPointer({960, 540});
    const std::pair<const char*, QRect> cases[] = {
        {nullptr, {665, 507, 590, 66}}, // not clicked yet: 100
        {"Option8", {547, 494, 826, 92}}, {"Option1", {901, 534, 118, 13}},
        {"Option6", {606, 500, 708, 79}}, {"Option11", {75, 441, 1770, 198}},
    };
    for (const auto& [name, rect] : cases) {
        if (name != nullptr) {
            Find<QRadioButton>(QLatin1String(name))->click();
        }
        // A zoom click is picked up only by the next step, which copies the new area.
        Tick();
        EXPECT_EQ(screen.LastSource(), rect) << (name ? name : "start");
    }
}

TEST_F(Form1CaptureTest, ZoomClickRedrawsNothing) {
    const QImage before = Container()->Image();
    const int copies = screen.CopyCount();
    Find<QRadioButton>(QStringLiteral("Option1"))->click();
    EXPECT_EQ(Container()->Image(), before);
    // A copy count that does not change shows that the click never touched the screen source.
    EXPECT_EQ(screen.CopyCount(), copies);
}

TEST_F(Form1CaptureTest, PressFadesOutThenTicksCopyTheEnlargedScreenUntilTheRelease) {
    // This colour is compared at the end to show that magnifying never touches the bars.
    const RGB colour = Bars();
    PressButton(Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // The press returns only after the whole fade, 500 units on the fake clock.
    EXPECT_EQ(clock->now, 500); // the fade of CoolAnimate1
    EXPECT_EQ(form->CoolAnimate1()->CloseWindowEffect(), 1);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 100);
    // The mouse grab lets the release end the capture wherever the pointer is.
    ASSERT_NE(QWidget::mouseGrabber(), nullptr);

    // The fake screen must report the left button as held, or the step would end the capture
    // instead of copying.
    screen.SetButtons(Qt::LeftButton);
    screen.SetPointer({960, 540});
    Tick();
    EXPECT_EQ(Button()->cursor().shape(), Qt::CrossCursor);
    // 590 x 66 pixels around the pointer, from (665, 507), stretched over 708 x 132: each
    // row twice, every fifth column twice.
    const QImage image = Container()->Image();
    // The 590 x 66 area is stretched 6/5 across and 2 down. The centre sample (354, 66) maps back
    // to 354 * 590 / 708 = 295 columns and 66 / 2 = 33 rows in from (665, 507), which is the
    // pointer itself.
    ASSERT_EQ(image.size(), QSize(708, 132));
    const struct {
        QPoint at;
        QPoint from;
    } samples[] = {
        {{0, 0}, {665, 507}},    {{1, 1}, {666, 507}},   {{2, 2}, {667, 508}},
        {{5, 3}, {669, 508}},    {{6, 131}, {670, 572}}, {{707, 131}, {1254, 572}},
        {{354, 66}, {960, 540}},
    };
    for (const auto& sample : samples) {
        EXPECT_EQ(image.pixel(sample.at), DesktopPixel(sample.from.x(), sample.from.y()))
            << sample.at.x() << "," << sample.at.y();
    }

    // The pointer moves on: the next tick follows it.
    screen.SetPointer({100, 200});
    Tick();
    // With the pointer at (100, 200), the area starts at (100 - 295, 200 - 33) = (-195, 167). Its
    // off-screen columns come out black.
    EXPECT_EQ(Container()->Image().pixel(0, 0), qRgb(0, 0, 0)) << "(-195, 167): off the screen";
    // The bottom-right pixel comes from (394, 232), the last column and row of the moved area.
    EXPECT_EQ(Container()->Image().pixel(707, 131), DesktopPixel(100 - 295 + 589, 200 - 33 + 65));
    const QImage last = Container()->Image();

    // The buttons are cleared first, so the fake screen agrees with the release being delivered.
    screen.SetButtons(Qt::NoButton);
    ReleaseAnywhere(Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // WA_SetCursor being cleared shows that the cross cursor set by the tick was unset, not just
    // replaced.
    EXPECT_FALSE(Button()->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(Button()->isDown());
    // Ending the capture leaves the last copied image in place.
    EXPECT_EQ(Container()->Image(), last);
    EXPECT_EQ(Bars(), colour) << "the capture never changes the current colour";
}

TEST_F(Form1CaptureTest, RightOrMiddlePressStartsNothingAndItsReleaseStillEndsACapture) {
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        PressButton(button);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(Timer()->isActive());
        // Clock time 0 proves that no fade ran for a right or middle press.
        EXPECT_EQ(clock->now, 0);
        // Another widget may hold a grab. Only the capture's own grab object, named
        // CapturePointerGrab, must be absent.
        EXPECT_EQ(QWidget::mouseGrabber() == nullptr ||
                      QWidget::mouseGrabber()->objectName() != "CapturePointerGrab",
                  true);
        Mouse(Button(), QEvent::MouseButtonRelease, {20, 10}, button, Qt::NoButton);
        EXPECT_TRUE(form->isVisible());
    }
    // A release of any button on the button stops a running timer too.
    Timer()->start();
    Button()->setCursor(Qt::CrossCursor);
    Mouse(Button(), QEvent::MouseButtonRelease, {20, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_FALSE(Button()->testAttribute(Qt::WA_SetCursor));
    // No tick ran, so nothing was copied during this test.
    EXPECT_EQ(screen.CopyCount(), 0);
}

TEST_F(Form1CaptureTest, ReleaseDuringTheFadeIsHandledAfterItAndLeavesTheContainer) {
    const QImage before = Container()->Image();
    // The release arrives while the window fades; it waits like any input until the fade ends.
    bool released = false;
    // The fake clock calls this before each wait of the fade. Once virtual time reaches 200 it
    // posts one release to the grabbing widget, and the flag keeps it to a single release.
    clock->beforeWait = [&](std::int64_t) {
        if (!released && clock->now >= 200 && QWidget::mouseGrabber() != nullptr) {
            released = true;
            QCoreApplication::postEvent(QWidget::mouseGrabber(),
                                        new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0),
                                                        QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                                                        Qt::NoModifier));
        }
    };
    PressButton(Qt::LeftButton);
    // The posted release did not cut the fade short. The clock still ran all 500 units.
    EXPECT_EQ(clock->now, 500);
    EXPECT_TRUE(released);
    // The queued release is delivered only here, and it ends the capture before any step has
    // copied.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(screen.CopyCount(), 0);
    EXPECT_EQ(Container()->Image(), before);
}

TEST_F(Form1CaptureTest, StepOverTheContainerChangesNothing) {
    screen.SetButtons(Qt::LeftButton);
    // The pointer is reported over the container, so the step must not copy the magnifier into
    // itself.
    screen.SetWidgetAt([this](const QWidget& widget, QPoint) { return &widget == Container(); });
    // A marker fill shows any redraw or clear of the container.
    Container()->MutableImage().fill(qRgb(9, 8, 7));
    const QImage before = Container()->Image();
    Tick();
    EXPECT_EQ(screen.CopyCount(), 0);
    EXPECT_EQ(Container()->Image(), before);
}

TEST_F(Form1CaptureTest, RefusedCopyLeavesTheContainerCleared) {
    screen.SetButtons(Qt::LeftButton);
    screen.SetRefuseCopies(true);
    Container()->MutableImage().fill(qRgb(9, 8, 7));
    Tick();
    // The copy is attempted once and refused by the fake screen.
    EXPECT_EQ(screen.CopyCount(), 1);
    // The container's marker fill gives way to its white back colour.
    EXPECT_EQ(PixelOf(QStringLiteral("p1"), 100, 100), (RGB{255, 255, 255})); // back colour
}

TEST_F(Form1CaptureTest, LostReleaseEndsTheCaptureAtTheNextStep) {
    PressButton(Qt::LeftButton);
    ASSERT_TRUE(Timer()->isActive());
    screen.SetButtons(Qt::NoButton); // released where no window of ours could see it
    const QImage before = Container()->Image();
    // With no button held, the step ends the capture before copying anything.
    Tick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(Container()->Image(), before);
}

TEST_F(Form1CaptureTest, UnreadableScreenSaysSoInsteadOfCapturing) {
    screen.SetReadable(false);
    PressButton(Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    // Clock time 0 shows that the unreadable screen is detected before any fade.
    EXPECT_EQ(clock->now, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("screen cannot be read")));
    EXPECT_EQ(screen.CopyCount(), 0);
}

class Form1ContainerPickTest : public Form1CaptureTest {
protected:
    void SetUp() override {
        Form1CaptureTest::SetUp();
        // The background (10, 20, 30) is edited in place. There is a marker at (100, 50) and
        // another at the far corner (707, 131) of the 708 x 132 image, and ImageChanged is called
        // after the edits.
        QImage& image = Container()->MutableImage();
        image.fill(qRgb(10, 20, 30));
        image.setPixel(100, 50, qRgb(200, 150, 100));
        image.setPixel(707, 131, qRgb(1, 2, 3));
        Container()->ImageChanged();
    }
};

TEST_F(Form1ContainerPickTest, LeftPressPicksTheExactPixelAndDrawsTheGradient) {
    const QImage gradientBefore = Surface(QStringLiteral("PicGrad"))->Image();
    // A left press takes the image pixel under the pointer, sets all three bars from it, rebuilds
    // the code value and draws the gradient with the hold set.
    ContainerMouse(QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Bars(), (RGB{200, 150, 100}));
    EXPECT_EQ(Text("txtShCol"), "200-150-100");
    EXPECT_TRUE(form->HoldGradient());
    EXPECT_NE(Surface(QStringLiteral("PicGrad"))->Image(), gradientBefore);
    // The corner pixel, delivered at widget point (709, 133), is still inside the image.
    ContainerMouse(QEvent::MouseButtonPress, {707, 131}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Bars(), (RGB{1, 2, 3}));
}

TEST_F(Form1ContainerPickTest, PointOutsideTheImageGivesBlack) {
    SetBars(40, 50, 60);
    // The border's corner lies outside the image.
    Mouse(Container(), QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Bars(), (RGB{0, 0, 0}));
    EXPECT_EQ(Text("txtShCol"), "0-0-0");
}

TEST_F(Form1ContainerPickTest, OnlyTheLeftButtonPicks) {
    SetBars(40, 50, 60);
    ContainerMouse(QEvent::MouseButtonPress, {100, 50}, Qt::RightButton, Qt::RightButton);
    ContainerMouse(QEvent::MouseButtonPress, {100, 50}, Qt::MiddleButton, Qt::MiddleButton);
    // A move picks only when the held buttons are exactly the left one. Left plus right does
    // nothing.
    ContainerMouse(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    ContainerMouse(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Bars(), (RGB{40, 50, 60}));
    EXPECT_FALSE(form->HoldGradient());
    // A plain move with just the left button held picks, as a press does.
    ContainerMouse(QEvent::MouseMove, {100, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Bars(), (RGB{200, 150, 100}));
}

TEST_F(Form1ContainerPickTest, HoldGradientStaysSetAfterAReleaseElsewhere) {
    ContainerMouse(QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(form->HoldGradient());
    // The pick ended the pointer capture: a release outside the container does not reach it.
    Mouse(Container(), QEvent::MouseButtonRelease, {800, 300}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(form->HoldGradient());
    const QImage gradient = Surface(QStringLiteral("PicGrad"))->Image();
    // While the hold is set, a bar change does not redraw the gradient.
    SetBars(0, 0, 255);
    EXPECT_EQ(Surface(QStringLiteral("PicGrad"))->Image(), gradient);
    // A release of any button over the container clears it.
    ContainerMouse(QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(form->HoldGradient());
}

} // namespace
} // namespace korvell::test
