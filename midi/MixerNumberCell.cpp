#include "midi/MixerNumberCell.h"

MixerNumberCell::MixerNumberCell(QWidget* parent, int low, int high) : QSpinBox(parent) {
    setRange(low, high);
    setAlignment(Qt::AlignRight);
    // A value counts once typing is done (Enter, leaving the cell) or at each arrow step.
    setKeyboardTracking(false);
}

QValidator::State MixerNumberCell::validate(QString& text, int& position) const {
    bool number = false;
    const int typed = text.trimmed().toInt(&number);
    // Only the ends away from zero are reached by typing more digits: a number
    // below a positive minimum may still be the start of one in range.
    const bool above = number && typed > maximum();
    const bool below = number && minimum() < 0 && typed < minimum();
    if (!above && !below) return QSpinBox::validate(text, position);
    text = QString::number(above ? maximum() : minimum());
    position = int(text.size());
    return QValidator::Acceptable;
}
