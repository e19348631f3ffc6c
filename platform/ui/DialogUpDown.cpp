#include "platform/ui/DialogUpDown.h"

#include "platform/ui/DialogControl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace ui {

namespace {
// The arrows stand as high as a text field, each half of it, and this wide.
constexpr int kDialogUpDownArrowWidth = 16;
} // namespace

DialogUpDown::DialogUpDown(QWidget* parent)
    : QWidget(parent), _up(new QToolButton(this)), _down(new QToolButton(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int height = QLineEdit().sizeHint().height();
    for (auto [button, arrow, delta] :
         {std::tuple{_up, Qt::UpArrow, 1}, std::tuple{_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kDialogUpDownArrowWidth, height / 2);
        column->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { Step(delta); });
    }
    setFixedSize(kDialogUpDownArrowWidth, 2 * (height / 2));
    setFocusPolicy(Qt::TabFocus);
}

void DialogUpDown::SetRange(int lower, int upper) {
    _lower = lower;
    _upper = upper;
    _position = std::clamp(_position, std::min(lower, upper), std::max(lower, upper));
}

void DialogUpDown::SetPos(int position) {
    _position = std::clamp(position, std::min(_lower, _upper), std::max(_lower, _upper));
}

void DialogUpDown::SetBuddy(QLineEdit* buddy) {
    if (_buddy) _buddy->removeEventFilter(this);
    _buddy = buddy;
    if (_buddy) _buddy->installEventFilter(this);
    // With a buddy the keys work in the field; the arrows take no focus of their own.
    setFocusPolicy(_buddy ? Qt::NoFocus : Qt::TabFocus);
}

void DialogUpDown::Step(int delta) {
    // The field's number is where the arrows start, as far as it lies in the range.
    if (_buddy) SetPos(DialogControl::LeadingInt(_buddy->text()));
    // A range given upside down runs the arrows the other way.
    SetPos(_position + (_lower <= _upper ? delta : -delta));
    if (_buddy) _buddy->setText(QString::number(_position));
    emit Moved();
}

void DialogUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        Step(event->key() == Qt::Key_Up ? 1 : -1);
    else
        QWidget::keyPressEvent(event);
}

bool DialogUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
