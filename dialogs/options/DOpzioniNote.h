#pragma once

#include "dialogs/options/OptionTabsDialog.h"
#include "dialogs/options/SavedValueFields.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class Document;

// "Configuration Notes-Barres-Accidents": the engraving sizes of notes,
// stems, beams, dots and accidentals of the document's "NotePref" and
// "StangPref" records on three tab pages, "Notes", "Barres" and "Accidents",
// and the head shape given to the notes of the current page. Each size has a
// field with "Rétablir" and "Enregistrer" (SavedValueFields): "Enregistrer"
// writes the record at once, OK every value the fields show. The dialog opens with no head shape
// chosen, so that OK keeps the heads the notes have; a shape button chooses
// one and shows itself pressed, the custom one also running the note-head
// command given by the caller.
class DOpzioniNote : public OptionTabsDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 280;
    static constexpr int kNotesPage = 281;
    static constexpr int kBeamsPage = 282;
    static constexpr int kAccidentalsPage = 283;
    static constexpr int kShapeBox = 2001;
    // The six shape buttons, shapes 1 to 6.
    static constexpr std::array<int, 6> kShapeButtons = {1011, 1012, 1015, 1016, 1017, 1018};
    static constexpr int16_t kNoShape = 0;

    // The eight values, in this order.
    enum Value {
        kHeadSize,
        kStemHeight,
        kBeamThickness,
        kBeamSpacing,
        kBeamNoteDistance,
        kAccidentalNoteGap,
        kDotNoteGap,
        kAccidentalGap,
        kValues
    };
    // The page of a value (0 Notes, 1 Barres, 2 Accidents) and its row.
    static const SavedValue& Row(Value value);
    static int PageOf(Value value);

    DOpzioniNote(Document* document, QWidget* parent = nullptr);
    ~DOpzioniNote() override;

    void OnOK() override;

    // Run by the custom shape button after it is chosen: the note-head command.
    void SetCustomHeadCommand(std::function<void()> command) { _customHead = std::move(command); }

    int32_t GetValue(Value value) const { return _values[size_t(value)]; }

protected:
    void ChooseShape(int16_t shape);

    Document* _document;
    std::array<int32_t, kValues> _values{};
    int16_t _headShape = kNoShape;

private:
    std::array<std::unique_ptr<SavedValueFields>, 3> _fields;
    std::function<void()> _customHead;
};
