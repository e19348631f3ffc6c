/*
 * Applies one note value and one dot count to the chords of the chosen notes. Apply gathers the
 * notes staff by staff and hands each staff's list to Execute, which first dissolves beams for the
 * whole list and then takes each chord out of the sheet, changes it and draws it again.
 * ChangeChordDuration does the change in a fixed order: old sounds out, value, heads, flag and
 * stem, dots, new sounds in. Execute also records the touched measures and the earlier length of
 * each voice, from which MeasuresLeftShort is answered afterwards. Font glyphs are counted
 * references, so each one acquired ends up held by a symbol or released.
 */
#include "edit/notes/ModifyNoteDuration.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <utility>

namespace {

// The source name given to every failed check below.
constexpr const char* kModifyNoteDurationFile = "ZunaNote";
// The spacing every new dot is made with.
constexpr int32_t kDotSpacing = 50;
constexpr const char* kModifyNoteDurationDotGlyph = "Punto";
// A voice within this many whole notes of its meter fills its measure.
constexpr double kFullMeasureSlack = 1e-4;

// Takes the full 16 bits on purpose: ChangeChordDuration tests the value here before narrowing it
// to a byte, where 257 would otherwise turn into 1 and pass as a whole note.
bool IsValueCode(int16_t value) {
    switch (value) {
    case NoteValue::kDoubleWhole:
    case NoteValue::kWhole:
    case 2:
    case NoteValue::kQuarter:
    case NoteValue::kEighth:
    case 16:
    case 32:
    case 64:
    case 128:
        return true;
    default:
        return false;
    }
}

// Returns a copy of the links, so callers may unlink and delete what they find without disturbing
// the walk.
template <class Attribute, class Rel, class Owner> std::vector<Attribute*> AttributesOf(Owner* owner) {
    std::vector<Attribute*> found;
    for (auto* attribute : Children<Rel>(owner))
        if (auto* typed = dynamic_cast<Attribute*>(attribute)) found.push_back(typed);
    return found;
}

// Speaks for the whole chord through its first note alone. A chord without notes, or whose first
// note has no stem, fails the check.
Stem* FirstStemOf(Chords* chord) {
    GenericNote* first = Children<ChordNoteRel>(chord).Next();
    Stem* stem = first ? StemNoteRel::GetStem(first) : nullptr;
    Check(stem != nullptr, "stem", kModifyNoteDurationFile, __LINE__);
    return stem;
}

} // namespace

ModifyNoteDuration::ModifyNoteDuration(GraphicPort* port, WindowSheet* sheet, Document* document,
                                       int16_t value, int16_t dots)
    : _port(port), _sheet(sheet), _document(document), _value(value), _dots(dots) {}

// Every value from the quarter to the 128th shares one head; flags and stems tell them apart.
const char* ModifyNoteDuration::HeadNameOf(uint8_t value) {
    switch (value) {
    case NoteValue::kDoubleWhole:
        return "DoppioIntero";
    case NoteValue::kWhole:
        return "Intero";
    case 2:
        return "Meta";
    default:
        if (!IsValueCode(value)) AssertFailed("0", kModifyNoteDurationFile, __LINE__);
        return "Quarto";
    }
}

void ModifyNoteDuration::Apply(int16_t voice) {
    Selection staves = SelectAllDocStaves();
    for (ListElem* staffElement : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(staffElement)->GetCrd();
        // The notes are copied out of the selection before Execute runs, so the change works from
        // plain note pointers and not from display elements while the sheet is being altered.
        Selection selected = SelectNotes(_port, staff, voice);
        ClearRegionObjectCache();
        std::vector<GenericNote*> notes;
        for (ListElem* element : SelectionIterator(selected)) {
            GenericNote* note = static_cast<GenericNoteElement*>(element)->GetCrd()->note;
            Check(note != nullptr, "(GenericNote*)gn", kModifyNoteDurationFile, __LINE__);
            notes.push_back(note);
        }
        Execute(notes);
    }
    ClearRegionObjectCache();
}

