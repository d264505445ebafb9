#pragma once

#include <QString>
#include <QWidget>

namespace korvell {

// The caption of every message box of the program.
inline constexpr const char* MessageCaption = "Korvell Color Picker";

enum class MessageIcon { Exclamation, Stop, Question };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::Ok;
};

// Modal message boxes captioned MessageCaption, a desktop service: the program's shows
// QMessageBox (QtMessageBoxes, src/backends/platform/qt); tests record the requests and answer
// from a script.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer Show(const MessageRequest& request) = 0;

    // Exclamation icon, OK button.
    void Warn(QWidget* owner, const QString& text) {
        Show({owner, text, MessageIcon::Exclamation, MessageButtons::Ok});
    }
    // Stop icon, OK button.
    void Stop(QWidget* owner, const QString& text) {
        Show({owner, text, MessageIcon::Stop, MessageButtons::Ok});
    }
    // Question icon, Yes and No buttons; true for Yes.
    bool Ask(QWidget* owner, const QString& text) {
        return Show({owner, text, MessageIcon::Question, MessageButtons::YesNo}) ==
               MessageAnswer::Yes;
    }
};

} // namespace korvell
