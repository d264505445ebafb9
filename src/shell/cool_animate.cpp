/*
 * Turns a close-effect number and a delay value into hide-animation flags and a millisecond
 * duration, then hides a window frame by frame. CoolAnimate::AnimateClose gets the flags from
 * CloseEffectFlags and the duration from EffectDelayMs, and hands both to AnimateWindow.
 * AnimateWindow loops on the clock, and ShapeAt gives the offset and visible rectangle for each
 * frame. The window's position, mask and opacity are saved before the loop and put back after it
 * hides.
 */
#include "shell/cool_animate.h"

#include "colour/numbers.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace korvell {

namespace {

using namespace animate_flags;

// Upper bound of one wait; the last wait is cut to the time left, so the loop ends on time.
constexpr int kFrameMs = 15;
// Together with kCenter, this marks the flags that move or clip the window.
constexpr std::uint32_t kDirections = kHorPositive | kHorNegative | kVerPositive | kVerNegative;

// Where the window stands (offset from its place) and which part of it shows, `done` pixels
// into the animation along its axis (or towards the centre).
struct FrameShape {
    QPoint offset;
    QRect visible;
};

// Only the first matching flag applies: centre, then left-to-right, right-to-left, top-to-bottom,
// bottom-to-top; with none, the whole window shows unmoved. Example: w=200, progress 0.25 gives
// dx=50. A left-to-right roll shows QRect(50,0,150,h). A slide moves the window 50 right and shows
// its left 150 pixels, which covers the same screen span.
FrameShape ShapeAt(std::uint32_t flags, QSize size, double progress) {
    const int w = size.width();
    const int h = size.height();
    const int dx = qRound(progress * w);
    const int dy = qRound(progress * h);
    const bool slide = (flags & kSlide) != 0;
    FrameShape shape{{0, 0}, QRect(0, 0, w, h)};
    if (flags & kCenter) {
        const int cw = w - dx;
        const int ch = h - dy;
        // Example: w=200, progress 0.5 gives dx=100, cw=100 and x=50, so the middle half stays.
        shape.visible = QRect((w - cw) / 2, (h - ch) / 2, cw, ch);
    } else if (flags & kHorPositive) {
        // The left edge leaves first; a slide carries the contents along to the right.
        shape.visible = slide ? QRect(0, 0, w - dx, h) : QRect(dx, 0, w - dx, h);
        shape.offset = slide ? QPoint(dx, 0) : QPoint();
    } else if (flags & kHorNegative) {
        shape.visible = slide ? QRect(dx, 0, w - dx, h) : QRect(0, 0, w - dx, h);
        shape.offset = slide ? QPoint(-dx, 0) : QPoint();
    } else if (flags & kVerPositive) {
        shape.visible = slide ? QRect(0, 0, w, h - dy) : QRect(0, dy, w, h - dy);
        shape.offset = slide ? QPoint(0, dy) : QPoint();
    } else if (flags & kVerNegative) {
        shape.visible = slide ? QRect(0, dy, w, h - dy) : QRect(0, 0, w, h - dy);
        shape.offset = slide ? QPoint(0, -dy) : QPoint();
    }
    return shape;
}

} // namespace

// Every non-zero result carries kHide, which AnimateWindow needs in order to act. A zero result is
// what AnimateClose checks to skip the animation.
std::uint32_t CloseEffectFlags(std::int32_t closeWindowEffect) {
    switch (closeWindowEffect) {
    case 1:
        return kHide | kBlend;
    case 2:
        return kHide | kSlide | kHorPositive;
    case 3:
        return kHide | kSlide | kHorNegative;
    case 4:
        return kHide | kSlide | kVerNegative;
    case 5:
        return kHide | kSlide | kVerPositive;
    case 6:
        return kHide | kHorPositive;
    case 7:
        return kHide | kHorNegative;
    case 8:
        return kHide | kVerNegative;
    case 9:
        return kHide | kVerPositive;
    case 10:
        return kHide | kCenter;
    default:
        return 0;
    }
}

