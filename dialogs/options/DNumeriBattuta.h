#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionDialog.h"

#include <cstdint>

class Document;
class MeasurePreferences;

// "Numéros de mesure": how the measures of the document are numbered and how
// the numbers look, on four tabs: which measures show a number (every n
// measures, each system, none), the font and frame of the numbers, from which
// measure numbers show and which number the first measure bears, and the
// numbers' distance from the staff and horizontal position. Read from the
// document's "MeasurePreferences" when built. Numbers are bounded: n 1 to 999,
// the first number 0 to 9999, the measure numbers show from within the
// document's measures as numbered from that first number, distance and
// position 0 to 5000; clicking into the n field chooses "un numéro à chaque".
class DNumeriBattuta : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 200;
    // Page A.
    static constexpr int kEveryN = 1019;
    static constexpr int kEverySystem = 1020;
    static constexpr int kHidden = 1021;
    static constexpr int kFrequencyField = 1013;
    // Page B.
    static constexpr int kFontList = 1031;
    static constexpr int kStyleList = 1033;
    static constexpr int kSizeList = 1034;
    static constexpr int kBoxed = 1020;
    static constexpr int kCircled = 1021;
    static constexpr int kNoFrame = 1022;
    // Page C.
    static constexpr int kFromMeasure = 1020;
    static constexpr int kFromFirst = 1021;
    static constexpr int kStartField = 1013;
    static constexpr int kFirstNumberField = 1014;
    // Page D.
    static constexpr int kDistanceField = 1013;
    static constexpr int kOffsetField = 1014;
    static constexpr int kDistanceReset = 1007;
    static constexpr int kDistanceSave = 1008;
    static constexpr int kOffsetReset = 1009;
    static constexpr int kOffsetSave = 1010;

    static constexpr int kPageA = 0;
    static constexpr int kPageB = 1;
    static constexpr int kPageC = 2;
    static constexpr int kPageD = 3;

    // Frames and start choices of the record.
    static constexpr int kFrameNone = 1;
    static constexpr int kFrameCircle = 2;
    static constexpr int kFrameBox = 3;
    static constexpr int16_t kStartFromMeasure = 35;
    static constexpr int16_t kStartFromFirst = 36;
    static constexpr int32_t kDefaultDistance = 300;
    static constexpr int32_t kDefaultOffset = 0;

    explicit DNumeriBattuta(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;
    QString CheckTogether() override;
    // Makes the four pages; the page of the font group.
    OptionPage& BuildPages();

    MeasurePreferences* _record = nullptr;
    FontChoiceGroup _font;
    int _frame = kFrameNone;
    int _mode = 4;
    int32_t _frequency = 1;
    int32_t _distance = kDefaultDistance;
    int32_t _offset = kDefaultOffset;
    int16_t _startChoice = kStartFromMeasure;
    int32_t _startMeasure = 2;
    int32_t _firstNumber = 1;
    // The measures of the document, counted when the dialog is built.
    int32_t _measureCount = 1;
};
