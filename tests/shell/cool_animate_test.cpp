/*
 * Tests CoolAnimate, which plays a close effect on the top-level window of its host, together with
 * the free functions CloseEffectFlags, EffectDelayMs and AnimateWindow. A FakeClock is handed in
 * through SetClock; the tests read its time and frame count, and its beforeWait hook lets them
 * inspect the window halfway through an animation. SetCompositorTest decides whether a compositor
 * is reported, which changes the fade. Every played effect is expected to end with the window
 * hidden and its position, mask and opacity restored.
 */
#include "shell/cool_animate.h"

#include "fake_clock.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvell {
namespace {

using test::FakeClock;

class CoolAnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        // A known geometry of 200 x 100 at (50, 60) gives the halfway positions in the tests exact
        // numbers.
        window->setGeometry(50, 60, 200, 100);
        window->show();
        animate = new CoolAnimate(window.get());
        clock = std::make_shared<FakeClock>();
        // A nonzero start time means elapsed time is always measured as a difference from a saved
        // start.
        clock->now = 5000;
        animate->SetClock(clock);
        // The lambda reads the member on every call, so a test can switch the compositor between
        // runs.
        animate->SetCompositorTest([this] { return compositor; });
    }

    std::unique_ptr<QWidget> window;
    CoolAnimate* animate = nullptr;
    std::shared_ptr<FakeClock> clock;
    bool compositor = false;
};

TEST(CloseEffectFlagsTest, MapsEachEffectToItsFlags) {
    // Indexed by effect number from 0 to 11. Effects 0 and 11 map to 0, just like the out-of-range
    // -1.
    const std::uint32_t expected[] = {0,          0x00090000, 0x00050001, 0x00050002,
                                      0x00050008, 0x00050004, 0x00010001, 0x00010002,
                                      0x00010008, 0x00010004, 0x00010010, 0};
    for (int effect = 0; effect <= 11; ++effect) {
        EXPECT_EQ(CloseEffectFlags(effect), expected[effect]) << "effect " << effect;
    }
    EXPECT_EQ(CloseEffectFlags(-1), 0u);
}

TEST(EffectDelayMsTest, ReadsNumbersAndTexts) {
    EXPECT_EQ(EffectDelayMs(QVariant(500)), 500);
    EXPECT_EQ(EffectDelayMs(QVariant(QStringLiteral("500"))), 500);
    EXPECT_EQ(EffectDelayMs(QVariant(QStringLiteral(" 500 "))), 500);
    EXPECT_EQ(EffectDelayMs(QVariant(500.5)), 500); // halves go to the even neighbour
    EXPECT_EQ(EffectDelayMs(QVariant(501.5)), 502);
    EXPECT_EQ(EffectDelayMs(QVariant(QStringLiteral("abc"))), std::nullopt);
    EXPECT_EQ(EffectDelayMs(QVariant(QStringLiteral(""))), std::nullopt);
    EXPECT_EQ(EffectDelayMs(QVariant()), std::nullopt);
    // A number this large is rejected rather than cut down to fit.
    EXPECT_EQ(EffectDelayMs(QVariant(1e12)), std::nullopt);
}

TEST_F(CoolAnimateTest, EveryEffectEndsHiddenAfterItsDurationAndRestoresTheWindow) {
    for (int effect = 1; effect <= 10; ++effect) {
        SCOPED_TRACE(effect);
        for (const bool withCompositor : {false, true}) {
            compositor = withCompositor;
            window->show();
            animate->SetCloseWindowEffect(effect);
            animate->SetEffectDelay(QStringLiteral("500"));
            const std::int64_t start = clock->now;
            bool visibleWhileWaiting = true;
            // Accumulates across every wait, so one frame with the window hidden makes the check
            // fail.
            clock->beforeWait = [&](std::int64_t) {
                visibleWhileWaiting = visibleWhileWaiting && window->isVisible();
            };
            animate->AnimateClose();
            EXPECT_TRUE(visibleWhileWaiting);
            EXPECT_FALSE(window->isVisible());
            // The whole animation takes exactly the delay, 500 ms, on the fake clock.
            EXPECT_EQ(clock->now - start, 500);
            EXPECT_EQ(window->geometry().topLeft(), QPoint(50, 60));
            EXPECT_TRUE(window->mask().isEmpty());
            EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
        }
    }
}

