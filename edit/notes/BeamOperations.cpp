/*
 * Decides which beam a rest or stem joins, builds and dissolves beams, and swaps flags for
 * markers. SetCurrentNotePref first loads the document, port and grouping choices that the rest of
 * the code shares. AttachToPreviousBeam then looks backwards from a symbol, compares beat numbers
 * derived from summed durations, and either extends the previous symbol's beam, starts a new one
 * or does nothing, so symbols have to come in voice order. RemoveFromBeam and Unbeam take the same
 * links apart and give stems their flags back. While a BeamSpansHeld object lives, starts,
 * neighbours and unbeamable answers are remembered instead of summed again.
 */
#include "edit/notes/BeamOperations.h"
#include "platform/DebugChecks.h"
#include "store/HeldMemos.h"

#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/notes/NoteGlyphNames.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* kBeamOperationsFile = "BeamCommon";
// Beats are counted after this much is added, so that a start that lies on a
// beat but computes a hair short of it still counts as that beat.
constexpr double kBeatEpsilon = 0.000001;
// A start times the beat unit, divided by this, is a number of beats: with unit 4, a start of 250
// is one beat into the measure.
constexpr double kBeamOperationsThousandths = 1000.0;
constexpr int kGroupOfTwo = 2;
constexpr int kGroupOfThree = 3;
constexpr const char* kBeamOperationsGracePrefix = "Grace";

// Context set by SetCurrentNotePref and used by the functions below. Neither pointer is owned
// here, and both stay in force until the next call replaces them.
Document* gDocument = nullptr;
GraphicPort* gPort = nullptr;
BeamGrouping gGrouping;

