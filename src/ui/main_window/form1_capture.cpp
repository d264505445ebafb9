#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "platform/screen_source.h"
#include "shell/cool_animate.h"
#include "shell/message_boxes.h"
#include "ui/main_window/capture_geometry.h"
#include "ui/main_window/capture_pointer_grab.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"

#include <QRadioButton>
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
    connect(ui->cmdScreen, &ChameleonButton::MouseUp, this, [this] { EndCapture(); });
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
    m_pointerGrab->Start();
    CoolAnimate1->AnimateClose();
    TmrGrab->start();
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
