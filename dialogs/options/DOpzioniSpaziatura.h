#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionDialog.h"

#include <cstdint>

class Document;

// "Configuration des espacements": the font of the instrument names and their
// distance from the staff, and the horizontal spaces of the measures' layout,
// on three tabs: from the time signature to the first note (page units: the
// last gap of the measure's header) and from the last note to the bar line
// (thousandths of the measure's usable width, 0 to 500, so that the notes
// keep at least half of it), and the gaps between bar line, clef, key
// signature and time signature (page units, 0 to 2000, like the name gap and
// the gap to the first note). Read from the document's "PagePref" when built
// and shown as stored: a field the user leaves alone keeps its value, within
// the bounds or not.
class DOpzioniSpaziatura : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 237;
    static constexpr int kPageNames = 0;
    static constexpr int kPageNotes = 1;
    static constexpr int kPageHeader = 2;
    static constexpr int kFontList = 1031;
    static constexpr int kStyleList = 1032;
    static constexpr int kSizeList = 1033;
    // The fields of each page, with their reset and save buttons.
    static constexpr int kFirstField = 1013;
    static constexpr int kSecondField = 1014;
    static constexpr int kThirdField = 1015;
    static constexpr int kFirstReset = 1007;
    static constexpr int kFirstSave = 1008;
    static constexpr int kSecondReset = 1009;
    static constexpr int kSecondSave = 1010;
    static constexpr int kThirdReset = 1011;
    static constexpr int kThirdSave = 1012;

    static constexpr int32_t kMaxGap = 2000;
    static constexpr int32_t kMaxNoteSpace = 500;

    static constexpr int32_t kDefaultNameGap = 50;
    static constexpr int32_t kDefaultStartToNote = 200;
    static constexpr int32_t kDefaultNoteToBar = 0;
    static constexpr int32_t kDefaultHeaderGap = 100;

    explicit DOpzioniSpaziatura(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;

    FontChoiceGroup _font;
    int32_t _nameGap = kDefaultNameGap;
    int32_t _startToNote = kDefaultStartToNote;
    int32_t _noteToBar = kDefaultNoteToBar;
    int32_t _barToClef = kDefaultHeaderGap;
    int32_t _clefToKey = kDefaultHeaderGap;
    int32_t _keyToTime = kDefaultHeaderGap;

private:
    OptionPage& BuildPages();
};
