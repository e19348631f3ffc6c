#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionDialog.h"
#include "model/structure/preferences/TimeMeasurePref.h"

#include <array>
#include <cstdint>

class Document;

// "Configuration des indications métronomiques": where metronome marks stand
// (above the first staff, above each staff, hidden), their distance from the
// staff and horizontal position (0 to 5000 each), the fonts of their note and
// of their digits, and the note value new marks show: the time signature's,
// or a chosen value with dots and a tuplet ratio (1 to 99 each), on four
// tabs. Read from the document's "TimeMeasurePref" when built, every value as
// stored: a placement without a button (35) ticks none, a number outside its
// field's bounds is shown as it is, and what the user leaves alone is written
// back unchanged. A pressed note-value or dot button released again chooses
// none; the buttons are disabled while the reference follows the time
// signature.
class DOpzioniTempoMetronomo : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 228;
    static constexpr int kPageA = 0;
    static constexpr int kPageB = 1;
    static constexpr int kPageC = 2;
    static constexpr int kPageD = 3;
    // Page A.
    static constexpr int kAboveFirst = 1019;
    static constexpr int kAboveEach = 1021;
    static constexpr int kHidden = 1022;
    static constexpr int kPlacementAboveFirst = TimeMeasurePref::kMetronomeAboveFirst;
    static constexpr int kPlacementUnnamed = TimeMeasurePref::kMetronomeUnnamed;
    static constexpr int kPlacementAboveEach = TimeMeasurePref::kMetronomeAboveEach;
    static constexpr int kPlacementHidden = TimeMeasurePref::kMetronomeHidden;
    // Page B.
    static constexpr int kDistanceField = 1013;
    static constexpr int kHorizontalField = 1014;
    static constexpr int kDistanceReset = 1007;
    static constexpr int kDistanceSave = 1008;
    static constexpr int kHorizontalReset = 1009;
    static constexpr int kHorizontalSave = 1010;
    static constexpr int32_t kDefaultPosition = 300;
    static constexpr int32_t kMaxPosition = 5000;
    // Page C.
    static constexpr int kNoteFontList = 1031;
    static constexpr int kNoteStyleList = 1032;
    static constexpr int kNoteSizeList = 1033;
    static constexpr int kDigitFontList = 1034;
    static constexpr int kDigitStyleList = 1035;
    static constexpr int kDigitSizeList = 1036;
    // Page D.
    static constexpr int kFromMeter = 1019;
    static constexpr int kCustom = 1020;
    static constexpr int16_t kReferenceFromMeter = 38;
    static constexpr int16_t kReferenceCustom = 39;
    // The buttons of the note values 1 (breve) to 8 (sixty-fourth), and of one to four dots.
    static constexpr std::array<int, 8> kNoteButtons = {1007, 1008, 1009, 1010, 1011, 1012, 1015, 1016};
    static constexpr std::array<int, 4> kDotButtons = {1017, 1018, 1021, 1022};
    static constexpr int16_t kFirstDotCode = TimeMeasurePref::kFirstDotButton;
    static constexpr int kNumeratorField = 1013;
    static constexpr int kDenominatorField = 1014;
    static constexpr int32_t kMaxTuplet = 99;

    explicit DOpzioniTempoMetronomo(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;

    FontChoiceGroup _noteFont;
    FontChoiceGroup _digitFont;
    int _placement = kPlacementAboveFirst;
    int32_t _distance = kDefaultPosition;
    int32_t _horizontal = kDefaultPosition;
    // 38 follows the time signature; 39, or any other stored value, is the custom choice.
    int16_t _reference = kReferenceFromMeter;
    int16_t _noteValue = 1;
    // The note value the record held: kept when the user chose no other.
    int16_t _storedNoteValue = 1;
    // The dot button pressed: 106 to 109, 0 for none.
    int16_t _dotCode = kFirstDotCode;
    // The dots the record held, a count or a button's code: kept when the
    // user chose no other button.
    int16_t _storedDots = kFirstDotCode;
    int32_t _tupletNumerator = 1;
    int32_t _tupletDenominator = 1;

private:
    OptionPage& BuildPages();
    // The pressed look of the twelve buttons, and their enabling by the reference.
    void RefreshButtons();
};
