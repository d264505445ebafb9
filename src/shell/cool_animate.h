#pragma once

#include "shell/animation_clock.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace korvell {

// Flags of a hide animation (the values of the desktop call they come from).
namespace animate_flags {
inline constexpr std::uint32_t kHorPositive = 0x00000001; // left to right
inline constexpr std::uint32_t kHorNegative = 0x00000002; // right to left
inline constexpr std::uint32_t kVerPositive = 0x00000004; // top to bottom
inline constexpr std::uint32_t kVerNegative = 0x00000008; // bottom to top
inline constexpr std::uint32_t kCenter = 0x00000010;      // towards the centre
inline constexpr std::uint32_t kHide = 0x00010000;
inline constexpr std::uint32_t kSlide = 0x00040000;
inline constexpr std::uint32_t kBlend = 0x00080000;
} // namespace animate_flags

// The flags of a close effect: 1 fade, 2-5 slides (left to right, right to left, bottom to
// top, top to bottom), 6-9 rolls in the same order, 10 collapse to the centre; any other
// value 0 (no animation).
std::uint32_t CloseEffectFlags(std::int32_t closeWindowEffect);

// The whole number of milliseconds an EffectDelay value (a number or a text) stands for,
// nearest with halves to even; nullopt when it does not convert.
std::optional<std::int32_t> EffectDelayMs(const QVariant& effectDelay);

// Hides `window` with the animation the flags describe over `durationMs`, returning only when
// it is hidden; flags without the hide flag do nothing. The fade steps the window's opacity
// when `canFade` (a compositor runs), otherwise the window stays opaque until the end; slides
// move the window and clip it to where it stood, rolls and the collapse shrink its visible
// region. Afterwards the window's position, region and opacity are back as they were, so a
// later show brings it back whole.
void AnimateWindow(QWidget* window, std::int32_t durationMs, std::uint32_t flags,
                   AnimationClock& clock, bool canFade);

// A non-visual component on a window that hides that window with an animation.
class CoolAnimate : public QObject {
    Q_OBJECT
public:
    // The component sits on `host`; it animates host's top-level window.
    explicit CoolAnimate(QWidget* host);
    ~CoolAnimate() override;

    // Duration in milliseconds, kept as given (a number or a text). Default 1000.
    QVariant EffectDelay() const { return m_effectDelay; }
    void SetEffectDelay(const QVariant& value) { m_effectDelay = value; }

    // Which animation AnimateClose plays (see CloseEffectFlags). Default 8.
    std::int32_t CloseWindowEffect() const { return m_closeWindowEffect; }
    void SetCloseWindowEffect(std::int32_t value) { m_closeWindowEffect = value; }

    // Hides the window over EffectDelay milliseconds and returns when it is hidden. An effect
    // outside 1-10 plays nothing and returns at once; so does a delay that is not a number.
    void AnimateClose();

    // The clock (by default the real one, which runs a local event loop) and whether the desktop
    // composites windows, so that the fade can step the window's opacity (by default it does not:
    // the program hands in the desktop's answer from its composition root).
    void SetClock(std::shared_ptr<AnimationClock> clock) { m_clock = std::move(clock); }
    AnimationClock& Clock() const { return *m_clock; }
    void SetCompositorTest(std::function<bool()> test) { m_compositorTest = std::move(test); }

private:
    QPointer<QWidget> m_host;
    QVariant m_effectDelay{1000};
    std::int32_t m_closeWindowEffect = 8;
    std::shared_ptr<AnimationClock> m_clock;
    std::function<bool()> m_compositorTest;
};

} // namespace korvell
