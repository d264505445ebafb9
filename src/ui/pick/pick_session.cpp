#include "ui/pick/pick_session.h"

#include "colour/notations.h"
#include "platform/large_image.h"
#include "platform/screen_source.h"
#include "platform/snapshot_screen.h"
#include "ui/pick/pick_overlay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace korvell {

namespace {

const char* const kScreenUnreadable = "The screen cannot be read on this desktop.";

} // namespace

PickSession::PickSession(ScreenSource& screen, int notation, QObject* parent)
    : QObject(parent), m_screen(screen), m_notation(notation) {}

PickSession::~PickSession() {
    // Unwatched and forgotten first: a window being destroyed still sends events (its close),
    // and by then it is no longer a whole PickOverlay.
    const std::vector<PickOverlay*> overlays = Overlays();
    m_finished = true;
    m_overlays.clear();
    for (PickOverlay* overlay : overlays) {
        if (QWindow* window = overlay->windowHandle()) {
            window->removeEventFilter(this);
        }
        delete overlay;
    }
}

std::vector<PickOverlay*> PickSession::Overlays() const {
    std::vector<PickOverlay*> shown;
    for (const QPointer<PickOverlay>& overlay : m_overlays) {
        if (!overlay.isNull()) {
            shown.push_back(overlay.data());
        }
    }
    return shown;
}

QString PickSession::CodeOf(QColor colour) const {
    const auto code =
        BuildNotation(m_notation, SourcesForColour(colour.red(), colour.green(), colour.blue()));
    return QString::fromStdString(code.value_or(std::string()));
}

void PickSession::Start(const std::function<QImage()>& readAtStart) {
    if (!m_screen.CanReadScreen()) {
        m_finished = true;
        emit Failed(QString::fromUtf8(kScreenUnreadable));
        return;
    }
    if (SnapshotScreen* snapshots = m_screen.Snapshots()) {
        TakeSnapshot(*snapshots);
        return;
    }
    // A live screen is read once: what the user picks from is what was there at the start.
    const QRect desktop = m_screen.DesktopRect();
    m_desktopOrigin = desktop.topLeft();
    QImage picture;
    if (readAtStart && desktop.topLeft() == QPoint()) {
        // The windows go up first, drawing nothing until the picture is in (and seeing no
        // pointer or key event before): the display keeps showing what it showed. A desktop the
        // early read did not cover is read through them.
        if (!ShowWindows(desktop.size(), true)) {
            return;
        }
        picture = readAtStart();
        if (!picture.rect().contains(QRect(QPoint(), desktop.size()))) {
            picture = ReadWholeDesktop(m_screen);
        }
    } else {
        picture = ReadWholeDesktop(m_screen);
        if (!picture.isNull() && !ShowWindows(desktop.size(), true)) {
            return;
        }
    }
    if (picture.isNull()) {
        Finish();
        emit Failed(QString::fromUtf8(kScreenUnreadable));
        return;
    }
    PutPictureIn(picture);
    // In device pixels, where Qt's pointer is in logical ones.
    StartAt(m_screen.PointerPosition() - m_desktopOrigin);
}

void PickSession::TakeSnapshot(SnapshotScreen& snapshots) {
    delete m_requests.data();
    m_requests = new QObject(this);
    snapshots.TakeScreenshot(
        m_requests, [this, &snapshots](SnapshotScreen::Outcome outcome, const QImage& shot) {
            switch (outcome) {
            case SnapshotScreen::Outcome::Done:
                ShowFrozen(shot.convertToFormat(QImage::Format_RGB32), false);
                return;
            case SnapshotScreen::Outcome::Refused:
                PickThroughDesktop(snapshots);
                return;
            case SnapshotScreen::Outcome::Unavailable:
            case SnapshotScreen::Outcome::NoAnswer:
                break;
            }
            m_finished = true;
            emit Failed(QString::fromUtf8(kScreenUnreadable));
        });
}

