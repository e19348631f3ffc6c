/*
 * Works out a note's pitch from its staff step, the clef and key in force, and its own accidental.
 * The step plus the clef's offset gives a diatonic index counted from middle C, which splits into
 * an octave and a degree; a table then turns degree and key into semitones. The clef is searched
 * back through earlier measures of the staff, the key only within the measure's system. While a
 * ClefsAndKeysHeld lives, both answers are remembered in one shared store, so clefs, key
 * signatures and measures must stay unchanged until the last holder is gone.
 */
#include "edit/notes/ImpliedAccidental.h"
#include "platform/DebugChecks.h"
#include "store/HeldMemos.h"

#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kImpliedAccidentalModule = "ZunaNote";
constexpr int32_t kImpliedAccidentalMiddleC = 60;
constexpr int32_t kOctave = 12;
constexpr int32_t kDegrees = 7;
// The key counts flats as negative and sharps as positive. Its table column is key + 7, so key 0,
// the natural pitches, is column 7.
constexpr int32_t kLowestKey = -7;
constexpr int32_t kImpliedAccidentalHighestKey = 7;

// Rows by degree C .. B, columns by key -7 .. +7.
constexpr int8_t kKeyDegreeTable[kDegrees][kImpliedAccidentalHighestKey - kLowestKey + 1] = {
    {-1, -1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3},
    {3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 5},
    {4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6},
    {6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 10, 10, 10},
    {10, 10, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 12},
};

// Alteration codes that move the pitch.
constexpr uint8_t kSharp = 1;
constexpr uint8_t kFlat = 2;
constexpr uint8_t kDoubleSharp = 3;
constexpr uint8_t kDoubleFlat = 4;

// Rounds down where plain C++ division rounds toward zero. With b = 7, a = -1 gives -((1 + 6) / 7)
// = -1 and a = -8 gives -2; plain division would give 0 and -1. The divisor must be positive.
int32_t FloorDivInImpliedAccidental(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct PlaceInImpliedAccidental {
    int32_t degree;
    int32_t octave;
};

// Rounding the octave down keeps the degree within 0 .. 6 for negative indexes too, as the table
// row requires. Index -1 becomes octave -1, degree 6: the B just below middle C, pitch 60 - 12 +
// 11 = 59.
PlaceInImpliedAccidental PlaceOf(int32_t index) {
    const int32_t octave = FloorDivInImpliedAccidental(index, kDegrees);
    return PlaceInImpliedAccidental{index - octave * kDegrees, octave};
}

// Climbs from note to chord to voice to measure staff. The result is null when a link is missing,
// and callers must allow for that.
MeasureStaff* MeasureStaffOfNoteInImpliedAccidental(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

PlaceInImpliedAccidental NotePlace(GraphicPort* port, Note* note) {
    const uint8_t kind = FindClefInForce(port, MeasureStaffOfNoteInImpliedAccidental(note), note);
    return PlaceOf(ClefPitchOffset(note->GetStep(), kind));
}

// The clef in force at the end of the measure staff, or before a limit: its
// clef change of the greatest place (of two at one place, the later in the
// staff), else its line-start clef; with `drawnOnly`, only clefs that draw a
// glyph count. With a limit, only clef changes standing strictly before it
// count: a clef change at a stem's very place comes after that note. A
// line-start clef comes before every change, wherever the staff's order puts it.
Claf* ClefInForceInImpliedAccidental(MeasureStaff* measureStaff, const int32_t* limit, bool drawnOnly) {
    Claf* start = nullptr;
    Claf* change = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        auto* clef = dynamic_cast<Claf*>(symbol);
        if (!clef || (drawnOnly && !clef->GetGlyph())) continue;
        // A clef that is not a MovingClaf is the line-start clef. It is taken before the limit is
        // looked at, so it remains the fallback even for a note at x 0.
        if (!dynamic_cast<MovingClaf*>(clef)) {
            start = clef;
            continue;
        }
        const int32_t x = clef->_x;
        // With changes at 300 and 700 and a limit of 700, the one at 700 is skipped and the one at
        // 300 wins; with a limit of 300 both are skipped and the line-start clef answers.
        if (limit && x >= *limit) continue;
        if (!change || x >= change->_x) change = clef;
    }
    return change ? change : start;
}

const Claf* LastClefInImpliedAccidental(MeasureStaff* measureStaff, const int32_t* limit) {
    return ClefInForceInImpliedAccidental(measureStaff, limit, false);
}

// While a ClefsAndKeysHeld lives: the clef kind in force on each measure
// staff asked (none kept for one with in-measure clef changes), and the key in
// force of each measure and document staff asked.
struct HeldClefsAndKeys {
    // Number of live holders. The maps are read and filled only while this is above zero.
    int depth = 0;
    std::unordered_map<MeasureStaff*, int16_t> clef; // -1: the staff has clef changes
    std::map<std::pair<Measure*, DocStaff*>, int8_t> key;
};
HeldClefsAndKeys gHeldClefsAndKeys;

// Lies outside the range of a uint8_t clef kind, so it cannot be mistaken for one; this is why the
// map stores int16_t.
constexpr int16_t kClefChangesInMeasure = -1;

uint8_t ClefInForceAtUnheld(MeasureStaff* measureStaff, int32_t x) {
    if (const Claf* clef = LastClefInImpliedAccidental(measureStaff, &x))
        return ClafKinds::Sound(clef->GetKind());
    // Earlier measure staves are read without a limit, since everything in them comes before x.
    // The nearest one that has a clef decides, and a staff with no clef up to here reads as
    // treble.
    for (MeasureStaff* earlier = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff); earlier;
         earlier = DocMeasureStaffRel::PreviousMeasureStaff(earlier))
        if (const Claf* clef = LastClefInImpliedAccidental(earlier, nullptr))
            return ClafKinds::Sound(clef->GetKind());
    return ClafKinds::kTreble;
}