void ModifyNoteDuration::Execute(const std::vector<GenericNote*>& notes) {
    SetCurrentNotePref(_document, _port);
    // Beams go for all notes before any chord changes. A chord is changed once, at its first
    // selected note, so beams on the stems of its other selected notes must be gone by then, and
    // RepickFlagAndStem gives a flag only to a stem without a beam.
    for (GenericNote* note : notes)
        DissolveStemBeams(note);
    std::vector<Chords*> changed;
    for (GenericNote* generic : notes) {
        auto* note = dynamic_cast<Note*>(generic);
        if (!note || note->IsGrace()) continue;
        Chords* chord = ChordNoteRel::GetChord(note);
        // A chord with several selected notes is changed once.
        if (!chord || std::find(changed.begin(), changed.end(), chord) != changed.end()) continue;
        changed.push_back(chord);
        Voice* voice = VoiceVoiceSymbolRel::par(chord);
        Measure* measure = MeasureOfVoice(voice);
        // What the voice held before its first chord changed.
        if (voice && !_totalsBefore.count(voice)) {
            // Only the total is wanted here, so the returned answer is ignored. It has to be read
            // before ChangeChordDuration, and a second chord of the same voice must not overwrite
            // it with a length already altered.
            double total = 0.0;
            VoiceExceedsMeter(voice, total);
            _totalsBefore[voice] = total;
        }
        if (measure &&
            std::find(_changedMeasures.begin(), _changedMeasures.end(), measure) == _changedMeasures.end())
            _changedMeasures.push_back(measure);
        ChordSymbol* chordSymbol = chord->GetChordSymbol();
        // Taken out while the chord still has its old look, then filed again after the change. A
        // chord without a chord symbol is changed all the same, with no sheet work here.
        if (_sheet && chordSymbol) _sheet->Remove(chordSymbol, true, true);
        ChangeChordDuration(chord);
        if (chordSymbol) RedrawChangedChord(_sheet, chordSymbol);
    }
}

// Compares each voice's recorded length with its present one. In a measure of one whole note, a
// full voice whose quarter became an eighth goes from 1.0 to 0.875 and is reported; a voice that
// held only 0.75 before is not. Two such voices of one measure report it once. The map is keyed by
// pointer, so the result follows no musical order.
std::vector<Measure*> ModifyNoteDuration::MeasuresLeftShort() const {
    std::vector<Measure*> measures;
    for (const auto& [voice, before] : _totalsBefore) {
        Measure* measure = MeasureOfVoice(voice);
        double now = 0.0;
        if (!measure || VoiceExceedsMeter(voice, now)) continue;
        const double meter = MeterLength(measure);
        if (before > meter - kFullMeasureSlack && now < meter - kFullMeasureSlack &&
            std::find(measures.begin(), measures.end(), measure) == measures.end())
            measures.push_back(measure);
    }
    return measures;
}

// The beams of the note's stem are collected before any goes: dissolving a
// beam splits a stem whose notes lie on several staves, which frees the stem,
// so the walk stops once the note has left it.
void ModifyNoteDuration::DissolveStemBeams(GenericNote* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    Check(stem != nullptr, "staff", kModifyNoteDurationFile, __LINE__);
    const std::vector<BeamMarker*> markers = AttributesOf<BeamMarker, BeamSymbolAttributeRel>(stem);
    for (BeamMarker* marker : markers) {
        DissolveBeam(_port, _sheet, _document, nullptr, marker, false);
        // Only the pointers are compared, because the old stem may no longer exist.
        if (StemNoteRel::GetStem(note) != stem) return;
    }
}

// Can be called without Execute; beams then stay, and the sheet is left to the caller except for
// old dots it still holds.
void ModifyNoteDuration::ChangeChordDuration(Chords* chord) {
    if (!IsValueCode(_value)) AssertFailed("0", kModifyNoteDurationFile, __LINE__);
    // The chord's ties stay: their notes keep their pitches and their order.
    // Their sounds are parted while the chord's events are made again, and
    // joined once the chord sounds for its new value.
    const std::vector<std::pair<Note*, Note*>> ties = ChordTies(chord);
    for (const auto& [first, last] : ties)
        PlaybackUpkeep::SplitTiedNoteEvents(first, last);
    // The old events go while the chord still has its old value and dots, and the new ones are
    // made only after both are replaced, since the length of the sound depends on them.
    PlaybackUpkeep::RemoveSymbolEvents(chord);
    const auto value = static_cast<uint8_t>(_value & 0xff);
    // The value is kept in two places, the chord symbol where there is one and the first note's
    // stem, and both must agree.
    if (ChordSymbol* chordSymbol = chord->GetChordSymbol()) chordSymbol->SetValueCode(value);
    FirstStemOf(chord)->SetOwnerValue(value);
    RepickNoteHeads(chord);
    RepickFlagAndStem(chord);
    ReplaceDots(chord);
    PlaybackUpkeep::InsertSymbolEvents(chord);
    // The events are new, so each note's pitch is set on them again before the ties are joined.
    for (GenericNote* generic : Children<ChordNoteRel>(chord))
        if (auto* note = dynamic_cast<Note*>(generic)) PlaybackUpkeep::UpdateNotePitch(_port, note);
    for (const auto& [first, last] : ties)
        PlaybackUpkeep::JoinTiedNoteEvents(first, last);
}

