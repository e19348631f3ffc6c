#pragma once

#include "platform/ui/CommandUiClient.h"

#include <QToolBar>

#include <vector>

namespace ui {

// A tool bar of command buttons (0 in the layout is a separator). A position
// can be replaced by a control (a combo box, a button of its own); the command
// buttons follow their update rules on every idle pass and send their command
// along the command route when pressed.
class ToolBar : public QToolBar, public CommandUiClient {
    Q_OBJECT
public:
    explicit ToolBar(const QString& title, QWidget* parent = nullptr);

    void SetButtons(const std::vector<int>& commands);
    int ButtonCount() const { return int(_items.size()); }
    // The action at a position (a separator's too), or null.
    QAction* ItemAt(int index) const;
    QAction* ActionFor(int command) const;
    void SetButtonImage(int index, const QImage& image);
    // Puts a control in place of the item at a position; the bar owns it.
    void ReplaceWithControl(int index, QWidget* control);

    void UpdateCommandUi(CommandRouter& router) override;

private:
    std::vector<QAction*> _items;
};

} // namespace ui
