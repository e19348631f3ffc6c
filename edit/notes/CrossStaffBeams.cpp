/*
 * Toggles stems and beams that reach across staves. CrossStaffBeams collects the voice symbols of
 * the selected measures and first tries to unbeam them; if that changes nothing, chords of equal
 * voice number, start and length are joined onto one stem and each voice number is beamed,
 * otherwise the stems that still span staves are split. A joined chord keeps its own voice and
 * notes and shares only the stem, the chord symbol and the tuplets, which is what lets a later
 * split part them again. Objects are taken off the sheet before they change and put back
 * afterwards, and the region's object cache is cleared last because stems and symbols may have
 * been deleted.
 */
#include "edit/notes/CrossStaffBeams.h"

#include "display/CrdElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "edit/BeamSelections.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/notes/BeamInsertion.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kCrossStaffBeamsFile = "CrossBeamInsertion";
// Times and lengths of matching, in hundred-thousandths of a whole note.
constexpr double kMatchUnits = 100000.0;
// The middle line of a staff, in steps.
constexpr int kCrossStaffBeamsMiddleStep = 5;
// The shortest value that merges: the half note.
constexpr uint8_t kShortestUnmerged = NoteValue::kHalf;
// Voice numbers that cross-staff beams are made for.
constexpr uint16_t kFirstBeamedVoice = 1;
// CrossBeamByVoice counts up to this number, so chords of a higher voice can still be merged or
// split but get no beam there.
constexpr uint16_t kLastBeamedVoice = 8;
// Put in front of the flag name when the stem carries a grace chord.
constexpr const char* kCrossStaffBeamsGracePrefix = "Grace";

// The loop returns on its first pass, so this is the first child in relation order, or null for a
// chord without notes.
Note* FirstNoteOfInCrossStaffBeams(Chords* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        return static_cast<Note*>(note);
    return nullptr;
}

// Null for a null chord and also when the chord hangs on a beam symbol that is not a stem, so
// callers test one result for both.
Stem* StemOf(Chords* chord) {
    return chord ? dynamic_cast<Stem*>(BeamSymbolOf(chord)) : nullptr;
}

bool IsGraceInCrossStaffBeams(VoiceSymbol* symbol) {
    return dynamic_cast<GraceChord*>(symbol) != nullptr;
}

// Whole numbers let starts and lengths be compared with ==: a triplet eighth, 1/12 of a whole
// note, becomes 8333 however its double was computed.
int32_t UnitsInCrossStaffBeams(double wholes) {
    return static_cast<int32_t>(std::lround(wholes * kMatchUnits));
}

int32_t LengthOf(Chords* chord) {
    return UnitsInCrossStaffBeams(SymbolDuration(chord));
}

// The sum of the symbols before the chord in its voice; grace chords count
// only for a grace chord.
int32_t StartOfInCrossStaffBeams(VoiceSymbol* chord) {
    // A symbol outside any voice starts at 0.
    Voice* voice = VoiceVoiceSymbolRel::par(chord);
    double start = 0.0;
    const bool grace = IsGraceInCrossStaffBeams(chord);
    if (voice)
        for (VoiceSymbol* other : Children<VoiceVoiceSymbolRel>(voice)) {
            if (other == chord) break;
            if (!grace && IsGraceInCrossStaffBeams(other)) continue;
            start += SymbolDuration(other);
        }
    // Rounding happens once, on the finished sum. Three triplet eighths give 0.25 and so 25000,
    // equal to a quarter on the other staff; adding three rounded 8333s would give 24999 and the
    // chords would not match.
    return UnitsInCrossStaffBeams(start);
}

// A symbol under nested tuplets has several marks. They are returned as a copy, so callers may
// relink marks while they walk the list.
std::vector<MarkIrreg*> TupletMarksOf(VoiceSymbol* symbol) {
    std::vector<MarkIrreg*> marks;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) marks.push_back(mark);
    return marks;
}

