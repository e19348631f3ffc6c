#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Tuplets": the two numbers of a tuplet's ratio, n in the time of m (3 and 2
// for a triplet), each in a digits-only field with its arrows. Both open at
// the document's last ratio (its tuplet preferences). As the user types, a
// number of 100 or more becomes 99 and an emptied field or 0 becomes 1, each
// with a beep, so no number outside 1 .. 99 leaves the dialog.
class DGruppiIrregolari : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 269;
    static constexpr int kFirstField = 1013;
    static constexpr int kSecondField = 1014;
    static constexpr int kFirstSpin = 1024;
    static constexpr int kSecondSpin = 1025;
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 99;
    // The arrows run one further, to meet the field's correction.
    static constexpr int kSpinHighest = 100;

    explicit DGruppiIrregolari(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int32_t _first = 3;
    int32_t _second = 2;
};
