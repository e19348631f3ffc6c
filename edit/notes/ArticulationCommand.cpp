/*
 * Puts one articulation on the selected notes of every document staff, optionally only on those of
 * a given value, dot count and tuplet ratio. ApplyArticulations turns the kind into a glyph name,
 * collects the notes staff by staff and hands each to an installed hook, which does the actual
 * placing. The measures reached are remembered so that their marks can be given room at the end.
 * The hook is shared state of the file and has to be set beforehand, otherwise no note is touched.
 */
#include "edit/notes/ArticulationCommand.h"
#include "platform/HookSlots.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "edit/DrawnObjectCache.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/MarkRoom.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

#include <iterator>
#include <vector>

namespace {

// Indexed by kind minus kFirstKind, so the order must follow the kinds. The assertion below checks
// only the number of names, not their order.
constexpr const char* kArticulationCommandGlyphNames[] = {
    "_Accento_",
    "_DoppioAccento_",
    "_Portato_",
    "_Staccato_",
    "_ScampanatoSu_",
    "_ScampanatoGiu_",
    "_ScampanatoPiccoloSu_",
    "_ScampanatoPiccoloGiu_",
    "_AccentoPortato_",
    "_PortatoAccentato_",
    "_AccentoStaccato_",
    "_StaccatoAccentato_",
    "_PortatoStaccato_",
    "_StaccatoPortato_",
};
static_assert(std::size(kArticulationCommandGlyphNames) ==
              ArticulationChoice::kLastKind - ArticulationChoice::kFirstKind + 1);

// Indexed by choice minus one: choice 3 gives 2 and choice 6 gives 16.
constexpr uint8_t kValueOfChoice[] = {
    NoteValue::kDoubleWhole, NoteValue::kWhole, 2, NoteValue::kQuarter, NoteValue::kEighth, 16, 32, 64, 128};
constexpr int32_t kNoTuplet = 1;

NoteArticulationHook gArticulate = nullptr;
// Exists for its initialization, which registers a probe for the slot. The probe reads the pointer
// when it is called, so a hook set later is still seen.
[[maybe_unused]] const bool kSlotInArticulationCommand =
    HookSlots::Register("note articulation", [] { return gArticulate != nullptr; });

// Goes through all attributes of the note's chord and keeps the last one of the wanted type in
// relation order; null when the note or chord is missing or has none.
template <class Attribute> Attribute* LastOfChord(GenericNote* note) {
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    Attribute* last = nullptr;
    if (chord)
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(chord)))
            if (auto* typed = dynamic_cast<Attribute*>(attribute)) last = typed;
    return last;
}

} // namespace

// Null for a kind outside the range, which ApplyArticulations takes as nothing to place.
const char* ArticulationGlyphName(int16_t kind) {
    if (kind < ArticulationChoice::kFirstKind || kind > ArticulationChoice::kLastKind) return nullptr;
    return kArticulationCommandGlyphNames[kind - ArticulationChoice::kFirstKind];
}

uint8_t ValueCodeOfChoice(int32_t choice) {
    if (choice >= 1 && choice <= static_cast<int32_t>(std::size(kValueOfChoice)))
        return kValueOfChoice[choice - 1];
    // A choice outside the table is taken as a value code itself, cut to eight bits.
    return static_cast<uint8_t>(choice);
}

Dot* LastDotOfChord(GenericNote* note) {
    return LastOfChord<Dot>(note);
}

Irregular* LastTupletOfChord(GenericNote* note) {
    MarkIrreg* mark = LastOfChord<MarkIrreg>(note);
    return mark ? MarkIrregIrregRel::GetIrregular(mark) : nullptr;
}

// Compares the note's chord with the wanted value, dots and tuplet; all three must agree, and a
// note without a chord symbol never matches.
bool NoteMatchesFilter(GenericNote* note, int32_t valueChoice, int16_t dots, int32_t numerator,
                       int32_t denominator) {
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
    if (!chordSymbol || chordSymbol->GetValue() != ValueCodeOfChoice(valueChoice)) return false;
    Dot* dot = LastDotOfChord(note);
    // A chord without a dot object matches a count of zero or less; otherwise the last dot's own
    // count has to be equal.
    const bool dotsMatch = dot ? dot->GetCount() == dots : dots <= 0;
    Irregular* tuplet = LastTupletOfChord(note);
    // Outside a tuplet, both numbers must be at most 1. Inside one they are compared as they
    // stand, without reducing: a 6 to 4 tuplet does not match 3 and 2.
    if (!tuplet) return numerator <= kNoTuplet && denominator <= kNoTuplet && dotsMatch;
    return tuplet->GetNumerator() == numerator && tuplet->GetDenominator() == denominator && dotsMatch;
}

void SetNoteArticulationHook(NoteArticulationHook hook) {
    gArticulate = hook;
}

bool HasNoteArticulationHook() {
    return gArticulate != nullptr;
}

void ApplyArticulations(GraphicPort* port, WindowSheet* sheet, uint16_t voice, int16_t kind, int16_t mode,
                        int32_t valueChoice, int16_t dots, int32_t numerator, int32_t denominator) {
    const char* glyph = ArticulationGlyphName(kind);
    std::vector<Measure*> measures;
    if (glyph && gArticulate) {
        Selection staves = SelectAllDocStaves();
        for (ListElem* staffElement : SelectionIterator(staves)) {
            const DocStaffCrd& staff = *static_cast<DocStaffElement*>(staffElement)->GetCrd();
            Selection selected = SelectNotes(port, staff, static_cast<int16_t>(voice));
            std::vector<Note*> notes;
            for (ListElem* element : SelectionIterator(selected)) {
                // Selected elements that are not of type Note are passed over. With kAllSelected
                // the filter is not consulted, so its four values have no effect.
                auto* note = dynamic_cast<Note*>(static_cast<GenericNoteElement*>(element)->GetCrd()->note);
                if (note && (mode == ArticulationChoice::kAllSelected ||
                             NoteMatchesFilter(note, valueChoice, dots, numerator, denominator)))
                    notes.push_back(note);
            }
            // The hook runs only after the staff's selection has been walked to its end. A measure
            // is listed once for each of its notes, so the list can hold repeats.
            for (Note* note : notes) {
                gArticulate(port, sheet, note, glyph);
                Chords* chord = ChordNoteRel::GetChord(note);
                ChordSymbol* symbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
                if (Measure* measure = symbol ? MeasureMeasureSymbolRel::GetMeasure(symbol) : nullptr)
                    measures.push_back(measure);
            }
        }
    }
    // This and the step after it run even when the kind is unknown or no hook is set; the list of
    // measures is then empty.
    ClearRegionObjectCache();
    // An articulation that comes to stand on a mark pushes it away from its staff.
    MarkRoom::ClearMarksOf(port, measures);
}
