#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

namespace Ui {
class Splash;
}

namespace korvell {

// The splash window: the splash picture alone, without frame or caption, centred, kept out of the
// taskbar. Its timer runs from creation; the first tick hides the splash, shows the main window
// (through `showMain`) and stops the timer for good. The splash then stays loaded but hidden.
// Clicks and keys on it do nothing. It is never on the screen for less than its five seconds.
class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShownMs = 5000;

    explicit Splash(std::function<void()> showMain = {});
    ~Splash() override;

    // What shows the main window at the first tick, for a splash made before the main window.
    // Given after the tick, it runs at once.
    void SetShowMain(std::function<void()> showMain);

    // Shows the splash and waits until the desktop has it on the screen, painted (at most a
    // quarter of a second), so that it is seen while the rest of the program loads.
    void ShowNow();

    // What the first tick of Timer1 does; tests call it instead of waiting five seconds.
    void Timer1Timer();

    // Runs from creation; its first tick ends the splash.
    QTimer* Timer1() const { return m_timer1; }

private:
    // A tick of Timer1: the first tick unless the timer came early, when the rest is waited out.
    void Timer1Tick();

    // The generated form (splash.ui), private to the window: the picture Image1.
    const std::unique_ptr<Ui::Splash> ui;
    QTimer* m_timer1 = nullptr;
    std::function<void()> m_showMain;
    QElapsedTimer m_sinceCreated;
    bool m_ticked = false;
};

} // namespace korvell
