#pragma once

#include "platform/message_boxes.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace korvell {

// Records every message box instead of showing it. Questions take the next scripted answer,
// or `defaultAnswer` when none is left; OK boxes answer Ok.
class RecordingMessageBoxes : public MessageBoxes {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        shown.push_back(request);
        if (request.buttons == MessageButtons::Ok) {
            return MessageAnswer::Ok;
        }
        if (answers.empty()) {
            return defaultAnswer;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList Texts() const {
        QStringList texts;
        for (const MessageRequest& request : shown) {
            texts << request.text;
        }
        return texts;
    }

    std::vector<MessageRequest> shown;
    std::deque<MessageAnswer> answers;
    MessageAnswer defaultAnswer = MessageAnswer::No;
};

} // namespace korvell
