#include "platform/qt/qt_message_boxes.h"

#include "platform/window_placement.h"

#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>

namespace korvell {

namespace {

// A message box over its owner's window while that is on the screen; without a visible owner
// (none given, or the main window still hidden while it loads) in the middle of the screen.
// Qt itself would put it over the hidden owner's never-shown place, or without an owner above
// and left of the middle by a guessed frame.
class PlacedMessageBox : public QMessageBox {
public:
    PlacedMessageBox(Icon icon, const QString& caption, const QString& text,
                     StandardButtons buttons, QWidget* owner)
        : QMessageBox(icon, caption, text, buttons, owner), m_owner(owner) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its text, then places it
        if (event->spontaneous() || m_placed) {
            return;
        }
        m_placed = true;
        if (m_owner.isNull() || !m_owner->window()->isVisible()) {
            CentreOnScreen(this);
        }
    }

private:
    QPointer<QWidget> m_owner;
    bool m_placed = false;
};

} // namespace

MessageAnswer QtMessageBoxes::Show(const MessageRequest& request) {
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (request.icon) {
    case MessageIcon::Exclamation:
        icon = QMessageBox::Warning;
        break;
    case MessageIcon::Stop:
        icon = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        icon = QMessageBox::Question;
        break;
    }
    const bool yesNo = request.buttons == MessageButtons::YesNo;
    PlacedMessageBox box(icon, QString::fromUtf8(MessageCaption), request.text,
                         yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                         request.owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    if (yesNo) {
        box.setDefaultButton(QMessageBox::Yes);
    }
    const int result = box.exec();
    if (!yesNo) {
        return MessageAnswer::Ok;
    }
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace korvell