// Copied for the same reason: the merge and the split unlink marks from the very tuplet they are
// walking.
std::vector<MarkIrreg*> MarksOf(Irregular* tuplet) {
    std::vector<MarkIrreg*> marks;
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
        marks.push_back(mark);
    return marks;
}

// Numerator and denominator must both be equal; 6:4 does not stand in for 3:2. With several
// matches the first mark's tuplet wins.
Irregular* TupletOfRatio(VoiceSymbol* symbol, int16_t n, int16_t m) {
    for (MarkIrreg* mark : TupletMarksOf(symbol))
        if (Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark))
            if (tuplet->GetNumerator() == n && tuplet->GetDenominator() == m) return tuplet;
    return nullptr;
}

// Every one-voice tuplet of the lower chord has a tuplet of the same ratio on
// the upper one, so that the tuplets can be joined.
bool TupletRatiosMatch(Chords* upper, Chords* lower) {
    for (MarkIrreg* mark : TupletMarksOf(lower)) {
        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
        // A tuplet that already spans voices was joined earlier and needs no partner; MergeTuplets
        // skips it by the same test, and the two tests have to stay alike.
        if (!tuplet || tuplet->SpansVoices()) continue;
        if (!TupletOfRatio(upper, tuplet->GetNumerator(), tuplet->GetDenominator())) return false;
    }
    return true;
}

// Compares value codes, not durations: a code below the half note's is refused, and the double
// whole note is refused by name whatever its code is.
bool Mergeable(uint8_t code) {
    return code >= kShortestUnmerged && code != NoteValue::kDoubleWhole;
}

// A stem without a chord symbol gives 0, which the callers then read like any other value code.
uint8_t ValueOfStem(Stem* stem) {
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
    return chordSymbol ? chordSymbol->GetValue() : 0;
}

// The number counts only when the edit range is not set to all voices.
bool WantedVoice(Voice* voice, int16_t number) {
    return EditRange::AllVoices() || voice->GetNumber() == static_cast<uint16_t>(number);
}

// Rests and other symbols are left out; the chords keep their order in the voice.
std::vector<Chords*> ChordsOf(Voice* voice) {
    std::vector<Chords*> chords;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
    return chords;
}

// Chords are looked up here by pointer. Merging deletes stems and chord symbols but no voice
// symbols, so the set stays valid through all merges of a run.
std::set<VoiceSymbol*> SymbolsOfInCrossStaffBeams(Selection& selection) {
    std::set<VoiceSymbol*> symbols;
    for (const VoiceSymbolCrd* crd : VoiceSymbolCrds(selection))
        symbols.insert(crd->GetVoiceSymbol());
    return symbols;
}

// Links the mark into the tuplet after every mark whose symbol starts no
// later in its voice, so that the marks stay in time order.
void InsertByStart(Irregular* tuplet, MarkIrreg* mark) {
    // With marks at 0, 12500 and 25000, a new mark at 12500 lands behind the existing one of that
    // start, so the upper chord's mark stays ahead of the lower's. If no mark starts early enough,
    // the anchor stays null. The mark must be unlinked from its old tuplet first.
    const int32_t start = StartOfInCrossStaffBeams(mark->GetVoiceSymbol());
    MarkIrreg* after = nullptr;
    for (MarkIrreg* each : MarksOf(tuplet))
        if (StartOfInCrossStaffBeams(each->GetVoiceSymbol()) <= start) after = each;
    MarkIrregIrregRel::InsertAfter(tuplet, mark, after);
}

// Does nothing without a sheet or when the object is not on it, so callers need not know whether
// the object is currently drawn.
void EraseFromSheet(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object && sheet->Contains(object)) sheet->Remove(object, true, true);
}

// Unlike the erasing helper, this does not look whether the object is already on the sheet;
// callers erase it first.
void DrawInSheet(WindowSheet* sheet, DrawPatch* object) {
    if (sheet && object) sheet->Insert(sheet->GetPage(), object, true);
}

