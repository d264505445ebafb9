#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "platform/portal/portal_screen_source.h"
#include "platform/screen_source.h"
#include "shell/cool_animate.h"
#include "shell/message_boxes.h"
#include "ui/capture/capture_overlay.h"
#include "ui/capture/portal_capture.h"
#include "ui/main_window/capture_geometry.h"
#include "ui/main_window/capture_pointer_grab.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace korvell {

namespace {

const char* const kCannotReadScreen =
    "The screen cannot be read on this desktop, so no colour can be taken from it.\n"
    "Load a picture file instead.";

} // namespace

void Form1::ConnectCapture() {
    CoolAnimate1 = new CoolAnimate(this);
    CoolAnimate1->setObjectName(QStringLiteral("CoolAnimate1"));
    CoolAnimate1->SetCloseWindowEffect(1);
    CoolAnimate1->SetEffectDelay(QStringLiteral("500"));

    m_pointerGrab = new CapturePointerGrab(this);
    m_portalCapture = new PortalCapture(this);
    ZoomValue = kStartZoomValue;

    // A click sets the zoom for the next capture step and redraws nothing.
    for (QRadioButton* option : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->Option5,
                                 ui->Option6, ui->Option7, ui->Option8, ui->Option11}) {
        const auto value = ZoomValueOfOption(option->objectName().toStdString());
        if (!value) {
            continue;
        }
        connect(option, &QRadioButton::clicked, this, [this, zoom = *value] { ZoomValue = zoom; });
    }

    connect(ui->cmdScreen, &ChameleonButton::MouseDown, this, &Form1::OnScreenMouseDown);
    connect(ui->cmdScreen, &ChameleonButton::MouseUp, this, [this] {
        // Through the portal the release on the frozen desktop ends the capture: this release
        // came before it was shown (the portal's own prompt may have taken the pointer).
        if (m_portalCapture->phase == PortalCapture::Phase::Idle) {
            EndCapture();
        }
    });
    connect(m_pointerGrab, &CapturePointerGrab::Released, this, [this] { EndCapture(); });
    connect(TmrGrab, &QTimer::timeout, this, &Form1::CaptureStep);

    connect(ui->p1, &PictureSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF position) {
                if (button == Qt::LeftButton)
                    PickFromContainer(position);
            });
    connect(ui->p1, &PictureSurface::MouseMove, this,
            [this](Qt::MouseButtons buttons, QPointF position) {
                if (buttons == Qt::MouseButtons(Qt::LeftButton))
                    PickFromContainer(position);
            });
    connect(ui->p1, &PictureSurface::MouseUp, this, [this] { HoldGradient = false; });
}

ScreenSource& Form1::ScreenService() const {
    return *m_services.screenSource;
}

MessageBoxes& Form1::MessageService() const {
    return *m_services.messageBoxes;
}

// Start of a capture: the window fades out (input waits meanwhile), then the ticks begin. The
// pointer is taken before the window hides, or X would drop the press's grab with the window
// and the release would never come.
void Form1::OnScreenMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    if (!ScreenService().CanReadScreen()) {
        // A black copy would look like a capture; say plainly that there is none.
        ui->cmdScreen->setDown(false);
        MessageService().Warn(this, QString::fromUtf8(kCannotReadScreen));
        return;
    }
    if (auto* portal = dynamic_cast<PortalScreenSource*>(&ScreenService())) {
        StartPortalCapture(*portal);
        return;
    }
    m_pointerGrab->Start();
    CoolAnimate1->AnimateClose();
    TmrGrab->start();
}

// The window fades out as for any capture, then the portal is asked for the whole desktop. The
// ticks start only once its picture is shown.
void Form1::StartPortalCapture(PortalScreenSource& portal) {
    if (m_portalCapture->phase != PortalCapture::Phase::Idle) {
        return;
    }
    ui->cmdScreen->setDown(false);
    m_portalCapture->phase = PortalCapture::Phase::Waiting;
    m_portalCapture->containerBefore = ui->p1->Image();
    CoolAnimate1->AnimateClose();
    portal.TakeScreenshot(m_portalCapture->NewRequestOwner(),
                          [this, &portal](PortalScreenSource::Outcome outcome, const QImage& shot) {
                              switch (outcome) {
                              case PortalScreenSource::Outcome::Done:
                                  ShowFrozenDesktop(portal, shot);
                                  return;
                              case PortalScreenSource::Outcome::Refused:
                              case PortalScreenSource::Outcome::Unavailable:
                                  PickThroughPortal(portal);
                                  return;
                              case PortalScreenSource::Outcome::NoAnswer:
                                  break;
                              }
                              EndCapture();
                          });
}

