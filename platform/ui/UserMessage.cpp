/*
 * Turns a message request into an answer, either from an installed responder or from a modal Qt
 * message box. Show is the common path: it settles the caption, asks the responder first, and
 * otherwise maps buttons and icon to Qt's values, runs the box and maps the pressed button back.
 * ShowString only finds the text and then goes through Show.
 */
#include "platform/ui/UserMessage.h"

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {
UserMessage::Responder& CurrentResponder() {
    // An empty function tests as false, which is how Show knows that the user is to be asked.
    static UserMessage::Responder responder;
    return responder;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box still gets a button to close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

MessageResult ResultOf(int button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Retry:
        return MessageResult::Retry;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        // Closed without a button: Cancel where there is one, else the only answer.
        if (buttons == MessageButtons::Ok) return MessageResult::Ok;
        if (buttons == MessageButtons::YesNo) return MessageResult::No;
        return MessageResult::Cancel;
    }
}
} // namespace

MessageResult UserMessage::Show(const QString& text, MessageButtons buttons, MessageIcon icon,
                                const QString& caption, QWidget* parent) {
    // The caption is settled before the responder is asked, so a responder sees the same caption
    // the user would.
    const Request request{text, caption.isEmpty() ? StringTable::Load(StringTable::kMessageCaption) : caption,
                          buttons, icon};
    // Returning here means no widget is created and the modal state is not entered.
    if (CurrentResponder()) return CurrentResponder()(request);

    if (!parent && Application::Instance()) parent = Application::Instance()->GetMainFrame();
    QMessageBox box(IconOf(icon), request.caption, request.text, ButtonsOf(buttons), parent);
    // exec runs its own event loop until the box closes; the two calls around it must stay paired.
    Application::EnterModal();
    const int button = box.exec();
    Application::LeaveModal();
    return ResultOf(button, buttons);
}

MessageResult UserMessage::ShowString(int stringId, MessageButtons buttons, MessageIcon icon) {
    QString text = StringTable::Load(stringId);
    // A missing entry is a fault of the resources: say which one rather than show nothing.
    if (text.isEmpty()) text = QStringLiteral("#%1").arg(stringId);
    return Show(text, buttons, icon);
}

void UserMessage::Beep() {
    QApplication::beep();
}

void UserMessage::SetResponder(Responder responder) {
    CurrentResponder() = std::move(responder);
}

} // namespace ui
