#include "ui/pick/pick_session.h"

#include "colour/code_notation.h"
#include "platform/large_image.h"
#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"
#include "ui/pick/pick_overlay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace korvell {

namespace {

const char* const kScreenUnreadable = "The screen cannot be read on this desktop.";
const char* const kNoAnswer = "The desktop did not share the screen in time.";
// How often the keyboard and the pointer are asked for again while the pick cannot have them.
constexpr std::chrono::milliseconds kHoldRetry{15};

} // namespace

PickSession::PickSession(ScreenSource& screen, CodeNotation notation, DesktopKind desktop,
                         QObject* parent)
    : QObject(parent), m_screen(screen), m_notation(notation), m_desktop(desktop) {
    m_frozen = new FrozenDesktop(
        [this](const QRect& part, QScreen* display) -> CaptureOverlay* {
            auto* overlay = new PickOverlay(QImage(), part, display, m_magnifier);
            if (ClearFirst()) {
                // Clear until the picture is in: nothing to pick from yet.
                overlay->setWindowTitle(QStringLiteral("Korvell Color Picker"));
            }
            return overlay;
        },
        this);
    connect(m_frozen, &FrozenDesktop::PictureCame, this, [this](const QImage& shot) {
        const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
        if (m_frozen->Windows().empty() &&
            !ShowWindows(picture.size(), FrozenDesktop::Layout::Stretched,
                         FrozenDesktop::BeforePicture::Nothing)) {
            return;
        }
        PutPictureIn(picture);
    });
    connect(m_frozen, &FrozenDesktop::ColourPicked, this, [this](QColor colour) {
        Finish();
        emit Picked(CodeOf(colour), colour);
    });
    connect(m_frozen, &FrozenDesktop::Refused, this, &PickSession::Cancel);
    connect(m_frozen, &FrozenDesktop::NoticeCancelled, this, &PickSession::Cancel);
    connect(m_frozen, &FrozenDesktop::Failed, this, &PickSession::OnFailed);
    m_holdRetry = new QTimer(this);
    m_holdRetry->setInterval(kHoldRetry);
    connect(m_holdRetry, &QTimer::timeout, this, &PickSession::HoldInput);
}

PickSession::~PickSession() {
    LetInputGo();
    // Unwatched first: a window being destroyed still sends events (its close), and by then it
    // is no longer a whole PickOverlay.
    m_finished = true;
    for (CaptureOverlay* overlay : m_frozen->Windows()) {
        if (QWindow* window = overlay->windowHandle()) {
            window->removeEventFilter(this);
        }
    }
    delete m_frozen;
}

std::vector<PickOverlay*> PickSession::Overlays() const {
    std::vector<PickOverlay*> shown;
    for (CaptureOverlay* overlay : m_frozen->Windows()) {
        if (auto* pick = qobject_cast<PickOverlay*>(overlay)) {
            shown.push_back(pick);
        }
    }
    return shown;
}

QString PickSession::CodeOf(QColor colour) const {
    const RgbTriple channels{static_cast<std::int16_t>(colour.red()),
                             static_cast<std::int16_t>(colour.green()),
                             static_cast<std::int16_t>(colour.blue())};
    return QString::fromStdString(ColourCode(m_notation, channels));
}

void PickSession::Start(const std::function<QImage()>& readAtStart) {
    if (!m_screen.CanReadScreen()) {
        OnFailed(FrozenDesktopFailure::Unreadable);
        return;
    }
    if (m_screen.Snapshots() != nullptr) {
        TakeSnapshot();
        return;
    }
    // A live screen is read once: what the user picks from is what was there at the start.
    const QRect desktop = m_screen.DesktopRect();
    const auto showWindows = [&] {
        return ShowWindows(desktop.size(), FrozenDesktop::Layout::DevicePixels,
                           FrozenDesktop::BeforePicture::Nothing, desktop.topLeft());
    };
    QImage picture;
    if (readAtStart && desktop.topLeft() == QPoint()) {
        // The windows go up first, drawing nothing until the picture is in (and seeing no
        // pointer or key event before): the display keeps showing what it showed. A desktop the
        // early read did not cover is read through them.
        if (!showWindows()) {
            return;
        }
        picture = readAtStart();
        if (!picture.rect().contains(QRect(QPoint(), desktop.size()))) {
            picture = ReadWholeDesktop(m_screen);
        }
    } else {
        picture = ReadWholeDesktop(m_screen);
        if (!picture.isNull() && !showWindows()) {
            return;
        }
    }
    if (picture.isNull()) {
        OnFailed(FrozenDesktopFailure::Unreadable);
        return;
    }
    PutPictureIn(picture);
    // In device pixels, where Qt's pointer is in logical ones.
    StartAt(m_screen.PointerPosition() - desktop.topLeft());
}