// Tries the chord against the chords of its voice number in the staves from
// `from` down, stopping after the first staff in which a merge succeeds.
void MergeWithLowerStaves(GraphicPort* port, WindowSheet* sheet, Chords* upper,
                          const std::vector<MeasureStaff*>& staves, size_t from,
                          const std::set<VoiceSymbol*>& selected) {
    Voice* own = VoiceVoiceSymbolRel::par(upper);
    if (!own) return;
    for (size_t index = from; index < staves.size(); ++index) {
        bool merged = false;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(staves[index])) {
            // Only equal voice numbers pair up: voice 2 of the upper staff is not joined with
            // voice 1 of the lower one.
            if (voice->GetNumber() != own->GetNumber()) continue;
            for (Chords* lower : ChordsOf(voice))
                if (Mergeable(lower->GetValueCode()) && selected.count(lower))
                    merged = MergeChordPair(port, sheet, upper, lower) || merged;
        }
        // Staves without a match are passed over, so a chord can be joined with one two staves
        // below when the staff between has nothing that fits.
        if (merged) return;
    }
}

} // namespace

// Turns the stem by its outer notes, unless a voice sharing the staff forces a side. A stem
// without notes keeps its direction.
void ChooseCrossChordStemDirection(GraphicPort* port, Stem* stem) {
    Note* first = stem->FirstNote();
    Note* last = stem->LastNote();
    if (!first || !last) return;
    const int f = first->GetStep();
    const int l = last->GetStep();
    // For two notes this is f + l - 10, so the note farther from the middle line decides: steps 7
    // and 2 give -1 and the stem points up, steps 3 and 8 give 1 and it points down.
    const int d = first == last ? f - kCrossStaffBeamsMiddleStep
                                : (f - kCrossStaffBeamsMiddleStep) - (kCrossStaffBeamsMiddleStep - l);
    // A tie, such as a single note on the middle line or notes at equal distance on both sides,
    // gives 0 and points up.
    bool down = d > 0;
    // Notes of a voice that shares its staff with another voice point the
    // way that voice's stems point there, apart from the other voice's:
    // turned by the outer notes, the upper voice's stem would hang down
    // through the lower voice's heads.
    if (Voice* shared = SharedStaffVoiceOf(stem))
        if (const std::optional<bool> up = ForcedStemsUp(shared)) down = !*up;
    const uint8_t value = ValueOfStem(stem);
    const uint8_t now = stem->GetDirection();
    // Whole and double whole notes get the hidden codes. For other values the stem's present state
    // decides, so a hidden stem changes sides without becoming visible.
    uint8_t code = 0;
    if (value == NoteValue::kWhole || value == NoteValue::kDoubleWhole)
        code = down ? Stem::kDownHidden : Stem::kUpHidden;
    else if (now == Stem::kDown || now == Stem::kUp)
        code = down ? Stem::kDown : Stem::kUp;
    else
        code = down ? Stem::kDownHidden : Stem::kUpHidden;
    if (code != now) stem->SetDirection(code, port);
}

// Old flags go first in every case, so a value that needs no flag, or a stem without a document,
// ends up with none.
void ResetStemFlag(GraphicPort* port, Document* document, Stem* stem) {
    RemoveFlags(stem);
    const uint8_t value = ValueOfStem(stem);
    if (!document || !ValueNeedsFlag(value)) return;
    const bool grace = IsGraceInCrossStaffBeams(ChordNoteRel::GetChord(stem->FirstNote()));
    AttachFlag(port, document, stem,
               (grace ? std::string(kCrossStaffBeamsGracePrefix) : std::string()) + FlagNameForValue(value));
}

