/*
 * Shows a modal message box for a MessageRequest and maps the button that closed it to a
 * MessageAnswer.
 */
#include "shell/message_boxes.h"

#include <QMessageBox>

namespace korvell {

MessageAnswer QtMessageBoxes::Show(const MessageRequest& request) {
    // Warning stays the icon for any MessageIcon value the switch does not list.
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
    QMessageBox box(icon, QString::fromUtf8(MessageCaption), request.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, request.owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Plain text, so markup in request.text shows literally.
    box.setTextFormat(Qt::PlainText);
    if (yesNo)
        box.setDefaultButton(QMessageBox::Yes);
    const int result = box.exec();
    if (!yesNo)
        return MessageAnswer::Ok;
    // Any result other than Yes, including closing the box without a button, counts as No.
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace korvell