// Where the desktop's picture may hold the pointer's cursor (KDE's portal draws it in) and the
// desktop shows what lies beneath a full-screen window, the windows go up first, clear and with
// no cursor, and the picture is taken through them once the desktop shows them: it then shows
// the desktop as it is without the cursor, and the pointer's place is known as soon as it is over
// them, keys and all.
bool PickSession::ClearFirst() const {
    const SnapshotScreen* snapshots = m_screen.Snapshots();
    return m_desktop.fullScreenShowsBeneath && snapshots != nullptr &&
           snapshots->PictureMayShowCursor();
}

// Elsewhere (sway draws a full-screen window over black; KWin's own picture has no cursor) the
// windows go up with the picture.
void PickSession::TakeSnapshot() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize expected =
        primary == nullptr
            ? QSize()
            : (QSizeF(primary->virtualGeometry().size()) * primary->devicePixelRatio()).toSize();
    if (!ClearFirst()) {
        m_frozen->Request(*m_screen.Snapshots());
        // On a Wayland compositor a window that has drawn nothing is not on the display yet: set
        // up while the picture is taken (which setting them up first would hold back), they show
        // with the picture's first frame. Unless the answer has come, or gone elsewhere, already.
        if (m_desktop.display == DesktopKind::Display::Wayland && m_frozen->Waiting() &&
            m_frozen->Windows().empty()) {
            ShowWindows(expected, FrozenDesktop::Layout::Stretched,
                        FrozenDesktop::BeforePicture::Nothing);
        }
        if (!m_finished) {
            DrawMagnifierOnce();
        }
        return;
    }
    if (!ShowWindows(expected, FrozenDesktop::Layout::Stretched,
                     FrozenDesktop::BeforePicture::Clear)) {
        return;
    }
    m_frozen->WhenPresented([this] {
        if (!m_finished) {
            m_frozen->Request(*m_screen.Snapshots());
            DrawMagnifierOnce();
        }
    });
}

// The magnifier's first drawing loads the fonts, tens of milliseconds that would hold back the
// frozen desktop's first frame. It is drawn once off the screen while the desktop takes its
// picture, when the program has nothing else to do.
void PickSession::DrawMagnifierOnce() const {
    QImage scratch(m_magnifier.Size(), QImage::Format_RGB32);
    QPainter painter(&scratch);
    m_magnifier.Paint(painter, scratch.rect(), QImage(), QPoint(), CodeOf(Qt::black), Qt::black);
}

void PickSession::OnFailed(FrozenDesktopFailure failure) {
    Finish();
    emit Failed(QString::fromUtf8(failure == FrozenDesktopFailure::NoAnswer ? kNoAnswer
                                                                            : kScreenUnreadable));
}

bool PickSession::ShowWindows(QSize pictureSize, FrozenDesktop::Layout layout,
                              FrozenDesktop::BeforePicture before, QPoint origin) {
    if (!m_frozen->ShowWindows(pictureSize, layout, before, origin)) {
        OnFailed(FrozenDesktopFailure::Unreadable);
        return false;
    }
    // Watched as windows: Qt rounds a pointer's place to whole logical pixels on the way to the
    // widget, which on a display of scale 2 is the next device pixel every other time.
    for (PickOverlay* overlay : Overlays()) {
        overlay->windowHandle()->installEventFilter(this);
    }
    HoldInput();
    return true;
}

void PickSession::HoldInput() {
    if (m_finished || m_inputHeldBy != nullptr || m_desktop.display != DesktopKind::Display::X11) {
        m_holdRetry->stop();
        return;
    }
    const std::vector<PickOverlay*> overlays = Overlays();
    QWindow* window = overlays.empty() ? nullptr : overlays.front()->windowHandle();
    // The keyboard and the pointer together, or neither.
    if (window != nullptr && window->isExposed() && window->setKeyboardGrabEnabled(true)) {
        if (window->setMouseGrabEnabled(true)) {
            m_inputHeldBy = window;
            m_holdRetry->stop();
            return;
        }
        window->setKeyboardGrabEnabled(false);
    }
    m_holdRetry->start();
}

void PickSession::LetInputGo() {
    m_holdRetry->stop();
    if (m_inputHeldBy != nullptr) {
        m_inputHeldBy->setMouseGrabEnabled(false);
        m_inputHeldBy->setKeyboardGrabEnabled(false);
    }
    m_inputHeldBy = nullptr;
}

void PickSession::PutPictureIn(const QImage& desktop) {
    if (m_finished) {
        return;
    }
    m_frozen->PutPictureIn(desktop);
    for (PickOverlay* overlay : Overlays()) {
        overlay->setWindowTitle(QString::fromLatin1(PickOverlay::kCaption));
    }
    // The pick point starts under the pointer: where it was last seen over the windows, or
    // where Qt knows it.
    const QPoint pointer = QCursor::pos();
    for (PickOverlay* overlay : Overlays()) {
        if (m_lastPointer && m_lastPointer->first == overlay) {
            StartAt(overlay->DesktopPixel(m_lastPointer->second));
            break;
        }
        if (!m_lastPointer && overlay->geometry().contains(pointer)) {
            StartAt(overlay->DesktopPixel(pointer - overlay->geometry().topLeft()));
        }
    }
    if (m_pickWhenIn) {
        Pick();
    }
}

