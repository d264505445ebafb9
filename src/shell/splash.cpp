#include "shell/splash.h"
#include "ui_splash.h"

#include "platform/window_placement.h"
#include "shell/artwork_pictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QIconEngine>
#include <QPalette>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace korvell {

namespace {

// An icon with no pictures at all. An empty QIcon does not serve: a window without an icon of its
// own shows the application's, and the desktop would give the splash the program icon.
class NoPicturesIconEngine final : public QIconEngine {
public:
    void paint(QPainter*, const QRect&, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize&, QIcon::Mode, QIcon::State) override { return {}; }
    QPixmap scaledPixmap(const QSize&, QIcon::Mode, QIcon::State, qreal) override { return {}; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new NoPicturesIconEngine; }
};

} // namespace

Splash::Splash(std::function<void()> showMain)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      ui(std::make_unique<Ui::Splash>()), m_showMain(std::move(showMain)) {
    ui->setupUi(this);
    CentreOnFirstShow(this);
    const QImage picture = ArtworkImage(QStringLiteral(":/artwork/splash.jpg"));
    if (!picture.isNull()) {
        ui->Image1->setPixmap(QPixmap::fromImage(picture));
    }
    setWindowTitle(QString());
    setWindowIcon(QIcon(new NoPicturesIconEngine)); // the splash carries no icon
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(kShownMs);
    // A coarse timer may fire up to a twentieth of its interval early, which would cut the
    // splash short.
    m_timer1->setTimerType(Qt::PreciseTimer);
    connect(m_timer1, &QTimer::timeout, this, &Splash::Timer1Tick);
    m_sinceCreated.start();
    m_timer1->start();
}

Splash::~Splash() = default;

void Splash::SetShowMain(std::function<void()> showMain) {
    m_showMain = std::move(showMain);
    if (m_ticked && m_showMain) {
        m_showMain();
    }
}

void Splash::ShowNow() {
    // The first widget shown wakes the desktop's accessibility bridge, which waits for the
    // session bus. Shown with its window, the picture would keep the window off the screen for
    // that wait; so the window goes first, painting the same picture as its own background (no
    // blank frame on the screen), and the picture follows.
    QPalette background = palette();
    background.setBrush(QPalette::Window, ui->Image1->pixmap());
    setPalette(background);
    ui->Image1->hide();
    show();
    const QDeadlineTimer deadline(250);
    while (windowHandle() != nullptr && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    ui->Image1->show();
    QCoreApplication::processEvents(); // the paint the exposure asked for
}

void Splash::Timer1Tick() {
    // Even a precise timer is no promise: the splash never ends before its time.
    const qint64 left = kShownMs - m_sinceCreated.elapsed();
    if (left > 0) {
        m_timer1->start(static_cast<int>(left));
        return;
    }
    Timer1Timer();
}

void Splash::Timer1Timer() {
    if (!m_timer1->isActive()) {
        return; // the timer fires once
    }
    m_timer1->stop();
    m_ticked = true;
    hide();
    if (m_showMain) {
        m_showMain();
    }
    // Loaded but never shown again: its window and the window's picture go back to the desktop.
    destroy();
}

} // namespace korvell
