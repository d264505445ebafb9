/*
 * A frameless, stay-on-top window, deleted when closed, that tells the user the program waits for
 * the desktop. Its Cancel button emits Cancelled, which the capture treats as a cancel.
 */
#include "ui/capture/capture_wait_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvell {

CaptureWaitNotice::CaptureWaitNotice()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("CaptureWaitNotice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korvell Color Picker"));
    auto* text = new QLabel(QStringLiteral("Waiting for the desktop to share the screen...\n"
                                           "Press Esc to cancel."),
                            this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CaptureWaitCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &CaptureWaitNotice::Cancelled);
    // Focus starts on the button, so the keyboard reaches it as soon as the window is active.
    cancel->setFocus();
}

} // namespace korvell