// Moves all marks of each one-voice tuplet of the lower chord into the upper chord's tuplet of the
// same ratio. The first merged pair of a triplet thus joins the whole triplet; for its later
// chords the tuplet already spans voices and is skipped.
void MergeTuplets(WindowSheet* sheet, Chords* upper, Chords* lower) {
    for (MarkIrreg* mark : TupletMarksOf(lower)) {
        Irregular* theirs = MarkIrregIrregRel::GetIrregular(mark);
        if (!theirs || theirs->SpansVoices()) continue;
        Irregular* ours = TupletOfRatio(upper, theirs->GetNumerator(), theirs->GetDenominator());
        // MergeChordPair merges only chords whose tuplets match.
        Check(ours != nullptr, "irr1", kCrossStaffBeamsFile, __LINE__);
        // Without this the loop would relink the tuplet's marks into itself and then delete it.
        if (ours == theirs) continue;
        for (MarkIrreg* moved : MarksOf(theirs)) {
            EraseFromSheet(sheet, moved);
            MarkIrregIrregRel::Unlink(moved);
            InsertByStart(ours, moved);
            DrawInSheet(sheet, moved);
        }
        // Deleted only now that its last mark has been moved to the other tuplet.
        delete theirs;
    }
}

// Undoes MergeTuplets for the chord's tuplets. Each pass moves the marks of the front mark's voice
// into a clone, so the original loses one voice per pass: with two voices one pass is enough, with
// three it takes two.
void SplitTuplets(WindowSheet* sheet, Chords* chord) {
    for (MarkIrreg* mark : TupletMarksOf(chord)) {
        Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark);
        // Every voice but the last one met gets a copy of its own.
        while (tuplet && tuplet->SpansVoices()) {
            const std::vector<MarkIrreg*> marks = MarksOf(tuplet);
            Voice* voice = VoiceVoiceSymbolRel::par(marks.front()->GetVoiceSymbol());
            Irregular* copy = tuplet->Clone();
            for (MarkIrreg* each : marks) {
                // Marks of the other voices stay in the original tuplet, in their order.
                if (VoiceVoiceSymbolRel::par(each->GetVoiceSymbol()) != voice) continue;
                EraseFromSheet(sheet, each);
                MarkIrregIrregRel::Unlink(each);
                MarkIrregIrregRel::Link(copy, each);
                DrawInSheet(sheet, each);
            }
        }
    }
}

