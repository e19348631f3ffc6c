#pragma once

#include <QSpinBox>

// A numeric cell of the mixer: a number typed past the end of the cell's
// range becomes that end at once (200 in a volume cell reads 127), where a
// plain spin box would refuse the keystroke and keep the number typed so far
// (20). Within the range it behaves as a spin box.
class MixerNumberCell : public QSpinBox {
public:
    MixerNumberCell(QWidget* parent, int low, int high);

protected:
    QValidator::State validate(QString& text, int& position) const override;
};