int8_t KeyInForceUnheld(Measure* measure, DocStaff* docStaff) {
    System* system = SystemMeasureRel::GetSystem(measure);
    if (!system) {
        // A measure outside a system has no neighbours to search, so only its own signature
        // counts, and without one the key is 0.
        ClafSignature* own = FindKeySignature(measure, docStaff);
        return own ? own->GetKey() : 0;
    }
    // The system's measures up to this one, searched from this one back.
    int8_t key = 0;
    // Walks from the system's first measure up to this one, each signature replacing the one
    // before. With key 2 in the first measure and -3 in the fourth, the third measure gets 2 and
    // the fourth gets -3. Earlier systems are not consulted, so with no signature in this system
    // up to here the key is 0.
    for (Measure* earlier : Children<SystemMeasureRel>(system)) {
        if (ClafSignature* signature = FindKeySignature(earlier, docStaff)) key = signature->GetKey();
        // The stop comes after the signature is read, so a measure's own key change already
        // applies to it.
        if (earlier == measure) break;
    }
    return key;
}

} // namespace

ClefsAndKeysHeld::ClefsAndKeysHeld() {
    HeldMemos::Enter();
    ++gHeldClefsAndKeys.depth;
}

ClefsAndKeysHeld::~ClefsAndKeysHeld() {
    HeldMemos::Leave();
    // Holders may nest: an inner one leaves the answers in place for the outer one. The last one
    // must empty both maps, because their keys are plain pointers and later edits could make the
    // answers wrong.
    if (--gHeldClefsAndKeys.depth > 0) return;
    gHeldClefsAndKeys.clef.clear();
    gHeldClefsAndKeys.key.clear();
}

int8_t KeyDegreeSemitones(int32_t degree, int32_t key) {
    // A key beyond seven accidentals is read as seven, which keeps the column inside the table.
    // The degree is not limited here, so callers must pass 0 .. 6.
    key = std::clamp(key, kLowestKey, kImpliedAccidentalHighestKey);
    return kKeyDegreeTable[degree][key - kLowestKey];
}

// The result is in semitones from middle C, not an absolute pitch. Index 3 in key 1 gives 6 (F
// sharp), and index 10, an octave higher, gives 12 + 6 = 18.
int32_t KeyDegreePitch(int32_t index, int32_t key) {
    const PlaceInImpliedAccidental place = PlaceOf(index);
    return kOctave * place.octave + KeyDegreeSemitones(place.degree, key);
}

int32_t ClefPitchOffset(int32_t step, uint8_t clefKind) {
    return step + ClafKinds::StepOffset(clefKind);
}

uint8_t FindClefInForce(GraphicPort*, MeasureStaff* measureStaff, Note* note) {
    Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
    // A null note or one without a stem is read at x 0, so clef changes at 0 or later do not count
    // for it.
    return FindClefInForceAt(measureStaff, stem ? stem->GetPlacement().x : 0);
}

uint8_t FindClefInForceAt(MeasureStaff* measureStaff, int32_t x) {
    if (!measureStaff) return ClafKinds::kTreble;
    if (gHeldClefsAndKeys.depth == 0) return ClefInForceAtUnheld(measureStaff, x);
    auto found = gHeldClefsAndKeys.clef.find(measureStaff);
    if (found == gHeldClefsAndKeys.clef.end()) {
        // Without clef changes in the measure, the clef in force is the same at every x.
        bool changes = false;
        // One clef change anywhere in the measure makes the answer depend on x, so no single kind
        // can be stored for this measure staff.
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
            changes = changes || dynamic_cast<MovingClaf*>(symbol) != nullptr;
        const int16_t kind = changes ? kClefChangesInMeasure : ClefInForceAtUnheld(measureStaff, x);
        found = gHeldClefsAndKeys.clef.emplace(measureStaff, kind).first;
    }
    // Here the store saves nothing but the scan for changes; the clef is searched anew for each x.
    if (found->second == kClefChangesInMeasure) return ClefInForceAtUnheld(measureStaff, x);
    const auto kind = static_cast<uint8_t>(found->second);
    CheckHeldAnswer(
        kind, [&] { return ClefInForceAtUnheld(measureStaff, x); }, "ClefsAndKeysHeld: a held clef changed",
        __LINE__);
    return kind;
}