// Hangs the lower chord's notes on the upper chord's stem. Every refusal returns false before
// anything has been changed; after that the merge runs to its end and returns true.
bool MergeChordPair(GraphicPort* port, WindowSheet* sheet, Chords* upper, Chords* lower) {
    Check(upper && lower, "ch1 && ch2", kCrossStaffBeamsFile, __LINE__);
    Check(FirstNoteOfInCrossStaffBeams(upper) && FirstNoteOfInCrossStaffBeams(lower), "n",
          kCrossStaffBeamsFile, __LINE__);
    Stem* st1 = StemOf(upper);
    Check(st1 != nullptr, "st1", kCrossStaffBeamsFile, __LINE__);
    Stem* st2 = StemOf(lower);
    Check(st2 != nullptr, "st2", kCrossStaffBeamsFile, __LINE__);
    // The chords already share a stem, from an earlier merge. Going on would end in deleting the
    // stem that is in use.
    if (st1 == st2) return false;
    if (IsGraceInCrossStaffBeams(upper) != IsGraceInCrossStaffBeams(lower)) return false;
    // Both must agree: a quarter and a half note that both start at 25000 are refused, and so are
    // two quarters at 0 and 25000.
    if (StartOfInCrossStaffBeams(upper) != StartOfInCrossStaffBeams(lower) ||
        LengthOf(upper) != LengthOf(lower))
        return false;
    // Chords under tuplets of other ratios would need tuplets that do not
    // exist: they are not merged.
    if (!TupletRatiosMatch(upper, lower)) return false;
    ChordSymbol* chSym1 = ChordSymbolChordRel::GetChordSymbol(upper);
    ChordSymbol* chSym2 = ChordSymbolChordRel::GetChordSymbol(lower);
    Check(chSym1 && chSym2, "chSym1 && chSym2", kCrossStaffBeamsFile, __LINE__);
    // The document and the measure are needed for linking the notes below, so they are fetched
    // while both symbols are still in place.
    Document* document = st1->FindDocument();
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(chSym1);

    // Both symbols leave the sheet before their stems and notes change; what survives is drawn
    // again once it is complete.
    EraseFromSheet(sheet, chSym1);
    EraseFromSheet(sheet, chSym2);
    // The lower stem's beam goes first, every other stem of it flagged again.
    if (FindBeamOfBeamSymbol(st2)) Unbeam(port, sheet, st2, true);
    // The joined stem takes the smaller x of the two and keeps its length.
    if (st2->GetPlacement().x < st1->GetPlacement().x)
        st1->SetPlacement(st2->GetPlacement().x, st1->GetLength());
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(lower))
        notes.push_back(note);
    for (GenericNote* note : notes) {
        // Only the stem relation changes. The notes stay in the lower chord and the chord in its
        // voice, and each note is linked with its own staff.
        StemNoteRel::Unlink(note);
        StemNoteRel::Link(document, measure, static_cast<Note*>(note)->FindStaff(), st1, note);
    }
    // Chords other than this one may hang on the lower stem; it is unlinked and deleted only if no
    // note is left on it.
    const bool emptyStem = st2->IsEmpty();
    if (emptyStem) ChordSymbolStemRel::Unlink(chSym2, st2);
    ChordSymbolChordRel::Unlink(lower);
    ChordSymbolChordRel::Append(chSym1, lower);
    if (chSym2->IsEmpty()) MeasureMeasureSymbolRel::Unlink(chSym2);
    // Flags are removed while the stem still exists, and the stem is deleted before its chord
    // symbol.
    RemoveFlags(st2);
    if (emptyStem) delete st2;
    if (chSym2->IsEmpty()) {
        delete chSym2;
    } else {
        DrawInSheet(sheet, chSym2);
    }
    // A flagged value gets a new flag and keeps its stem direction; only a value without a flag
    // has its stem turned here.
    if (ValueNeedsFlag(upper->GetValueCode()))
        ResetStemFlag(port, document, st1);
    else
        ChooseCrossChordStemDirection(port, st1);
    MergeTuplets(sheet, upper, lower);
    ArrangeChordNoteHeads(st1);
    // The joined stem keeps its length, or takes the one entry gives a stem
    // of its notes where that is longer: a second joined at its free end
    // would otherwise stand under its flags.
    st1->SetLength(st1->DefaultLength(st1->GetLength()));
    DrawInSheet(sheet, chSym1);
    return true;
}

// Tries each staff but the last as the upper one. If chords on three staves match, the first
// staff's chord joins the second's and stops; the second staff's chord, now on that same stem,
// then joins the third's, so one stem holds all three.
void MergeCrossStaffChords(GraphicPort* port, WindowSheet* sheet, int16_t voice, Selection& measures,
                           Selection& selection) {
    const std::set<VoiceSymbol*> selected = SymbolsOfInCrossStaffBeams(selection);
    for (ListElem* element : SelectionIterator(measures)) {
        Measure* measure = static_cast<MeasureElement*>(element)->GetCrd()->GetMeasure();
        std::vector<MeasureStaff*> staves;
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            staves.push_back(measureStaff);
        // Adding 1 on the left keeps the unsigned comparison right for a measure without staves,
        // where size() - 1 would wrap around.
        for (size_t upper = 0; upper + 1 < staves.size(); ++upper)
            for (Voice* each : Children<MeasureStaffVoiceRel>(staves[upper])) {
                if (!WantedVoice(each, voice)) continue;
                for (Chords* chord : ChordsOf(each))
                    if (Mergeable(chord->GetValueCode()) && selected.count(chord))
                        MergeWithLowerStaves(port, sheet, chord, staves, upper + 1, selected);
            }
    }
}

