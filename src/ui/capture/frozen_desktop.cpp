#include "ui/capture/frozen_desktop.h"

#include "platform/snapshot_screen.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/capture_wait_notice.h"
#include "ui/capture/presented_wait.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace korvell {

FrozenDesktop::FrozenDesktop(WindowMaker makeWindow, QObject* parent)
    : QObject(parent), m_makeWindow(std::move(makeWindow)) {
    m_noticeDelay = new QTimer(this);
    m_noticeDelay->setSingleShot(true);
    m_noticeDelay->setInterval(kNoticeDelay);
    connect(m_noticeDelay, &QTimer::timeout, this, &FrozenDesktop::ShowNotice);
    m_presented = new PresentedWait(this);
}

FrozenDesktop::~FrozenDesktop() {
    // Forgotten first: a window being destroyed still sends events (its close), and by then it is
    // no longer a whole window of ours.
    m_presented->Stop();
    std::vector<CaptureOverlay*> windows = Windows();
    m_windows.clear();
    for (CaptureOverlay* window : windows) {
        delete window;
    }
    delete m_notice.data();
}

void FrozenDesktop::Request(SnapshotScreen& snapshots) {
    m_noticeDelay->start();
    snapshots.TakeScreenshot(
        NewRequestOwner(), [this, &snapshots](SnapshotScreen::Outcome outcome, const QImage& shot) {
            switch (outcome) {
            case SnapshotScreen::Outcome::Done:
                StopWaiting();
                emit PictureCame(shot);
                return;
            case SnapshotScreen::Outcome::Refused:     // the user said no, or the desktop
            case SnapshotScreen::Outcome::Unavailable: // could not give or save its picture
                PickThroughDesktop(snapshots);
                return;
            case SnapshotScreen::Outcome::NoAnswer:
                break;
            }
            StopWaiting();
            emit Failed(FrozenDesktopFailure::NoAnswer);
        });
}

// No picture: the desktop's own colour picker, which draws its own magnifier, where it has one.
void FrozenDesktop::PickThroughDesktop(SnapshotScreen& snapshots) {
    CloseNotice();  // the desktop's picker is on the screen now, and takes its time
    CloseWindows(); // and must not find ours in its way
    snapshots.PickColour(NewRequestOwner(), [this](SnapshotScreen::Outcome outcome, QColor colour) {
        StopWaiting();
        switch (outcome) {
        case SnapshotScreen::Outcome::Done:
            emit ColourPicked(colour);
            return;
        case SnapshotScreen::Outcome::Refused:
            emit Refused();
            return;
        case SnapshotScreen::Outcome::Unavailable:
            emit Failed(FrozenDesktopFailure::Unreadable);
            return;
        case SnapshotScreen::Outcome::NoAnswer:
            emit Failed(FrozenDesktopFailure::NoAnswer);
            return;
        }
    });
}

QObject* FrozenDesktop::NewRequestOwner() {
    delete m_requests.data();
    m_requests = new QObject(this);
    return m_requests.data();
}

void FrozenDesktop::StopWaiting() {
    // Deleted later: this may run inside the answer's own call.
    if (!m_requests.isNull()) {
        m_requests->deleteLater();
        m_requests = nullptr;
    }
    CloseNotice();
}

void FrozenDesktop::ShowNotice() {
    if (!Waiting() || !m_notice.isNull()) {
        return;
    }
    m_notice = new CaptureWaitNotice;
    connect(m_notice.data(), &CaptureWaitNotice::Cancelled, this, &FrozenDesktop::NoticeCancelled);
    m_notice->show();
    m_notice->raise();
    m_notice->activateWindow();
}

void FrozenDesktop::CloseNotice() {
    m_noticeDelay->stop();
    delete m_notice.data();
}