// The two notes of each tie on a note of the chord, the tie's first note first.
std::vector<std::pair<Note*, Note*>> ModifyNoteDuration::ChordTies(Chords* chord) {
    // A note tied on both sides yields two pairs, one with the note before and one with the note
    // after. Ties lacking an end, or with the same note at both, are left out.
    std::vector<std::pair<Note*, Note*>> ties;
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = dynamic_cast<Note*>(generic);
        if (!note) continue;
        for (MarkValue* mark : AttributesOf<MarkValue, GenericNoteAttributeRel>(note)) {
            TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
            Note* first = tie ? tie->FirstNote() : nullptr;
            Note* last = tie ? tie->LastNote() : nullptr;
            if (first && last && first != last) ties.emplace_back(first, last);
        }
    }
    return ties;
}

void ModifyNoteDuration::RepickNoteHeads(Chords* chord) {
    // This call's own reference keeps the glyph alive while old heads are released, even when old
    // and new are the same glyph. Three notes add three references, and the last release gives
    // back the one taken here.
    FontSymbol* head = AcquireFontSymbol(_port, _document, HeadNameOf(static_cast<uint8_t>(_value)));
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = dynamic_cast<Note*>(generic);
        if (!note) continue;
        if (FontSymbol* old = note->GetHead()) ReleaseFontSymbol(_document, old);
        head->AddRef();
        note->SetHead(head);
    }
    ReleaseFontSymbol(_document, head);
}

void ModifyNoteDuration::RepickFlagAndStem(Chords* chord) {
    Stem* stem = FirstStemOf(chord);
    const auto value = static_cast<uint8_t>(_value);
    // A value that takes no flag has an empty name, so the null glyph below means "no flag
    // wanted".
    const std::string name = Flag::GlyphName(value, stem->IsUp(), false);
    FontSymbol* glyph = name.empty() ? nullptr : AcquireFontSymbol(_port, _document, name.c_str());
    // A stem in a beam (a grace note's, or one this command left) keeps its beam instead of a flag.
    const bool beamed = !AttributesOf<BeamMarker, BeamSymbolAttributeRel>(stem).empty();
    const std::vector<Flag*> flags = AttributesOf<Flag, BeamSymbolAttributeRel>(stem);
    Flag* flag = flags.empty() ? nullptr : flags.front();
    // The acquired glyph has one owner at the end: an existing flag takes it over, a new flag is
    // made with it, or, on a beamed stem, it is released. Without a glyph an existing flag is
    // deleted.
    if (flag) {
        if (FontSymbol* old = flag->GetGlyph()) ReleaseFontSymbol(_document, old);
        if (glyph && !beamed) {
            flag->SetGlyph(glyph);
        } else {
            flag->SetGlyph(nullptr);
            BeamSymbolAttributeRel::Unlink(stem, flag);
            delete flag;
            if (glyph) ReleaseFontSymbol(_document, glyph);
        }
    } else if (glyph) {
        if (beamed)
            ReleaseFontSymbol(_document, glyph);
        else
            BeamSymbolAttributeRel::Link(stem, new Flag(glyph));
    }
    // Whole and double-whole chords always hide their stem; every other
    // value shows it, also a stem the user hid.
    const bool hidden = !NoteValue::HasStem(value);
    // The side comes from the stem as it stands; only its visibility follows the value.
    const uint8_t code = hidden ? (stem->IsUp() ? Stem::kUpHidden : Stem::kDownHidden)
                                : (stem->IsUp() ? Stem::kUp : Stem::kDown);
    stem->SetDirection(code, _port);
    // A stem that carries a flag keeps its length, or takes the one entry
    // gives it where that is longer: a quarter made an eighth would otherwise
    // hang its flag on its head.
    if (glyph && !beamed) stem->SetLength(stem->DefaultLength(stem->GetLength()));
}

void ModifyNoteDuration::ReplaceDots(Chords* chord) {
    // Old dots go even when new ones follow. Execute has already taken the chord out of the sheet,
    // so a dot is removed there only if the sheet still holds it.
    for (Dot* dot : AttributesOf<Dot, VoiceSymbolAttributeRel>(AsVoiceSymbol(chord))) {
        if (_sheet && _sheet->Contains(dot)) _sheet->Remove(dot, false, true);
        VoiceSymbolAttributeRel::Unlink(dot);
        if (FontSymbol* glyph = dot->GetGlyph()) ReleaseFontSymbol(_document, glyph);
        delete dot;
    }
    if (_dots == 0) return;
    // One Dot object carries the whole count: a double dotted chord gets a single Dot with 2, and
    // an undotted one gets none. It is not filed in the sheet here; Execute's redraw comes after.
    auto* dot =
        new Dot(kDotSpacing, _dots, 0, 0, AcquireFontSymbol(_port, _document, kModifyNoteDurationDotGlyph));
    VoiceSymbolAttributeRel::Link(AsVoiceSymbol(chord), dot);
}