// No picture: the desktop's own picker (which draws its own magnifier) picks the colour.
void PickSession::PickThroughDesktop(SnapshotScreen& snapshots) {
    delete m_requests.data();
    m_requests = new QObject(this);
    snapshots.PickColour(m_requests, [this](SnapshotScreen::Outcome outcome, QColor colour) {
        m_finished = true;
        switch (outcome) {
        case SnapshotScreen::Outcome::Done:
            emit Picked(CodeOf(colour), colour);
            return;
        case SnapshotScreen::Outcome::Refused:
            emit Cancelled();
            return;
        case SnapshotScreen::Outcome::Unavailable:
        case SnapshotScreen::Outcome::NoAnswer:
            break;
        }
        emit Failed(QString::fromUtf8(kScreenUnreadable));
    });
}

QRect PickSession::PartOf(const QScreen* screen, bool devicePixels) const {
    if (!devicePixels) {
        return CaptureOverlay::PartOfScreen(m_pictureSize, screen);
    }
    // Qt keeps a display's top-left corner in device pixels and scales only its size.
    const QRect logical = screen->geometry();
    const QSize size = (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize();
    return QRect(logical.topLeft() - m_desktopOrigin, size)
        .intersected(QRect(QPoint(), m_pictureSize));
}

void PickSession::ShowFrozen(const QImage& desktop, bool devicePixels) {
    if (ShowWindows(desktop.size(), devicePixels)) {
        PutPictureIn(desktop);
    }
}

void PickSession::PutPictureIn(const QImage& desktop) {
    m_desktop = desktop;
    for (PickOverlay* overlay : Overlays()) {
        overlay->SetDesktop(m_desktop);
    }
    // The pick point starts under the pointer where Qt knows it.
    const QPoint pointer = QCursor::pos();
    for (PickOverlay* overlay : Overlays()) {
        if (overlay->geometry().contains(pointer)) {
            StartAt(overlay->DesktopPixel(pointer - overlay->geometry().topLeft()));
        }
    }
}

bool PickSession::ShowWindows(QSize pictureSize, bool devicePixels) {
    m_pictureSize = pictureSize;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = PartOf(screen, devicePixels);
        if (part.isEmpty()) {
            continue;
        }
        auto* overlay = new PickOverlay(QImage(), part, screen, m_magnifier);
        m_overlays.emplace_back(overlay);
        overlay->setUpdatesEnabled(false); // until the picture is in
        overlay->showFullScreen();
        // Watched as a window: Qt rounds a pointer's place to whole logical pixels on the way to
        // the widget, which on a display of scale 2 is the next device pixel every other time.
        overlay->windowHandle()->installEventFilter(this);
    }
    if (m_overlays.empty()) {
        m_finished = true;
        emit Failed(QString::fromUtf8(kScreenUnreadable));
        return false;
    }
    PickOverlay* first = Overlays().front();
    first->raise();
    first->activateWindow();
    first->setFocus();
    return true;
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
    return {std::clamp(pixel.x(), 0, std::max(m_desktop.width() - 1, 0)),
            std::clamp(pixel.y(), 0, std::max(m_desktop.height() - 1, 0))};
}

QColor PickSession::ColourAt(QPoint pixel) const {
    return m_desktop.valid(pixel) ? QColor(m_desktop.pixel(pixel)) : QColor(Qt::black);
}

void PickSession::MoveTo(QPoint pixel) {
    m_pixel = Clamped(pixel);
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
    for (PickOverlay* overlay : Overlays()) {
        overlay->windowHandle()->removeEventFilter(this);
        overlay->close();
    }
    m_overlays.clear();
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
    case QEvent::MouseMove:
        MoveTo(overlay->DesktopPixel(static_cast<QMouseEvent*>(event)->position()));
        return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            MoveTo(overlay->DesktopPixel(mouse->position()));
            Pick();
        } else if (mouse->button() == Qt::RightButton) {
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