QRect FrozenDesktop::PartOf(const QScreen* screen) const {
    if (m_layout == Layout::Stretched) {
        return CaptureOverlay::PartOfScreen(m_pictureSize, screen);
    }
    // Qt keeps a display's top-left corner in device pixels and scales only its size.
    const QRect logical = screen->geometry();
    const QSize size = (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize();
    return QRect(logical.topLeft() - m_origin, size).intersected(QRect(QPoint(), m_pictureSize));
}

bool FrozenDesktop::ShowWindows(QSize pictureSize, Layout layout, BeforePicture before,
                                QPoint origin) {
    m_pictureSize = pictureSize;
    m_layout = layout;
    m_origin = origin;
    m_exactlyPlaced.reset();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = PartOf(screen);
        if (part.isEmpty()) {
            continue;
        }
        CaptureOverlay* window = m_makeWindow(part, screen);
        m_windows.emplace_back(window, screen);
        if (before == BeforePicture::Clear) {
            window->ClearUntilPicture();
        } else {
            window->setUpdatesEnabled(false); // until the picture is in
        }
        if (!m_host.isNull() && m_host->isFullScreen() && m_host->screen() == screen) {
            window->setParent(m_host, Qt::Widget);
            window->setGeometry(m_host->rect());
            window->show();
            window->raise();
        } else {
            window->showFullScreen();
        }
    }
    if (m_windows.empty()) {
        return false;
    }
    CaptureOverlay* first = Windows().front();
    first->raise();
    first->activateWindow();
    first->setFocus();
    return true;
}

void FrozenDesktop::WhenPresented(std::function<void()> then) {
    std::vector<QWindow*> windows;
    for (CaptureOverlay* window : Windows()) {
        windows.push_back(window->windowHandle());
    }
    m_presented->Start(windows, std::move(then));
}

void FrozenDesktop::PutPictureIn(const QImage& picture) {
    m_picture = picture;
    const bool relaid = m_layout == Layout::Stretched && picture.size() != m_pictureSize;
    m_pictureSize = picture.size();
    for (const auto& [window, screen] : m_windows) {
        if (window.isNull()) {
            continue;
        }
        window->SetDesktop(m_picture, relaid ? PartOf(screen) : window->Part());
    }
}

void FrozenDesktop::Close() {
    StopWaiting();
    CloseWindows();
}

void FrozenDesktop::CloseWindows() {
    m_presented->Stop();
    // Forgotten as they close: each deletes itself later, and is no longer a whole window of ours
    // while it goes.
    const std::vector<CaptureOverlay*> windows = Windows();
    m_windows.clear();
    for (CaptureOverlay* window : windows) {
        window->close();
    }
    m_picture = QImage();
}

std::vector<CaptureOverlay*> FrozenDesktop::Windows() const {
    std::vector<CaptureOverlay*> shown;
    for (const auto& [window, screen] : m_windows) {
        if (!window.isNull()) {
            shown.push_back(window.data());
        }
    }
    return shown;
}

CaptureOverlay* FrozenDesktop::WindowOf(const QObject* watched) const {
    for (CaptureOverlay* window : Windows()) {
        // A child filling its host has the host's window and coordinates.
        if (watched == window || watched == window->window()->windowHandle()) {
            return window;
        }
    }
    return nullptr;
}

std::optional<QPoint> FrozenDesktop::PixelAt(QPointF global) const {
    for (CaptureOverlay* window : Windows()) {
        // The pixel under a pointer between pixels is the one it lies in, not the nearest.
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        if (area.contains(QPoint(qFloor(global.x()), qFloor(global.y())))) {
            return window->DesktopPixel(global - area.topLeft());
        }
    }
    return std::nullopt;
}

std::optional<QPoint> FrozenDesktop::PixelOf(const QObject* watched, const QMouseEvent& mouse) {
    const std::pair<quint64, int> stamp(mouse.timestamp(), static_cast<int>(mouse.type()));
    if (CaptureOverlay* window = WindowOf(watched)) {
        m_exactlyPlaced = stamp;
        return window->DesktopPixel(mouse.position());
    }
    if (m_exactlyPlaced == stamp) {
        return std::nullopt;
    }
    return PixelAt(mouse.globalPosition());
}

} // namespace korvell