// Beams per voice number, not per voice: symbols of equal number from all staves go into one run,
// in selection order. The run only points into the selection, which must outlive the call.
void CrossBeamByVoice(GraphicPort* port, WindowSheet* sheet, Selection& selection) {
    std::vector<VoiceSymbolElement*> elements;
    for (ListElem* element : SelectionIterator(selection))
        elements.push_back(static_cast<VoiceSymbolElement*>(element));
    for (uint16_t number = kFirstBeamedVoice; number <= kLastBeamedVoice; ++number) {
        // A grace chord stands outside the beat the main notes are beamed
        // by: it keeps its own flag or beam, and the beam of the main notes
        // passes over it.
        std::vector<const VoiceSymbolCrd*> run;
        for (VoiceSymbolElement* element : elements)
            if (element->GetVoice() && element->GetVoice()->GetNumber() == number &&
                !dynamic_cast<GraceChord*>(element->GetCrd()->GetVoiceSymbol()))
                run.push_back(element->GetCrd());
        if (!run.empty()) BeamVoiceSymbolRuns(port, sheet, run, true);
    }
}

// Splits a shared stem into stems of their own staves. The stem is deleted here, so callers must
// not use it afterwards and have to fetch a chord's stem anew.
void RebuildCrossStaffBeam(GraphicPort* port, WindowSheet* sheet, Stem* stem) {
    Document* document = stem->FindDocument();
    if (FindBeamOfBeamSymbol(stem)) Unbeam(port, sheet, stem, true);
    RemoveFlags(stem);
    // Collected while the notes still hang on the old stem; a chord with several notes is listed
    // once.
    std::vector<Chords*> chords;
    for (GenericNote* note : Children<StemNoteRel>(stem))
        if (Chords* chord = ChordNoteRel::GetChord(note))
            if (std::find(chords.begin(), chords.end(), chord) == chords.end()) chords.push_back(chord);
    for (Chords* chord : chords)
        SplitTuplets(sheet, chord);
    std::vector<Stem*> made;
    Stem* old = SplitStemByStaff(port, sheet, document, stem, &made);
    Check(old != nullptr, "(Stem*)stemCrd", kCrossStaffBeamsFile, __LINE__);
    delete old;
    // Each new stem turns to its own notes: one that pointed toward the other
    // staff points away from it again.
    for (Stem* each : made) {
        ChordSymbol* drawn = ChordSymbolStemRel::GetChordSymbol(each);
        EraseFromSheet(sheet, drawn);
        ChooseCrossChordStemDirection(port, each);
        ArrangeChordNoteHeads(each);
        DrawInSheet(sheet, drawn);
    }
}

// Replaces a cross-staff beam by a plain one when none of its stems spans staves any more. Returns
// false, with nothing changed, for a stem without such a beam or a beam with a member that cannot
// be placed.
bool PlainBeamOverOneStaff(GraphicPort* port, WindowSheet* sheet, Stem* stem) {
    Beam* beam = stem ? FindBeamOfBeamSymbol(stem) : nullptr;
    if (!beam || !beam->IsCrossBeam()) return false;
    Document* document = stem->FindDocument();
    // The members are recorded in full before unbeaming, since the beam's markers are the only
    // list of them here.
    std::vector<VoiceSymbolCrd> members;
    for (BeamMarker* marker : beam->Markers()) {
        BeamSymbol* holder = marker->GetHolder();
        auto* each = dynamic_cast<Stem*>(holder);
        if (each && each->IsCrossStaff()) return false;
        VoiceSymbol* symbol = nullptr;
        if (each && each->FirstNote())
            symbol = AsVoiceSymbol(ChordNoteRel::GetChord(each->FirstNote()));
        else if (auto* rest = dynamic_cast<Pause*>(holder))
            symbol = AsVoiceSymbol(rest);
        // A break anywhere in this chain, including a holder that is neither a stem with notes nor
        // a rest, ends in a null system and leaves the beam alone.
        Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
        MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
        Measure* measure = measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
        System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
        if (!system) return false;
        members.emplace_back(document, PageSystemRel::GetPage(system), system, measure,
                             DocMeasureStaffRel::GetDocStaff(measureStaff), measureStaff->GetStaff(),
                             measureStaff, voice, symbol);
    }
    Unbeam(port, sheet, stem, true);
    // Pointers are taken only after the vector has its final size; growing it would move the
    // members and leave earlier pointers dangling.
    std::vector<const VoiceSymbolCrd*> run;
    for (const VoiceSymbolCrd& member : members)
        run.push_back(&member);
    BeamVoiceSymbolRuns(port, sheet, run, false);
    return true;
}

