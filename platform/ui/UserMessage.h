#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Question, Warning, Error };
// The answer of a message box, numbered as the dialogs' end codes.
enum class MessageResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// Message boxes: a text, a caption (by default the application title, string
// 57344), buttons and an icon, run modally. A responder can answer instead of
// the user (tests, scripted runs); it sees every request.
class UserMessage {
public:
    struct Request {
        QString text;
        QString caption;
        MessageButtons buttons;
        MessageIcon icon;
    };
    using Responder = std::function<MessageResult(const Request&)>;

    static MessageResult Show(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                              MessageIcon icon = MessageIcon::None, const QString& caption = QString(),
                              QWidget* parent = nullptr);
    // The text of a string-table entry.
    static MessageResult ShowString(int stringId, MessageButtons buttons = MessageButtons::Ok,
                                    MessageIcon icon = MessageIcon::None);
    static void Beep();

    // Installs a responder; an empty one gives the boxes back to the user.
    static void SetResponder(Responder responder);
};

} // namespace ui