uint8_t ValueCodeOfInBeamOperations(BeamSymbol* symbol) {
    // A symbol is a rest or a stem, most often a stem: asked first.
    if (auto* stem = KindCast<Stem>(symbol)) {
        // The chord's value wins over the one stored on the stem, which is used only when no chord
        // can be reached through the first note.
        Note* note = stem->FirstNote();
        Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
        if (chord) return chord->GetValueCode();
        return stem->GetOwnerValue();
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetValueCode();
    // Zero lies below the eighth, so IsBeamableValue turns such a symbol down.
    return 0;
}

Chords* ChordOfStem(Stem* stem) {
    Note* note = stem->FirstNote();
    return note ? ChordNoteRel::GetChord(note) : nullptr;
}

VoiceSymbol* VoiceSymbolOf(BeamSymbol* symbol) {
    // A symbol is a rest or a stem, most often a stem: asked first.
    if (auto* stem = KindCast<Stem>(symbol)) {
        Chords* chord = ChordOfStem(stem);
        return chord ? AsVoiceSymbol(chord) : nullptr;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return AsVoiceSymbol(rest);
    return nullptr;
}

double DurationOf(VoiceSymbol* symbol) {
    if (auto* chord = KindCast<Chords>(symbol)) return chord->GetDuration();
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetDuration();
    // A voice symbol that is neither chord nor rest takes no time, so it leaves the starts of the
    // symbols after it unchanged.
    return 0.0;
}

// The beam symbol of a voice symbol: the rest, or the stem of the chord's first note.
BeamSymbol* BeamSymbolOfInBeamOperations(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest;
    if (auto* chord = KindCast<Chords>(symbol)) {
        // The loop only serves to take the first note. A chord without notes falls through to
        // null.
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            return StemNoteRel::GetStem(note);
    }
    return nullptr;
}

Measure* MeasureOfInBeamOperations(BeamSymbol* symbol) {
    Voice* voice = VoiceOfBeamSymbol(symbol);
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
}

int16_t BeatUnitOf(BeamSymbol* symbol) {
    Measure* measure = MeasureOfInBeamOperations(symbol);
    // Without a measure the beat is taken as a quarter, so that beat numbers can still be
    // computed.
    return measure ? measure->GetBeatUnit() : NoteValue::kQuarter;
}

// The symbol's own document before the context's, so that a context left
// from another document never receives its glyphs.
Document* DocumentFor(BeamSymbol* symbol) {
    // Only a stem is asked for its document, so a rest gets the context's.
    auto* stem = KindCast<Stem>(symbol);
    Document* own = stem ? stem->FindDocument() : nullptr;
    return own ? own : gDocument;
}

BeamMarker* FindMarker(BeamSymbol* symbol) {
    for (BeamSymbolAttribute* attribute : LinkedChildrenOf<BeamSymbolAttributeRel>(symbol))
        if (auto* marker = KindCastUnless<BeamMarker, Flag>(attribute)) return marker;
    return nullptr;
}

BeamMarker* NewMarker(BeamSymbol* symbol) {
    auto* marker = new BeamMarker(gGrouping.stemsOnRests);
    // Hangs the marker on the symbol but not yet on a beam, which is left to the caller. The beam
    // value is read back from the note value, so the note value is set first. Starting equal, the
    // two keep all the note's lines until JoinAcrossBeats lowers the beam value.
    BeamSymbolAttributeRel::Link(symbol, marker);
    marker->SetFlipValue(BeamMarker::kNoFlip);
    marker->SetNoteValue(ValueCodeOfInBeamOperations(symbol));
    marker->SetBeamValue(marker->GetNoteValue());
    return marker;
}

void DeleteBeam(Beam* beam) {
    if (auto* cross = dynamic_cast<CrossBeam*>(beam)) {
        // A cross-staff beam may also be linked to a measure as one of its symbols, and that link
        // is undone before the object goes.
        if (MeasureMeasureSymbolRel::GetMeasure(cross)) MeasureMeasureSymbolRel::Unlink(cross);
        delete cross;
        return;
    }
    delete beam;
}

// Beats x and y (from 1) share a group of the grouping code.
bool SameGroup(int16_t code, int x, int y, bool& known) {
    known = true;
    switch (code) {
    case BeamChoice::kEachBeat:
    case BeamChoice::kTernaryEach:
        return x == y;
    case BeamChoice::kPairs:
    case BeamChoice::kCompoundPairs:
        // Beats count from 1, so 1 is subtracted before dividing: beats 1 and 2 give 0, 3 and 4
        // give 1, hence 2 and 3 lie in different groups.
        return (x - 1) / kGroupOfTwo == (y - 1) / kGroupOfTwo;
    case BeamChoice::kCompoundThrees:
        // Beats 1 to 3 give 0 and 4 to 6 give 1.
        return (x - 1) / kGroupOfThree == (y - 1) / kGroupOfThree;
    case BeamChoice::kAllBeats:
    case BeamChoice::kTernaryAll:
    case BeamChoice::kCompoundAll:
    case BeamChoice::kFiveAll:
    case BeamChoice::kSevenAll:
        return true;
    case BeamChoice::kFiveTwoThree:
        // Two beats share a group when they lie on the same side of the split, here 1-2 against
        // 3-5. The cases below work the same way with their own split.
        return (x <= 2) == (y <= 2);
    case BeamChoice::kFiveThreeTwo:
        return (x <= 3) == (y <= 3);
    case BeamChoice::kSevenFourThree:
        return (x <= 4) == (y <= 4);
    case BeamChoice::kSevenThreeFour:
        return (x <= 3) == (y <= 3);
    default:
        // Tells an unknown code apart from two beats in different groups: CanJoinAcrossBeats
        // refuses the first outright but may still join the second by a sub-group rule.
        known = false;
        return false;
    }
}

constexpr int16_t kFiveBeats = 5;
constexpr int16_t kSevenBeats = 7;

// The grouping code of the meter class of n beats; 0 when beats never join.
int16_t GroupingFor(int16_t beats) {
    if (beats == kFiveBeats) return gGrouping.fiveEight;
    if (beats == kSevenBeats) return gGrouping.sevenEight;
    // Tested before the remainders, because 0 % 6 is 0 and would pass for a compound meter.
    // AttachToPreviousBeam passes 0 when the symbol has no measure.
    if (beats <= 0) return 0;
    // Multiples of six are compound (6, 12), other even counts binary (2, 4, 8) and odd multiples
    // of three ternary (3, 9). What is left, such as 1 or 11, answers 0.
    if (beats % 6 == 0) return gGrouping.compound;
    if (beats % 2 == 0 && beats % 3 != 0) return gGrouping.binary;
    if (beats % 2 == 1 && beats % 3 == 0) return gGrouping.ternary;
    return 0;
}

// RestoreFlag with the port of the caller (the context's when none).
void RestoreFlagOn(GraphicPort* port, BeamSymbol* symbol);

} // namespace

// Has to run before AttachToPreviousBeam, which fails without a document. The grouping is reset to
// its defaults first, so a document without note preferences doesn't inherit the choices of the
// one before. The answer is the grouping code for seven beats.
int16_t SetCurrentNotePref(Document* document, GraphicPort* port) {
    gDocument = document;
    gPort = port;
    gGrouping = BeamGrouping();
    NotePref* pref = document ? DocumentPreferencesRel::Get<NotePref>(document) : nullptr;
    if (pref) {
        gGrouping.binary = pref->GetBinaryBeamGrouping();
        gGrouping.ternary = pref->GetTernaryBeamGrouping();
        gGrouping.compound = pref->GetCompoundBeamGrouping();
        gGrouping.fiveEight = pref->GetFiveEightBeamGrouping();
        gGrouping.sevenEight = pref->GetSevenEightBeamGrouping();
        gGrouping.subgroupType = pref->GetSubgroupBeamType();
        gGrouping.subgroupCompletion = pref->GetSubgroupCompletion();
        gGrouping.stemsOnRests = pref->GetSubgroupStemsOnRests();
        gGrouping.singleNoteBeam = pref->GetSingleNoteBeam();
    }
    return gGrouping.sevenEight;
}

bool IsBeamableValue(uint8_t code) {
    // A higher code is a shorter note, so eighths and shorter pass the lower bound. The double
    // whole is excluded by name because its code doesn't follow that order.
    return code >= NoteValue::kEighth && code != NoteValue::kDoubleWhole;
}

const BeamGrouping& CurrentBeamGrouping() {
    return gGrouping;
}

BeamMarker* GetBeamMarker(BeamSymbol* symbol) {
    Check(symbol != nullptr, "beamSymbol", kBeamOperationsFile, __LINE__);
    return FindMarker(symbol);
}

Beam* GetBeam(BeamSymbol* symbol) {
    // Goes through GetBeamMarker and so fails on a null symbol, where FindBeamOfBeamSymbol answers
    // null.
    BeamMarker* marker = GetBeamMarker(symbol);
    return marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
}

Beam* FindBeamOfBeamSymbol(BeamSymbol* symbol) {
    BeamMarker* marker = symbol ? FindMarker(symbol) : nullptr;
    return marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
}

Voice* VoiceOfBeamSymbol(BeamSymbol* symbol) {
    VoiceSymbol* voiceSymbol = VoiceSymbolOf(symbol);
    return voiceSymbol ? VoiceVoiceSymbolRel::par(voiceSymbol) : nullptr;
}

namespace {

// The start of a symbol in its voice: the sum of the durations before it
// without the grace chords (for an ordinary symbol), and with them (for a
// grace chord), added in the voice's order.
struct HeldBeamSpanStart {
    double withoutGrace = 0.0;
    double withGrace = 0.0;
    // The symbol before it in the voice, null for the first.
    VoiceSymbol* previous = nullptr;
};
// The number of BeamSpansHeld objects alive. The memos below are read and filled only while it is
// above zero, and they are keyed by pointer, so the voices must keep their symbols, order and
// durations during that time.
int gBeamSpansHeld = 0;
std::unordered_map<VoiceSymbol*, HeldBeamSpanStart> gHeldBeamSpanStarts;
// The voices already walked, whose symbols therefore all have an entry in gHeldBeamSpanStarts.
std::unordered_set<Voice*> gHeldBeamSpanVoices;
Voice* gLastHeldBeamSpanVoice = nullptr;
// Whether each beam symbol asked is unbeamable.
std::unordered_map<BeamSymbol*, bool> gHeldUnbeamable;

// The starts and predecessors of the voice's symbols, from one walk of it.
void HoldBeamSpansOf(Voice* voice) {
    // A pass asks about the symbols of one voice after another.
    if (voice == gLastHeldBeamSpanVoice) return;
    gLastHeldBeamSpanVoice = voice;
    if (!gHeldBeamSpanVoices.insert(voice).second) return;
    HeldBeamSpanStart sums;
    for (VoiceSymbol* other : Children<VoiceVoiceSymbolRel>(voice)) {
        // Stored before the symbol's own duration is added, so the entry is its start. For a chord
        // of 125, a grace chord of 30 and a chord of 250, the last one gets 125 without grace, 155
        // with grace, and the grace chord as its predecessor.
        gHeldBeamSpanStarts[other] = sums;
        const double duration = DurationOf(other);
        sums.withGrace += duration;
        if (!KindCastUnless<GraceChord, Chords, Pause>(other)) sums.withoutGrace += duration;
        sums.previous = other;
    }
}

// The start of own remembered from one walk of its voice.
double HeldBeamSpanStartOf(Voice* voice, VoiceSymbol* own, bool ownGrace) {
    HoldBeamSpansOf(voice);
    const HeldBeamSpanStart& found = gHeldBeamSpanStarts[own];
    return ownGrace ? found.withGrace : found.withoutGrace;
}

bool IsUnbeamableUnheld(BeamSymbol* symbol);

} // namespace

// Holders may be nested: each one raises the count, and the memos last until the outermost is
// gone.
BeamSpansHeld::BeamSpansHeld() {
    HeldMemos::Enter();
    ++gBeamSpansHeld;
}

BeamSpansHeld::~BeamSpansHeld() {
    HeldMemos::Leave();
    if (--gBeamSpansHeld > 0) return;
    gHeldBeamSpanStarts.clear();
    gHeldBeamSpanVoices.clear();
    // Reset along with the maps: if it still named a voice, HoldBeamSpansOf would return early for
    // that voice and its starts would be read as zero from the emptied map.
    gLastHeldBeamSpanVoice = nullptr;
    gHeldUnbeamable.clear();
}

namespace {
// The start of own in its voice, summed along the voice.
double BeamSpanStartAlongTheVoice(Voice* voice, VoiceSymbol* own, bool ownGrace) {
    // Adds the same durations in the same order as HoldBeamSpansOf, so that rounding is the same
    // and a held start can be compared with this one.
    double start = 0.0;
    for (VoiceSymbol* other : Children<VoiceVoiceSymbolRel>(voice)) {
        if (other == own) break;
        if (!ownGrace && KindCastUnless<GraceChord, Chords, Pause>(other)) continue;
        start += DurationOf(other);
    }
    return start;
}
} // namespace

void BeamSymbolSpan(BeamSymbol* symbol, double& start, double& end) {
    VoiceSymbol* own = VoiceSymbolOf(symbol);
    // A stem without a chord has no place in a voice and fails here. A symbol that has no voice is
    // treated as starting at 0.
    Check(own != nullptr, "beamSymbol", kBeamOperationsFile, __LINE__);
    start = 0.0;
    // Grace chords take no time from the notes after them.
    const bool ownGrace = KindCastUnless<GraceChord, Chords, Pause>(own) != nullptr;
    Voice* voice = VoiceVoiceSymbolRel::par(own);
    if (voice && gBeamSpansHeld > 0) {
        start = HeldBeamSpanStartOf(voice, own, ownGrace);
        CheckHeldAnswer(
            start, [&] { return BeamSpanStartAlongTheVoice(voice, own, ownGrace); },
            "BeamSpansHeld: a held start changed", __LINE__);
    } else if (voice) {
        start = BeamSpanStartAlongTheVoice(voice, own, ownGrace);
    }
    end = start + DurationOf(own);
    // A symbol has to take some time; a duration of zero fails here.
    Check(end > start, "end > start", kBeamOperationsFile, __LINE__);
}

int16_t BeatNumberOf(BeamSymbol* symbol) {
    double start = 0.0, end = 0.0;
    BeamSymbolSpan(symbol, start, end);
    const double unit = BeatUnitOf(symbol);
    // Beats count from 1. With unit 4 a start of 250 gives 4 * 250 / 1000 = 1, hence beat 2; a
    // start of 249.9999999 falls just short of 1, is lifted over it by the added epsilon, and is
    // beat 2 as well.
    return static_cast<int16_t>(std::trunc(unit * start / kBeamOperationsThousandths + kBeatEpsilon) + 1);
}

bool IsUnbeamable(BeamSymbol* symbol) {
    if (gBeamSpansHeld == 0) return IsUnbeamableUnheld(symbol);
    // The answer is kept per symbol, since AttachToPreviousBeam asks about a symbol for itself and
    // again when it is the predecessor of the next.
    auto found = gHeldUnbeamable.find(symbol);
    if (found == gHeldUnbeamable.end())
        found = gHeldUnbeamable.emplace(symbol, IsUnbeamableUnheld(symbol)).first;
    else
        CheckHeldAnswer(
            found->second, [&] { return IsUnbeamableUnheld(symbol); }, "BeamSpansHeld: a held value changed",
            __LINE__);
    return found->second;
}

namespace {
bool IsUnbeamableUnheld(BeamSymbol* symbol) {
    // Tested before the span is computed, so a symbol whose value rules it out never reaches the
    // checks in BeamSymbolSpan.
    if (!IsBeamableValue(ValueCodeOfInBeamOperations(symbol))) return true;
    double start = 0.0, end = 0.0;
    BeamSymbolSpan(symbol, start, end);
    const double unit = BeatUnitOf(symbol);
    // True when the symbol lasts longer than one beat, compared in whole thousandths of a beat.
    // With unit 8 and start 0, a duration of 125 gives 1000 against 1000 and can be beamed, while
    // 187.5 gives 1500 and cannot. With unit 4 the same 187.5 gives only 750 and can.
    return std::floor(unit * end) > std::floor(unit * start + kBeamOperationsThousandths);
}
} // namespace

bool StemHasGraceNote(BeamSymbol* symbol) {
    auto* stem = KindCast<Stem>(symbol);
    if (!stem) return false;
    // One grace note is enough to make the whole stem count as grace. A rest has already answered
    // false.
    for (GenericNote* note : LinkedChildrenOf<StemNoteRel>(stem))
        if (static_cast<Note*>(note)->IsGrace()) return true;
    return false;
}

BeamSymbol* PreviousBeamSymbol(BeamSymbol* symbol) {
    VoiceSymbol* own = VoiceSymbolOf(symbol);
    Voice* voice = own ? VoiceVoiceSymbolRel::par(own) : nullptr;
    if (!voice) return nullptr;
    // Walks the voice up to the symbol and keeps the last one passed, which stays null when the
    // symbol comes first.
    const auto along = [&] {
        VoiceSymbol* before = nullptr;
        for (VoiceSymbol* other : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
            if (other == own) break;
            before = other;
        }
        return before;
    };
    VoiceSymbol* previous = nullptr;
    if (gBeamSpansHeld > 0) {
        HoldBeamSpansOf(voice);
        previous = gHeldBeamSpanStarts[own].previous;
        CheckHeldAnswer(previous, along, "BeamSpansHeld: a held neighbour changed", __LINE__);
    } else {
        previous = along();
    }
    // The direct neighbour, whatever its value: it may be a grace chord or a rest, which
    // PreviousBeamableSymbol sorts out. Null also when the neighbour is a chord without notes.
    return previous ? BeamSymbolOfInBeamOperations(previous) : nullptr;
}

BeamSymbol* PreviousBeamableSymbol(BeamSymbol* symbol) {
    BeamSymbol* p = PreviousBeamSymbol(symbol);
    while (p) {
        // Comes before the other tests, so a longer note or rest in between, such as a quarter,
        // ends the search: no beam reaches across it.
        if (!IsBeamableValue(ValueCodeOfInBeamOperations(p))) return nullptr;
        const bool rest = KindCastUnless<Pause, Stem>(p) != nullptr;
        if (!rest && !StemHasGraceNote(p)) return p;
        // A rest is accepted as a partner if rests complete sub-groups or if it already hangs on a
        // beam. Otherwise it is passed over, like a grace stem, and the notes on both sides of it
        // may still join.
        if (rest &&
            (gGrouping.subgroupCompletion == BeamChoice::kCompleteSubgroups || FindBeamOfBeamSymbol(p)))
            return p;
        p = PreviousBeamSymbol(p);
    }
    return nullptr;
}

bool CanJoinAcrossBeats(int16_t beat, int16_t previousBeat, int16_t beats, int& mode) {
    // Only for a symbol on a later beat than its predecessor; symbols on the same beat go to
    // JoinSameBeat.
    Check(beat - previousBeat >= 1, "beatNumber - beatNumberPrec >= 1", kBeamOperationsFile, __LINE__);
    mode = 0;
    const int16_t code = GroupingFor(beats);
    if (code == 0) return false;
    bool known = false;
    // With beats joined in pairs, beat 2 joins beat 1 within the group. Beat 3 after beat 2 is in
    // another group, and the sub-group type then decides whether they join with fewer lines or not
    // at all.
    const bool same = SameGroup(code, beat, previousBeat, known);
    if (!known) return false;
    if (same) {
        mode = kJoinInGroup;
        return true;
    }
    if (gGrouping.subgroupType == BeamChoice::kSubgroupLargest) {
        mode = kJoinByLargest;
        return true;
    }
    if (gGrouping.subgroupType == BeamChoice::kSubgroupEighth) {
        mode = kJoinByEighth;
        return true;
    }
    return false;
}

Beam* JoinSameBeat(BeamSymbol* symbol, BeamSymbol* previous) {
    // The symbol must have left any earlier beam before it is joined, since a second marker would
    // put it on two beams.
    Check(GetBeam(symbol) == nullptr, "!getBeam(beamSymbol)", kBeamOperationsFile, __LINE__);
    RemoveFlags(symbol);
    if (Beam* beam = GetBeam(previous)) {
        // The previous marker keeps its beam value, so within one beat its lines are not reduced
        // towards the new symbol.
        BeamBeamMarkerRel::Link(beam, NewMarker(symbol));
        return beam;
    }
    auto* beam = new Beam();
    RemoveFlags(previous);
    // The previous symbol is linked before the new one, so the markers are added in voice order.
    BeamBeamMarkerRel::Link(beam, NewMarker(previous));
    BeamBeamMarkerRel::Link(beam, NewMarker(symbol));
    return beam;
}

Beam* JoinAcrossBeats(BeamSymbol* symbol, BeamSymbol* previous, int mode) {
    Check(mode >= kJoinByEighth && mode <= kJoinInGroup, "mode", kBeamOperationsFile, __LINE__);
    Check(GetBeam(symbol) == nullptr, "!getBeam(beamSymbol)", kBeamOperationsFile, __LINE__);
    RemoveFlags(symbol);
    Beam* beam = GetBeam(previous);
    BeamMarker* previousMarker = nullptr;
    const bool existing = beam != nullptr;
    if (existing) {
        // Cannot be null here, because the beam was itself found through this marker.
        previousMarker = FindMarker(previous);
    } else {
        beam = new Beam();
        RemoveFlags(previous);
        previousMarker = NewMarker(previous);
        BeamBeamMarkerRel::Link(beam, previousMarker);
    }
    if (mode == kJoinByEighth) {
        // The beam value of a marker governs the lines from it to the next one, so the reduction
        // goes on the previous marker and not on the new one. The value of an eighth leaves a
        // single line between the two beats.
        previousMarker->SetBeamValue(NoteValue::kEighth);
    } else if (mode == kJoinByLargest) {
        // Halving the code takes away one line: before a 32nd the previous marker gets 16, before
        // a 16th it gets 8. Half of an eighth would be 4, which has no line, so the result never
        // goes below the eighth.
        const int half = std::max<int>(ValueCodeOfInBeamOperations(symbol) / 2, NoteValue::kEighth);
        previousMarker->SetBeamValue(static_cast<uint8_t>(half));
    }
    BeamBeamMarkerRel::Link(beam, NewMarker(symbol));
    return beam;
}

Beam* BeamSingleNote(BeamSymbol* symbol) {
    RemoveFlags(symbol);
    auto* beam = new Beam();
    // A beam with one marker is not final: the next symbol finds it through GetBeam and is linked
    // to it like any other.
    BeamBeamMarkerRel::Link(beam, NewMarker(symbol));
    return beam;
}

// Answers the beam the symbol now hangs on, or null when it stays unbeamed and keeps its flags.
// The join only links markers and sets beam values; line, stem ends and partial-beam sides are
// left to the layout.
Beam* AttachToPreviousBeam(BeamSymbol* symbol) {
    Check(gDocument != nullptr, "_doc", kBeamOperationsFile, __LINE__);
    const bool rest = KindCastUnless<Pause, Stem>(symbol) != nullptr;
    if (rest && gGrouping.subgroupCompletion != BeamChoice::kCompleteSubgroups) return nullptr;
    if (StemHasGraceNote(symbol) || IsUnbeamable(symbol)) return nullptr;
    // A rest never gets a beam of its own, whatever the single-note choice says.
    const bool single = gGrouping.singleNoteBeam == BeamChoice::kSingleNoteBeamed && !rest;
    const int16_t beat = BeatNumberOf(symbol);
    BeamSymbol* previous = PreviousBeamableSymbol(symbol);
    Beam* previousBeam = previous ? FindBeamOfBeamSymbol(previous) : nullptr;
    // The previous symbol must itself fit within a beat, and a cross-staff beam is never extended
    // from here. In either case the symbol can still get a beam of its own.
    if (previous && !IsUnbeamable(previous) && !(previousBeam && previousBeam->IsCrossBeam())) {
        const int16_t previousBeat = BeatNumberOf(previous);
        if (beat == previousBeat) return JoinSameBeat(symbol, previous);
        Measure* measure = MeasureOfInBeamOperations(symbol);
        int mode = 0;
        if (CanJoinAcrossBeats(beat, previousBeat, measure ? measure->GetBeats() : 0, mode))
            return JoinAcrossBeats(symbol, previous, mode);
    }
    return single ? BeamSingleNote(symbol) : nullptr;
}

void RemoveFromBeam(GraphicPort* port, WindowSheet* sheet, BeamSymbol* symbol) {
    Check(symbol != nullptr, "beamSymbol", kBeamOperationsFile, __LINE__);
    BeamMarker* marker = FindMarker(symbol);
    if (!marker) return;
    // The beam is taken before the marker leaves it: afterwards nothing leads to it.
    Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
    // The marker leaves the sheet while it still exists, so the sheet isn't left holding a deleted
    // object.
    if (sheet && sheet->Contains(marker)) sheet->Remove(marker, false, true);
    BeamSymbolAttributeRel::Unlink(symbol, marker);
    if (beam) BeamBeamMarkerRel::Unlink(marker);
    delete marker;
    // The flag comes back only after the marker is gone, and before the redraw, so that the symbol
    // is drawn with it.
    RestoreFlagOn(port, symbol);
    RedrawBeamSymbol(port, sheet, symbol);
    // Once the last marker has gone the beam is deleted, and a pointer to it kept by the caller is
    // no longer valid. A beam left with one marker stays.
    if (beam && beam->Markers().empty()) DeleteBeam(beam);
}

bool Unbeam(GraphicPort* port, WindowSheet* sheet, BeamSymbol* symbol, bool includeCrossStaff) {
    Check(symbol != nullptr, "beamSymbol", kBeamOperationsFile, __LINE__);
    Beam* beam = FindBeamOfBeamSymbol(symbol);
    if (!beam) return false;
    // True only says that the symbol is on a beam: a cross-staff beam is left untouched here
    // unless the caller includes such beams.
    if (beam->IsCrossBeam() && !includeCrossStaff) return true;
    EraseBeam(port, sheet, beam);
    // A copy, since the loop unlinks and deletes the markers one after another.
    const std::vector<BeamMarker*> markers = beam->Markers();
    for (size_t i = 0; i < markers.size(); ++i) {
        BeamMarker* marker = markers[i];
        const bool last = i + 1 == markers.size();
        if (BeamSymbol* holder = marker->GetHolder()) {
            // The last removal deletes the emptied beam.
            RemoveFromBeam(port, sheet, holder);
            continue;
        }
        if (sheet && sheet->Contains(marker)) sheet->Remove(marker, false, true);
        BeamBeamMarkerRel::Unlink(marker);
        delete marker;
        // Without a holder RemoveFromBeam is not called, so the emptied beam has to be deleted
        // here.
        if (last) DeleteBeam(beam);
    }
    return true;
}

void RemoveFlags(BeamSymbol* symbol) {
    // Collected first, because unlinking during the walk would change the children being walked.
    std::vector<Flag*> flags;
    for (BeamSymbolAttribute* attribute : LinkedChildrenOf<BeamSymbolAttributeRel>(symbol))
        if (auto* flag = KindCastUnless<Flag, BeamMarker>(attribute)) flags.push_back(flag);
    if (flags.empty()) return;
    Document* document = DocumentFor(symbol);
    for (Flag* flag : flags) {
        BeamSymbolAttributeRel::Unlink(symbol, flag);
        if (FontSymbol* glyph = flag->GetGlyph()) {
            // The flag lets go of its glyph before the document is asked to release it, so neither
            // refers to the other when the flag is deleted.
            flag->SetGlyph(nullptr);
            if (document) ReleaseFontSymbol(document, glyph);
        }
        delete flag;
    }
}

std::string FlagNameForValue(uint8_t value) {
    const char* word = NoteValue::FlagWord(value);
    // Fails with "0" for a value that has no flag word, and for the double whole in any case.
    // RestoreFlagOn avoids this by testing IsBeamableValue first.
    Check(word != nullptr && value != NoteValue::kDoubleWhole, "0", kBeamOperationsFile, __LINE__);
    return word;
}

void RestoreFlag(BeamSymbol* symbol) {
    RestoreFlagOn(gPort, symbol);
}

namespace {

void RestoreFlagOn(GraphicPort* port, BeamSymbol* symbol) {
    auto* stem = KindCast<Stem>(symbol);
    // A rest carries no flag, so there is nothing to restore.
    if (!stem) return;
    const uint8_t value = ValueCodeOfInBeamOperations(stem);
    if (!IsBeamableValue(value)) return;
    Note* note = stem->FirstNote();
    Check(note != nullptr, "n", kBeamOperationsFile, __LINE__);
    Chords* chord = ChordNoteRel::GetChord(note);
    Check(chord != nullptr, "ch", kBeamOperationsFile, __LINE__);
    // A stem keeps one flag: a flag already there stays.
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(symbol))
        if (dynamic_cast<Flag*>(attribute)) return;
    // On a beam the stem's end lay on the beam line; without it the stem goes back to its default
    // length. This happens before the flag is attached, so that the flag meets the final stem.
    stem->SetLength(stem->DefaultLength(GetPrefStemLength()));
    const bool grace = dynamic_cast<GraceChord*>(chord) != nullptr;
    const std::string name =
        (grace ? std::string(kBeamOperationsGracePrefix) : std::string()) + FlagNameForValue(value);
    Document* document = DocumentFor(stem);
    if (!document) return;
    AttachFlag(port ? port : gPort, document, stem, name);
}

} // namespace

