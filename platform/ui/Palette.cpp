#include "platform/ui/Palette.h"

#include "platform/ui/Application.h"
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/CommandRouter.h"

#include <QGridLayout>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {
// Window managers set captions in a bold face, often a size larger than the
// program's, beside the window's icon and up to three buttons, each about as
// wide as the caption is high; with the frame's edges and padding these take about seven
// caption heights.
constexpr int kTitleBarButtonRoom = 7;
constexpr double kCaptionFontGrowth = 1.2;

// The width a tool window's title bar needs for a caption.
int CaptionWidth(const QWidget& window, const QString& title) {
    QFont caption = window.font();
    caption.setBold(true);
    caption.setPointSizeF(caption.pointSizeF() * kCaptionFontGrowth);
    const QFontMetrics metrics(caption);
    return metrics.horizontalAdvance(title) + kTitleBarButtonRoom * metrics.height();
}
} // namespace

// A palette's title bar carries its caption and a close button only, so that
// the caption has the room.
Palette::Palette(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      _grid(new QGridLayout(this)) {
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(0);
    _grid->setSizeConstraint(QLayout::SetFixedSize);
    hide();
}

void Palette::SetButtons(const std::vector<int>& commands) {
    for (Entry& entry : _buttons)
        delete entry.button;
    _buttons.clear();
    for (int command : commands) {
        auto* button = new QToolButton(this);
        button->setText(QString::number(command));
        button->setAutoRaise(true);
        if (const auto picture = ButtonPictures::Find(command)) {
            button->setIcon(picture->icon);
            button->setText(picture->toolTip);
            button->setIconSize(picture->cell);
            button->setToolTip(picture->toolTip);
        }
        const int index = int(_buttons.size());
        connect(button, &QToolButton::clicked, this, [this, index] { Pressed(index); });
        _buttons.push_back({command, button, false});
    }
    LayOut();
}

QToolButton* Palette::Button(int index) const {
    return index >= 0 && index < ButtonCount() ? _buttons[size_t(index)].button : nullptr;
}

int Palette::CommandAt(int index) const {
    return index >= 0 && index < ButtonCount() ? _buttons[size_t(index)].command : 0;
}

void Palette::SetButtonImage(int index, const QImage& image) {
    if (QToolButton* button = Button(index)) button->setIcon(QIcon(QPixmap::fromImage(image)));
}

void Palette::SetWrap(int index, bool wrap) {
    if (index >= 0 && index < ButtonCount()) _buttons[size_t(index)].wrap = wrap;
}

bool Palette::IsWrapped(int index) const {
    return index >= 0 && index < ButtonCount() && _buttons[size_t(index)].wrap;
}

void Palette::LayOut() {
    for (const Entry& entry : _buttons)
        _grid->removeWidget(entry.button);
    int row = 0;
    int column = 0;
    for (const Entry& entry : _buttons) {
        _grid->addWidget(entry.button, row, column++, Qt::AlignCenter);
        if (entry.wrap) {
            ++row;
            column = 0;
        }
    }
}

void Palette::ShowFloating(const QString& title, QPoint topLeft) {
    setWindowTitle(title);
    // The title bar shows the caption beside its buttons: the columns that
    // hold buttons share out at least that width (the grid keeps columns of
    // earlier layouts, empty now).
    int columns = 1;
    for (int index = 0, column = 0; index < ButtonCount(); ++index) {
        columns = std::max(columns, ++column);
        if (IsWrapped(index)) column = 0;
    }
    const int columnWidth = (CaptionWidth(*this, title) + columns - 1) / columns;
    for (int column = 0; column < _grid->columnCount(); ++column)
        _grid->setColumnMinimumWidth(column, column < columns ? columnWidth : 0);
    move(topLeft);
}

void Palette::Pressed(int index) {
    const int command = CommandAt(index);
    OnButtonPressed(index);
    if (Application* app = Application::Instance()) app->ExecuteCommand(command);
}

void Palette::UpdateCommandUi(CommandRouter& router) {
    for (const Entry& entry : _buttons) {
        const CommandState state = router.Evaluate(entry.command);
        entry.button->setEnabled(state.enabled);
        if (state.checked) {
            entry.button->setCheckable(true);
            entry.button->setChecked(*state.checked);
        }
    }
}

} // namespace ui