// Returns whether anything was taken apart, which is how CrossStaffBeams chooses between joining
// and splitting.
bool UnbeamCrossStaff(GraphicPort* port, WindowSheet* sheet, Document*, Selection& selection) {
    bool removed = false;
    for (const VoiceSymbolCrd* crd : VoiceSymbolCrds(selection)) {
        VoiceSymbol* symbol = crd->GetVoiceSymbol();
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            // The call stands left of the || so that it runs even after an earlier symbol has set
            // the result.
            removed = Unbeam(port, sheet, rest, true) || removed;
            continue;
        }
        auto* chord = dynamic_cast<Chords*>(symbol);
        Stem* stem = StemOf(chord);
        if (!stem) continue;
        // Chords with a value code below the eighth's are parted at once when their stem spans
        // staves. The others lose just their beam here and are split later by
        // SplitCrossStaffChords. When the partner chord comes up, its stem is a new one on one
        // staff.
        if (chord->GetValueCode() < NoteValue::kEighth && stem->IsCrossStaff()) {
            RebuildCrossStaffBeam(port, sheet, stem);
            removed = true;
        } else {
            removed = Unbeam(port, sheet, stem, true) || removed;
        }
    }
    return removed;
}

// Gathers the stems first, each once: chords of several staves share a stem, and rebuilding it for
// the first would leave the others with a deleted pointer.
void SplitCrossStaffChords(GraphicPort* port, WindowSheet* sheet, Document*, Selection& selection) {
    std::vector<Stem*> stems;
    for (const VoiceSymbolCrd* crd : VoiceSymbolCrds(selection)) {
        auto* chord = dynamic_cast<Chords*>(crd->GetVoiceSymbol());
        if (!chord) continue;
        Check(FirstNoteOfInCrossStaffBeams(chord) != nullptr, "note", kCrossStaffBeamsFile, __LINE__);
        Stem* stem = StemOf(chord);
        if (stem && std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
    }
    // A stem on one staff has nothing to split.
    for (Stem* stem : stems)
        if (stem->IsCrossStaff()) RebuildCrossStaffBeam(port, sheet, stem);
}

// Running it twice on the same measures joins the chords and then parts them, provided the first
// run made a beam or a shared stem that unbeaming can undo.
void CrossStaffBeams(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice) {
    SetCurrentNotePref(document, port);
    Selection measures = SelectMeasuresInRegion();
    Selection selection;
    for (ListElem* element : SelectionIterator(measures)) {
        Selection ofMeasure =
            SelectVoiceSymbolsOfMeasure(*static_cast<MeasureElement*>(element)->GetCrd(), voice);
        // All measures end up in one selection, so a single beamed chord anywhere in the region
        // turns the whole run into a split.
        selection.MoveAllFrom(ofMeasure);
    }
    // These point into the selection, which stays alive and in place to the end of the function.
    const std::vector<const VoiceSymbolCrd*> crds = VoiceSymbolCrds(selection);
    const bool onlyRests = std::none_of(crds.begin(), crds.end(), [](const VoiceSymbolCrd* crd) {
        return dynamic_cast<Chords*>(crd->GetVoiceSymbol());
    });
    // With nothing but rests the score is left untouched, even if the rests lie under a beam.
    if (crds.empty() || onlyRests) return;
    if (!UnbeamCrossStaff(port, sheet, document, selection)) {
        MergeCrossStaffChords(port, sheet, voice, measures, selection);
        CrossBeamByVoice(port, sheet, selection);
    } else {
        SplitCrossStaffChords(port, sheet, document, selection);
    }
    ClearRegionObjectCache();
}