void PickSession::StartAt(QPoint pixel) {
    m_pixel = Clamped(pixel);
    if (m_magnifierPending) {
        return;
    }
    m_magnifierPending = true;
    QTimer::singleShot(0, this, [this] {
        m_magnifierPending = false;
        if (!m_finished) {
            MoveTo(m_pixel);
        }
    });
}

QPoint PickSession::Clamped(QPoint pixel) const {
    const QImage& desktop = m_frozen->Picture();
    if (desktop.isNull()) {
        return pixel; // laid out once the picture is in
    }
    return {std::clamp(pixel.x(), 0, std::max(desktop.width() - 1, 0)),
            std::clamp(pixel.y(), 0, std::max(desktop.height() - 1, 0))};
}

QColor PickSession::ColourAt(QPoint pixel) const {
    const QImage& desktop = m_frozen->Picture();
    return desktop.valid(pixel) ? QColor(desktop.pixel(pixel)) : QColor(Qt::black);
}

void PickSession::MoveTo(QPoint pixel) {
    m_pixel = Clamped(pixel);
    if (m_frozen->Picture().isNull()) {
        return; // the magnifier shows once there is something to enlarge
    }
    const QColor colour = ColourAt(m_pixel);
    const QString code = CodeOf(colour);
    for (PickOverlay* overlay : Overlays()) {
        if (overlay->Part().contains(m_pixel)) {
            overlay->ShowMagnifier(
                PickOverlay::Target{overlay->LocalPoint(m_pixel), m_pixel, code, colour});
        } else if (!overlay->MagnifierRect().isEmpty()) {
            overlay->ShowMagnifier(std::nullopt);
        }
    }
}

void PickSession::Pick() {
    if (m_finished) {
        return;
    }
    if (m_frozen->Picture().isNull()) {
        m_pickWhenIn = true; // a quick click or Enter picks the pixel as soon as it is known
        return;
    }
    const QColor colour = ColourAt(m_pixel);
    m_finished = true;
    // Told while the frozen desktop still has the keyboard: a Wayland desktop lets only the
    // window in use set the clipboard.
    emit Picked(CodeOf(colour), colour);
    Finish();
}

void PickSession::Cancel() {
    Finish();
    emit Cancelled();
}

void PickSession::Finish() {
    m_finished = true;
    LetInputGo();
    for (PickOverlay* overlay : Overlays()) {
        overlay->windowHandle()->removeEventFilter(this);
    }
    m_frozen->Close();
}

PickOverlay* PickSession::OverlayOf(const QObject* window) const {
    for (PickOverlay* overlay : Overlays()) {
        if (overlay->windowHandle() == window) {
            return overlay;
        }
    }
    return nullptr;
}

bool PickSession::eventFilter(QObject* watched, QEvent* event) {
    PickOverlay* overlay = m_finished ? nullptr : OverlayOf(watched);
    if (overlay == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPointF local = static_cast<QMouseEvent*>(event)->position();
        m_lastPointer.emplace(overlay, local);
        MoveTo(overlay->DesktopPixel(local));
        return true;
    }
    // A Wayland compositor tells where the pointer is only once a window shows under it, which
    // ours do with the picture's first frame: a pointer that has not moved since is first seen
    // here, and the pick point goes under it.
    case QEvent::Enter: {
        if (!m_lastPointer) {
            const QPointF local = static_cast<QEnterEvent*>(event)->position();
            m_lastPointer.emplace(overlay, local);
            if (!m_frozen->Picture().isNull()) {
                StartAt(overlay->DesktopPixel(local));
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // A click picks, or cancels, on its release: the windows stay up until it comes, so that the
    // release does not reach whatever lies beneath (a desktop's button that acts on release).
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_lastPointer.emplace(overlay, mouse->position());
        if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = mouse->button();
            if (m_pressed == Qt::LeftButton) {
                MoveTo(overlay->DesktopPixel(mouse->position()));
            }
            return true;
        }
        if (m_pressed != mouse->button()) {
            return true; // the press went elsewhere (the click that started the pick)
        }
        if (mouse->button() == Qt::LeftButton) {
            MoveTo(overlay->DesktopPixel(mouse->position()));
            Pick();
        } else {
            Cancel();
        }
        return true;
    }
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0 && m_magnifier.Step(delta > 0 ? 1 : -1)) {
            MoveTo(m_pixel); // redrawn at its new size
        }
        return true;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
        switch (key->key()) {
        case Qt::Key_Escape:
            Cancel();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Pick();
            return true;
        case Qt::Key_Left:
            MoveTo(m_pixel - QPoint(step, 0));
            return true;
        case Qt::Key_Right:
            MoveTo(m_pixel + QPoint(step, 0));
            return true;
        case Qt::Key_Up:
            MoveTo(m_pixel - QPoint(0, step));
            return true;
        case Qt::Key_Down:
            MoveTo(m_pixel + QPoint(0, step));
            return true;
        default:
            return false;
        }
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace korvell
