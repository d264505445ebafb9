#include "ui/main_window/form1.h"
#include "ui/stand_alone.h"
#include "ui_form1.h"

#include "platform/message_boxes.h"
#include "platform/screen_source.h"
#include "ui/capture/capture_geometry.h"
#include "ui/capture/capture_session.h"
#include "ui/capture/window_blank.h"
#include "ui/widgets/chameleon_button.h"
#include "ui/widgets/picture_surface.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace korvell {

namespace {

const char* const kCannotReadScreen =
    "The screen cannot be read on this desktop, so no color can be taken from it.\n"
    "Load a picture file instead.";

} // namespace

void Form1::ConnectCapture() {
    m_capture = new CaptureSession(
        CaptureParts{.window = *this,
                     .container = *ui->p1,
                     .screen = ScreenService(),
                     .zoom = [this] { return m_zoomValue; },
                     .clock = m_services.animationClock,
                     .compositorRunning = m_services.compositorRunning,
                     .windowDuringSnapshot = WindowDuringSnapshotOn(m_services.desktop)},
        this);
    m_capture->setObjectName(QStringLiteral("CaptureSession"));

    // A click sets the zoom for the next capture step and redraws nothing.
    for (QRadioButton* option : {ui->Option1, ui->Option2, ui->Option3, ui->Option4, ui->Option5,
                                 ui->Option6, ui->Option7, ui->Option8, ui->Option11}) {
        const auto value = ZoomValueOfOption(option->objectName().toStdString());
        if (!value) {
            continue;
        }
        connect(option, &QRadioButton::clicked, this,
                [this, zoom = *value] { SetZoomValue(zoom); });
    }

    connect(ui->cmdScreen, &ChameleonButton::MouseDown, this, &Form1::OnScreenMouseDown);
    connect(ui->cmdScreen, &ChameleonButton::MouseUp, m_capture, &CaptureSession::ButtonReleased);
    connect(m_capture, &CaptureSession::Ended, this, [this] {
        ui->cmdScreen->setDown(false);
        ui->cmdScreen->unsetCursor();
    });
    connect(m_capture, &CaptureSession::ColourPicked, this, [this](QColor colour) {
        ApplyPickedColor(ComposeColor(colour.red(), colour.green(), colour.blue()));
        DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value());
    });
    connect(m_capture, &CaptureSession::ScreenUnreadable, this,
            [this] { MessageService().Warn(this, QString::fromUtf8(kCannotReadScreen)); });
    connect(m_capture->GrabTimer(), &QTimer::timeout, this,
            [this] { ui->cmdScreen->setCursor(Qt::CrossCursor); });

    connect(ui->p1, &PictureSurface::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPointF position) {
                if (button == Qt::LeftButton) {
                    PickFromContainer(position);
                }
            });
    connect(ui->p1, &PictureSurface::MouseMove, this,
            [this](Qt::MouseButtons buttons, QPointF position) {
                if (buttons == Qt::MouseButtons(Qt::LeftButton)) {
                    PickFromContainer(position);
                }
            });
    connect(ui->p1, &PictureSurface::MouseUp, this, [this] { m_holdGradient = false; });
}

CoolAnimate* Form1::CoolAnimate1() const {
    return m_capture->Fade();
}

QTimer* Form1::TmrGrab() const {
    return m_capture->GrabTimer();
}

ScreenSource& Form1::ScreenService() const {
    return *m_services.screenSource;
}

MessageBoxes& Form1::MessageService() const {
    return *m_services.messageBoxes;
}

// Start of a capture: the window fades out (input waits meanwhile), then the ticks begin.
void Form1::OnScreenMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) {
        return;
    }
    if (!m_capture->Begin()) {
        // A black copy would look like a capture; say plainly that there is none.
        ui->cmdScreen->setDown(false);
        MessageService().Warn(this, QString::fromUtf8(kCannotReadScreen));
    }
}

void Form1::CaptureStep() {
    m_capture->Step();
}

// End of a capture, whatever the button: the timer stops, the window comes back as it was, the
// pointer shape is the default.
void Form1::EndCapture() {
    m_capture->End();
}

// A pick on the container: each step runs even when the one before failed.
void Form1::PickFromContainer(QPointF position) {
    m_holdGradient = true;
    StandAlone([&] {
        ColorFromPoint(ui->p1, static_cast<float>(position.x()), static_cast<float>(position.y()));
    });
    StandAlone([&] {
        DrawGradient(ui->PicGrad, ui->hsbred->value(), ui->hsbgreen->value(), ui->hsbblue->value());
    });
}

} // namespace korvell