// The frozen desktop over every display; the pointer and the buttons over it drive the capture
// steps as the real ones do on a desktop whose screen can be read.
void Form1::ShowFrozenDesktop(PortalScreenSource& portal, const QImage& desktop) {
    portal.Freeze(desktop);
    m_portalCapture->phase = PortalCapture::Phase::Showing;
    const QPoint cursor = QCursor::pos();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect part = CaptureOverlay::PartOfScreen(desktop.size(), screen);
        if (part.isEmpty()) {
            continue;
        }
        auto* overlay = new CaptureOverlay(portal.FrozenImage(), part, screen);
        m_portalCapture->AddOverlay(overlay);
        connect(overlay, &CaptureOverlay::PointerMoved, this,
                [&portal](QPoint pixel, Qt::MouseButtons buttons) {
                    portal.SetPointer(pixel);
                    portal.SetButtons(buttons);
                });
        connect(overlay, &CaptureOverlay::Pressed, this,
                [&portal](Qt::MouseButton button, QPoint pixel) {
                    portal.SetPointer(pixel);
                    portal.SetButtons(portal.ButtonState() | button);
                });
        // The release, or where the hold was lost to the portal's prompt the next click.
        connect(overlay, &CaptureOverlay::Released, this,
                [this, &portal](Qt::MouseButton, QPoint pixel) {
                    portal.SetPointer(pixel);
                    EndCapture();
                });
        connect(overlay, &CaptureOverlay::Cancelled, this, [this] {
            ui->p1->MutableImage() = m_portalCapture->containerBefore;
            ui->p1->ImageChanged();
            EndCapture();
        });
        if (screen->geometry().contains(cursor)) {
            portal.SetPointer(overlay->DesktopPixel(cursor - screen->geometry().topLeft()));
        }
        overlay->showFullScreen();
    }
    if (m_portalCapture->Overlays().empty()) {
        // Nothing to show it on: nothing could end the capture either.
        EndCapture();
        return;
    }
    QWidget* first = m_portalCapture->Overlays().front().data();
    first->activateWindow();
    first->setFocus();
    TmrGrab->start();
}

// No screenshot: the portal's own colour picker, where it has one, sets the colour; the
// container keeps its image.
void Form1::PickThroughPortal(PortalScreenSource& portal) {
    portal.PickColour(m_portalCapture->NewRequestOwner(),
                      [this](PortalScreenSource::Outcome outcome, QColor colour) {
                          EndCapture();
                          if (outcome == PortalScreenSource::Outcome::Done) {
                              ApplyPickedColor(
                                  ComposeColor(colour.red(), colour.green(), colour.blue()));
                              DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(),
                                           ui->hsbblue->value());
                          } else if (outcome == PortalScreenSource::Outcome::Unavailable) {
                              MessageService().Warn(this, QString::fromUtf8(kCannotReadScreen));
                          }
                      });
}

void Form1::CaptureStep() {
    ScreenSource& screen = ScreenService();
    if (m_pointerGrab->IsActive() && screen.ButtonState() == Qt::NoButton) {
        // Every button is up but no release reached us (another program held the pointer):
        // end the capture as its release would have.
        EndCapture();
        return;
    }
    ui->cmdScreen->setCursor(Qt::CrossCursor);
    const QPoint pointer = screen.PointerPosition();
    if (screen.IsWidgetAt(*ui->p1, pointer))
        return;
    ui->p1->Clear();
    const QSize area = ui->p1->InnerSize();
    const auto source =
        CaptureSourceRect(ZoomValue, pointer.x(), pointer.y(), area.width(), area.height());
    if (source && screen.StretchCopy(QRect(source->x, source->y, source->width, source->height),
                                     ui->p1->MutableImage())) {
        ui->p1->ImageChanged();
    }
}

// End of a capture, whatever the button, and also for a release on the button when no capture
// ran: the timer stops, the window comes back as it was, the pointer shape is the default.
void Form1::EndCapture() {
    TmrGrab->stop();
    m_pointerGrab->Stop();
    if (m_portalCapture->phase != PortalCapture::Phase::Idle) {
        m_portalCapture->Reset();
        if (auto* portal = dynamic_cast<PortalScreenSource*>(&ScreenService())) {
            portal->Thaw();
        }
    }
    ui->cmdScreen->setDown(false);
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
    ui->cmdScreen->unsetCursor();
}

// A pick on the container: each step runs even when the one before failed.
void Form1::PickFromContainer(QPointF position) {
    StandAlone([&] { HoldGradient = true; });
    StandAlone([&] {
        ColorFromPoint(ui->p1, static_cast<float>(position.x()), static_cast<float>(position.y()));
    });
    StandAlone([&] {
        DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value());
    });
}

} // namespace korvell