TEST_F(CoolAnimateTest, EachEffectMovesInItsDirection) {
    // Halfway through a 600 ms animation of a 200 x 100 window at (50, 60): where the window
    // stands and which part of it shows.
    struct Case {
        int effect;
        QPoint position;
        QRect visible;
    };
    // Effect 2 at 300 of 600 ms has moved the window half its 200 width, from x 50 to 150, showing
    // its left 100 columns. Effect 10 shows a 100 x 50 rectangle centred at (50, 25).
    const Case cases[] = {
        {2, {150, 60}, {0, 0, 100, 100}},   // slide left to right
        {3, {-50, 60}, {100, 0, 100, 100}}, // slide right to left
        {4, {50, 10}, {0, 50, 200, 50}},    // slide bottom to top
        {5, {50, 110}, {0, 0, 200, 50}},    // slide top to bottom
        {6, {50, 60}, {100, 0, 100, 100}},  // roll left to right
        {7, {50, 60}, {0, 0, 100, 100}},    // roll right to left
        {8, {50, 60}, {0, 0, 200, 50}},     // roll bottom to top
        {9, {50, 60}, {0, 50, 200, 50}},    // roll top to bottom
        {10, {50, 60}, {50, 25, 100, 50}},  // collapse to the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        window->show();
        animate->SetCloseWindowEffect(c.effect);
        animate->SetEffectDelay(600);
        const std::int64_t half = clock->now + 300;
        QPoint position;
        QRegion mask;
        clock->beforeWait = [&](std::int64_t now) {
            // The hook receives the clock time of each wait, so only the frame at exactly 300 ms
            // is recorded.
            if (now == half) {
                position = window->geometry().topLeft();
                mask = window->mask();
            }
        };
        animate->AnimateClose();
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(mask, QRegion(c.visible));
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(CoolAnimateTest, FadeStepsOpacityOnlyWhereACompositorRuns) {
    animate->SetCloseWindowEffect(1);
    animate->SetEffectDelay(600);
    for (const bool withCompositor : {true, false}) {
        SCOPED_TRACE(withCompositor);
        compositor = withCompositor;
        window->show();
        const std::int64_t half = clock->now + 300;
        double opacity = -1;
        QRegion mask;
        clock->beforeWait = [&](std::int64_t now) {
            if (now == half) {
                opacity = window->windowOpacity();
                mask = window->mask();
            }
        };
        animate->AnimateClose();
        // Fade sets opacity to 0.5 halfway only with a compositor. Without one, opacity stays at
        // 1, and the fade never uses a mask.
        EXPECT_NEAR(opacity, withCompositor ? 0.5 : 1.0, 0.01);
        EXPECT_TRUE(mask.isEmpty());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(CoolAnimateTest, EffectOutsideTheTableLeavesTheWindowAndReturnsAtOnce) {
    // These effects all map to no flags, so nothing plays: no frames, no time passes and the
    // window stays shown.
    for (const int effect : {0, 11, -1, 1000}) {
        SCOPED_TRACE(effect);
        animate->SetCloseWindowEffect(effect);
        const std::int64_t start = clock->now;
        animate->AnimateClose();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(clock->frames, 0);
        EXPECT_EQ(clock->now, start);
    }
}

TEST_F(CoolAnimateTest, DelayAsTextOrNumberTakesTheSameTime) {
    animate->SetCloseWindowEffect(1);
    for (const QVariant& delay : {QVariant(QStringLiteral("500")), QVariant(500)}) {
        window->show();
        animate->SetEffectDelay(delay);
        const std::int64_t start = clock->now;
        animate->AnimateClose();
        EXPECT_EQ(clock->now - start, 500);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(CoolAnimateTest, DelayThatIsNotANumberPlaysNothing) {
    animate->SetCloseWindowEffect(1);
    animate->SetEffectDelay(QStringLiteral("half a second"));
    // Text that is not a number plays nothing and leaves the window visible, unlike a zero delay,
    // which hides it.
    animate->AnimateClose();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(clock->frames, 0);
}

TEST_F(CoolAnimateTest, ZeroOrNegativeDelayHidesAtOnce) {
    animate->SetCloseWindowEffect(2);
    for (const int delay : {0, -300}) {
        window->show();
        animate->SetEffectDelay(delay);
        // A delay of 0 or below hides the window at once, without a single frame.
        animate->AnimateClose();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(clock->frames, 0);
    }
}

TEST_F(CoolAnimateTest, HiddenWindowStaysHiddenWithoutWaiting) {
    window->hide();
    animate->SetCloseWindowEffect(1);
    animate->AnimateClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(clock->frames, 0);
}

TEST_F(CoolAnimateTest, AnimatesTheTopLevelWindowOfItsHost) {
    auto* child = new QWidget(window.get());
    // Hosted in a child widget, yet the effect must hide the top-level window it sits in.
    auto* onChild = new CoolAnimate(child);
    onChild->SetClock(clock);
    onChild->SetCloseWindowEffect(10);
    onChild->SetEffectDelay(100);
    onChild->AnimateClose();
    EXPECT_FALSE(window->isVisible());
}

TEST(AnimateWindowTest, WindowDeletedDuringTheAnimationEndsItSafely) {
    FakeClock clock;
    auto victim = std::make_unique<QWidget>();
    victim->show();
    clock.beforeWait = [&](std::int64_t) {
        if (clock.frames == 3) {
            victim.reset();
        }
    };
    // The window is deleted during the third frame's wait. The animation must end there without a
    // further frame, leaving the frame count at 3.
    AnimateWindow(victim.get(), 500, CloseEffectFlags(6), clock, false);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(clock.frames, 3);
}

} // namespace
} // namespace korvell