std::optional<std::int32_t> EffectDelayMs(const QVariant& effectDelay) {
    switch (effectDelay.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QByteArray text = effectDelay.toString().toUtf8();
        const auto number = StrictNumber(std::string_view(text.constData(), text.size()));
        if (!number) {
            return std::nullopt;
        }
        return NearestInt32(*number);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return NearestInt32(effectDelay.toDouble());
    default:
        return std::nullopt;
    }
}

void AnimateWindow(QWidget* window, std::int32_t durationMs, std::uint32_t flags,
                   AnimationClock& clock, bool canFade) {
    // These early returns change nothing, so there is nothing to restore.
    if (window == nullptr || (flags & kHide) == 0 || !window->isVisible()) {
        return;
    }
    // The clock's wait can run events that delete the window; the guard notices this after each
    // wait.
    const QPointer<QWidget> guard(window);
    const QPoint place = window->pos();
    const QRegion mask = window->mask();
    const qreal opacity = window->windowOpacity();
    const bool fade = (flags & kBlend) != 0;
    // A blend flag overrides any shape. Without canFade, a fade changes nothing per frame and just
    // waits.
    const bool shaped = (flags & (kDirections | kCenter)) != 0 && !fade;

    const std::int64_t start = clock.NowMs();
    for (;;) {
        const std::int64_t elapsed = clock.NowMs() - start;
        // A zero duration skips the loop and hides at once.
        if (elapsed >= durationMs) {
            break;
        }
        // Here 0 <= elapsed < durationMs, so durationMs is positive and progress stays in [0, 1).
        const double progress = static_cast<double>(elapsed) / durationMs;
        if (fade && canFade) {
            window->setWindowOpacity(opacity * (1.0 - progress));
        } else if (shaped) {
            const FrameShape shape = ShapeAt(flags, window->size(), progress);
            if (shape.visible.isEmpty()) {
                break; // an empty region would mean "no mask": the window is gone already
            }
            window->move(place + shape.offset);
            window->setMask(QRegion(shape.visible));
        }
        clock.WaitFrame(static_cast<int>(std::min<std::int64_t>(kFrameMs, durationMs - elapsed)));
        if (guard.isNull()) {
            // The window is gone, so nothing may touch it; this is the only exit that skips hiding
            // and restoring.
            return;
        }
        if (!guard->isVisible()) {
            // Hidden by something else: the loop stops, but the restore below still runs.
            break;
        }
    }

    // Hiding comes before the restore, so the moved-back, unclipped window never appears on the
    // screen.
    window->hide();
    if (shaped) {
        window->move(place);
        if (mask.isEmpty()) {
            window->clearMask();
        } else {
            window->setMask(mask);
        }
    }
    if (fade && canFade) {
        window->setWindowOpacity(opacity);
    }
}

// Parented to host, the component is deleted with it; m_host is a QPointer, so a destroyed host
// reads as null.
CoolAnimate::CoolAnimate(QWidget* host)
    : QObject(host), m_host(host), m_clock(std::make_shared<EventLoopClock>()) {}

CoolAnimate::~CoolAnimate() = default;

void CoolAnimate::AnimateClose() {
    const std::uint32_t flags = CloseEffectFlags(m_closeWindowEffect);
    if (flags == 0 || m_host.isNull()) {
        return;
    }
    // The top-level window of host is animated, not host itself.
    QWidget* window = m_host->window();
    const auto duration = EffectDelayMs(m_effectDelay);
    if (!duration) {
        return;
    }
    // Without a compositor test the window is taken to stand on a desktop that does not
    // composite: it stays opaque until it hides.
    const bool canFade = (flags & kBlend) != 0 && m_compositorTest && m_compositorTest();
    // A negative delay is clamped to zero, which hides the window at once.
    AnimateWindow(window, std::max<std::int32_t>(*duration, 0), flags, *m_clock, canFade);
}

} // namespace korvell
