/*
 * Builds a bar from a list of command numbers and keeps the resulting actions in _items, one for
 * each position. The command number stored as an action's data ties it to its command: lookup and
 * state updates go by it, and items without data, such as separators, are passed over.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/Application.h"
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/CommandRouter.h"

#include <QPixmap>

namespace ui {

ToolBar::ToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

void ToolBar::SetButtons(const std::vector<int>& commands) {
    clear();
    _items.clear();
    for (int command : commands) {
        if (command == 0) {
            // Separators take a slot too, so a layout of 5, 0, 7 puts command 7 at index 2.
            _items.push_back(addSeparator());
            continue;
        }
        QAction* action = addAction(QString::number(command));
        action->setData(command);
        if (const auto picture = ButtonPictures::Find(command)) {
            action->setIcon(picture->icon);
            action->setText(picture->toolTip);
            action->setToolTip(picture->toolTip);
            // The icon size belongs to the whole bar, so the last picture found decides it.
            setIconSize(picture->cell);
        }
        connect(action, &QAction::triggered, this, [command] {
            if (Application* app = Application::Instance()) app->ExecuteCommand(command);
        });
        _items.push_back(action);
    }
}

QAction* ToolBar::ItemAt(int index) const {
    return index >= 0 && index < int(_items.size()) ? _items[size_t(index)] : nullptr;
}

QAction* ToolBar::ActionFor(int command) const {
    for (QAction* action : _items)
        if (action->data().isValid() && action->data().toInt() == command) return action;
    return nullptr;
}

void ToolBar::SetButtonImage(int index, const QImage& image) {
    if (QAction* action = ItemAt(index)) action->setIcon(QIcon(QPixmap::fromImage(image)));
}

void ToolBar::ReplaceWithControl(int index, QWidget* control) {
    QAction* old = ItemAt(index);
    if (!old) return;
    // Inserting before the old action and then removing that one leaves the control at the same
    // position. The new action carries no command data, so state updates skip it.
    QAction* replacement = insertWidget(old, control);
    removeAction(old);
    old->deleteLater();
    _items[size_t(index)] = replacement;
}

void ToolBar::UpdateCommandUi(CommandRouter& router) {
    for (QAction* action : _items) {
        if (!action->data().isValid()) continue;
        const CommandState state = router.Evaluate(action->data().toInt());
        action->setEnabled(state.enabled);
        // An empty checked state leaves the button's checkable and checked settings as they were.
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(*state.checked);
        }
    }
}

} // namespace ui
