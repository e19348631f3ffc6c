#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionTabsDialog.h"
#include "dialogs/options/SavedValueFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Document;

// "Configuration des tuplets": how the tuplet indications of the whole
// document are drawn, from its "IrregPref" record: the line and the number
// or ratio (tab "A", ten choices), the end of the bracket and the font of
// the number (tab "B"), and the two offsets of the indication (tab "C",
// fields with "Rétablir" and "Enregistrer": "Enregistrer" writes the record
// at once and OK every value the fields show, inside the edit step the
// command holds open). A line and number
// pair or a bracket end that no button shows checks none and is kept.
class DOpzioniGruppiIrregolari : public OptionTabsDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 285;
    static constexpr int kPlainHook = 1007;
    static constexpr int kLastNoteHook = 1008;
    static constexpr int16_t kHookPlain = 19;
    static constexpr int16_t kHookLastNote = 20;
    static constexpr int16_t kNoChoice = 0;

    struct Appearance {
        int button;
        const char* label;
        int16_t code;
        uint8_t lineKind;
        uint8_t ratio;
    };
    static constexpr int kAppearances = 10;
    static const std::array<Appearance, kAppearances>& Appearances();
    enum Offset { kVerticalOffset, kHorizontalOffset, kOffsets };
    static const SavedValue& OffsetRow(Offset offset);

    explicit DOpzioniGruppiIrregolari(Document* document, QWidget* parent = nullptr);
    ~DOpzioniGruppiIrregolari() override;

    void OnOK() override;

protected:
    int16_t _appearance = kNoChoice;
    int16_t _hook = kNoChoice;
    std::array<int32_t, kOffsets> _offsets{};
    std::unique_ptr<FontChoiceGroup> _font;

    // The record's font, and what the lists showed for it: a list the user
    // leaves as it was shown keeps the record's face, style or size, also
    // one the lists cannot show (a face not installed, an odd size).
    struct FontChoice {
        std::string face;
        int16_t style = 0;
        int16_t size = 0;
    };
    FontChoice _stored;
    FontChoice _shown;
    FontChoice ChosenFont() const;

private:
    std::unique_ptr<SavedValueFields> _fields;
};
