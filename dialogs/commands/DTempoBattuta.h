#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Indication de mesure": a new meter for a run of measures, either one of
// eleven picture buttons (common time, cut time and nine figured meters) or an
// irregular meter typed as a numerator, which may be a sum of two terms
// ("3+2"), over a denominator. Pressing a picture chooses the regular form,
// typing in or entering the irregular fields the irregular one. Each opening
// starts from common time, the regular form and "6" over "4", over the
// selected measures or, with none selected, from the first measure up to the
// next change of meter. OK with an
// irregular meter that the score cannot hold (a denominator that is no power
// of two) beeps and leaves the dialog open on the denominator.
class DTempoBattuta : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 174;
    static constexpr int kIrregularNumeratorField = 1015;
    static constexpr int kIrregularDenominatorField = 1016;
    static constexpr int kRegular = 1019;
    static constexpr int kIrregular = 1020;
    static constexpr int kMeters = 11;
    // The picture buttons, in the order of their kinds 6 .. 16.
    static constexpr int kMeterButtons[kMeters] = {1007, 1008, 1009, 1010, 1011, 1012,
                                                   1040, 1041, 1042, 1043, 1044};
    static constexpr int16_t kFirstKind = 6;
    static constexpr int16_t kFormRegular = 17;
    static constexpr int16_t kFormIrregular = 18;
    // The typed meter's bounds: a numerator (or sum) of 1 .. 99, a denominator
    // of 1 .. 128 (1 counts as 2). Both are number fields: an empty or
    // unreadable one is refused when confirmed, with a beep and its bounds.
    static constexpr int kMaxNumerator = 99;
    static constexpr int kMinDenominator = 1;
    static constexpr int kMaxDenominator = 128;

    explicit DTempoBattuta(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    // The typed denominator, 2 when it is below 2.
    int16_t IrregularDenominator() const { return _irregularDenominator > 1 ? _irregularDenominator : 2; }

    MeasureRangeFields _range;
    int16_t _kind = kFirstKind;
    int16_t _numerator = 4;
    int16_t _denominator = 4;
    int16_t _irregularNumerator = 6;
    int16_t _firstTerm = 0;
    int16_t _secondTerm = 0;
    int16_t _irregularDenominator = 4;
    int16_t _form = kFormRegular;

private:
    void PressMeter(int index);
    void ChooseForm(int16_t form);
    void OnNumeratorChanged();
    void OnDenominatorChanged();
};