void EraseBeam(GraphicPort*, WindowSheet* sheet, Beam* beam) {
    if (!sheet) return;
    const std::vector<BeamMarker*> markers = beam->Markers();
    // The whole beam stands on the sheet under its first marker, so removing that one erases it.
    // This has to come before the first marker is unlinked, as Unbeam does.
    if (!markers.empty() && sheet->Contains(markers.front())) sheet->Remove(markers.front(), false, true);
}

void RedrawBeamSymbol(GraphicPort*, WindowSheet* sheet, BeamSymbol* symbol) {
    if (!sheet) return;
    Page* page = PageDrawContext::Current().page;
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        sheet->Remove(rest, false, true);
        sheet->Insert(page, rest, false);
    } else if (auto* stem = dynamic_cast<Stem*>(symbol)) {
        // A stem is redrawn through its chord symbol; a stem without one is left as it is.
        if (ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem)) {
            sheet->Remove(chordSymbol, false, true);
            sheet->Insert(page, chordSymbol, false);
        }
    }
}

void RedrawBeam(GraphicPort* port, WindowSheet* sheet, Beam* beam) {
    if (!sheet) return;
    const std::vector<BeamMarker*> markers = beam->Markers();
    if (markers.empty()) return;
    sheet->Insert(PageDrawContext::Current().page, markers.front(), false);
    // The stems and rests are redrawn too, because laying out the beam may have moved their ends
    // or places.
    for (BeamMarker* marker : markers)
        if (BeamSymbol* holder = marker->GetHolder()) RedrawBeamSymbol(port, sheet, holder);
}
