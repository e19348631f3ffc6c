#pragma once

#include "dialogs/commands/DTempoBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Indication de mesure": the dialog as a window of the
// program, read by the time-signature command through its getters.
class TempoBattuta : public DialogWindow, public DTempoBattuta {
public:
    explicit TempoBattuta(Document* document, QWidget* parent = nullptr) : DTempoBattuta(document, parent) {}

    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
    // The meter of the pressed picture button.
    int16_t GetNumerator() const { return _numerator; }
    int16_t GetDenominator() const { return _denominator; }
    // 6 .. 16, the pressed picture button.
    int16_t GetKind() const { return _kind; }
    // The typed numerator (the sum of its terms) and its terms, 0 without a sum.
    int16_t GetIrregularTotal() const { return _irregularNumerator; }
    int16_t GetFirstAddend() const { return _firstTerm; }
    int16_t GetSecondAddend() const { return _secondTerm; }
    // The typed denominator when it is greater than 1, otherwise 2.
    int16_t GetIrregularDenominator() const { return IrregularDenominator(); }
    // 1 regular (a picture button), 2 irregular (typed).
    int16_t GetForm() const { return _form == kFormRegular ? 1 : 2; }
};