// Looks only inside this measure staff. Null means that it has no matching clef itself, even if
// one carries over from an earlier measure.
Claf* ClefAtEndOf(MeasureStaff* measureStaff, bool drawnOnly) {
    return measureStaff ? ClefInForceInImpliedAccidental(measureStaff, nullptr, drawnOnly) : nullptr;
}

ClafSignature* FindKeySignature(Measure* measure, DocStaff* docStaff) {
    Check(measure && docStaff, "m && ds", kImpliedAccidentalModule, __LINE__);
    return FirstSymbolOfKind<ClafSignature>(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
}

// A key holds for the whole measure, so one stored value per measure and staff is enough, with no
// special case like the one for clef changes.
int8_t KeyInForce(Measure* measure, DocStaff* docStaff) {
    if (gHeldClefsAndKeys.depth == 0) return KeyInForceUnheld(measure, docStaff);
    const auto place = std::make_pair(measure, docStaff);
    auto found = gHeldClefsAndKeys.key.find(place);
    if (found == gHeldClefsAndKeys.key.end())
        found = gHeldClefsAndKeys.key.emplace(place, KeyInForceUnheld(measure, docStaff)).first;
    else
        CheckHeldAnswer(
            found->second, [&] { return KeyInForceUnheld(measure, docStaff); },
            "ClefsAndKeysHeld: a held key changed", __LINE__);
    return found->second;
}

int32_t NaturalPitch(GraphicPort* port, Note* note) {
    const PlaceInImpliedAccidental place = NotePlace(port, note);
    // Key 0 picks the natural column, so neither the key signature nor the note's own accidental
    // affects this result.
    return kImpliedAccidentalMiddleC + kOctave * place.octave + KeyDegreeSemitones(place.degree, 0);
}

int32_t KeyPitch(GraphicPort* port, Note* note) {
    MeasureStaff* measureStaff = MeasureStaffOfNoteInImpliedAccidental(note);
    // Outside a measure staff the note is read in key 0 and treble clef. The note's own accidental
    // is ignored: index 3 in key 1 gives 60 + 6 = 66, where the natural pitch is 65.
    const int8_t key = measureStaff ? KeyInForce(MeasureMeasureStaffRel::GetMeasure(measureStaff),
                                                 DocMeasureStaffRel::GetDocStaff(measureStaff))
                                    : 0;
    return kImpliedAccidentalMiddleC +
           KeyDegreePitch(ClefPitchOffset(note->GetStep(), FindClefInForce(port, measureStaff, note)), key);
}

// The key signature is not consulted: a note that the key sharpens sounds sharp only if its own
// accidental code says so.
int32_t SoundingPitch(GraphicPort* port, Note* note) {
    return SoundingPitchOfNatural(note, NaturalPitch(port, note));
}

// Takes the natural pitch as an argument, so a caller that already has it avoids another clef
// search. Codes other than the four listed leave the pitch as it is.
int32_t SoundingPitchOfNatural(Note* note, int32_t natural) {
    switch (note->GetAccidentalCode()) {
    case kSharp:
        return natural + 1;
    case kFlat:
        return natural - 1;
    case kDoubleSharp:
        return natural + 2;
    case kDoubleFlat:
        return natural - 2;
    default:
        return natural;
    }
}

uint8_t ImpliedAccidental(GraphicPort* port, Note* note) {
    MeasureStaff* measureStaff = MeasureStaffOfNoteInImpliedAccidental(note);
    if (!measureStaff) return 0;
    const PlaceInImpliedAccidental place = NotePlace(port, note);
    const int8_t key = KeyInForce(MeasureMeasureStaffRel::GetMeasure(measureStaff),
                                  DocMeasureStaffRel::GetDocStaff(measureStaff));
    // The octave cancels out, so comparing degrees is enough. Degree 3 in key 1 gives 6 - 5 = 1, a
    // sharp; degree 6 in key -1 gives 10 - 11 = -1, a flat.
    const int32_t difference = KeyDegreeSemitones(place.degree, key) - KeyDegreeSemitones(place.degree, 0);
    if (difference == 0) return 0;
    if (difference == 1) return kSharp;
    if (difference == -1) return kFlat;
    // No table entry differs from its row's key 0 value by more than one, so this is reached only
    // if the table is changed.
    AssertFailed("0", kImpliedAccidentalModule, __LINE__);
}
