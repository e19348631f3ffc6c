#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Petites notes - Appogiatures": the kind of grace note to insert, the
// neighbour that lends it its duration, and the two percentages that time a
// grace note and the note it shortens, from the document's "GracePref"
// record. A percentage outside 1..100 is brought back at once with a beep (an
// emptied field reads 1); a kind or side that no button shows checks none
// and goes back unchanged unless a button is clicked.
class DAcciaccature : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 310;
    static constexpr int kSmallNotes = 1019;
    static constexpr int kAppoggiaturas = 1020;
    static constexpr int kPrevious = 1021;
    static constexpr int kNext = 1022;
    static constexpr int kGracePercentField = 1013;
    static constexpr int kCutPercentField = 1014;
    static constexpr int kGracePercentSpin = 1024;
    static constexpr int kCutPercentSpin = 1025;

    static constexpr int16_t kKindSmallNotes = 20;
    static constexpr int16_t kKindAppoggiaturas = 21;
    static constexpr int16_t kBorrowPrevious = 18;
    static constexpr int16_t kBorrowNext = 19;
    static constexpr int kPercentLowest = 1;
    static constexpr int kPercentHighest = 100;

    explicit DAcciaccature(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int32_t _kind = kKindSmallNotes;
    int32_t _borrowFrom = kBorrowNext;
    int32_t _gracePercent = 80;
    int32_t _cutPercent = 50;
};
