#pragma once

#include "ui/capture/capture_overlay.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

namespace korvell {

// What a capture through the desktop portal keeps while it runs: where it stands, the
// container's image to put back when it is cancelled, the frozen desktop's overlays, and the
// object the portal's pending requests hang on (deleting it drops their answers).
class PortalCapture : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        Idle,
        Waiting, // the window is hidden; the portal has not answered yet
        Showing, // the frozen desktop is shown; the capture steps copy from it
    };

    explicit PortalCapture(QObject* parent = nullptr) : QObject(parent) {}
    // The overlays are windows of their own: they go with the capture.
    ~PortalCapture() override {
        for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
            delete overlay.data();
        }
    }

    Phase phase = Phase::Idle;
    QImage containerBefore;

    // A fresh owner for requests, dropping any earlier one and its requests.
    QObject* NewRequestOwner() {
        delete m_requests.data();
        m_requests = new QObject(this);
        return m_requests.data();
    }

    void AddOverlay(CaptureOverlay* overlay) { m_overlays.emplace_back(overlay); }
    const std::vector<QPointer<CaptureOverlay>>& Overlays() const { return m_overlays; }

    // Back to idle: overlays closed, pending requests dropped.
    void Reset() {
        for (const QPointer<CaptureOverlay>& overlay : m_overlays) {
            if (!overlay.isNull()) {
                overlay->close(); // deletes itself
            }
        }
        m_overlays.clear();
        delete m_requests.data();
        phase = Phase::Idle;
        containerBefore = QImage();
    }

private:
    QPointer<QObject> m_requests;
    std::vector<QPointer<CaptureOverlay>> m_overlays;
};

} // namespace korvell
