#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <vector>

class QTimer;

namespace korvell {

// Runs a step once the desktop shows some windows as they now are: each window is ready (mapped,
// and in whatever state the caller waits for, which the window system confirms in its own time)
// and the desktop has presented frames of it drawn since. A compositor tells when it has
// presented a frame; where nothing tells within a short while (a display that is off), the step
// runs anyway.
class PresentedWait : public QObject {
    Q_OBJECT
public:
    using Ready = std::function<bool(const QWindow&)>;

    // How long the desktop may take before the step runs anyway.
    static constexpr std::chrono::milliseconds kDeadline{1000};

    explicit PresentedWait(QObject* parent = nullptr);

    // Waits for `windows` (replacing a wait already running); `ready` null: exposed is ready.
    void Start(const std::vector<QWindow*>& windows, std::function<void()> then, Ready ready = {});
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waited {
        QPointer<QWindow> window;
        int framesLeft;
        bool counting = false;
    };
    void Check(Waited& waited);
    void Finish();

    std::vector<Waited> m_windows;
    Ready m_ready;
    std::function<void()> m_then;
    QTimer* m_deadline = nullptr;
};

} // namespace korvell
