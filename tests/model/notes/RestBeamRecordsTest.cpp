// The records of rests, dots, tremolos, beams, beam markers and note events:
// registration, restore and byte-order swap; and a score holding all of them
// saved and reloaded byte for byte.
#include "ChordFixture.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/DocStaff.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Adds no members, so the tests work directly with what ChordFixture provides: the score, the
// drawing port, the edit manager and the save and load helpers. Objects are made in two ways here:
// through the score, which puts them on a page, or with plain new, which leaves them on no staff.
class RestBeamRecordsTest : public ChordFixture {};

TEST_F(RestBeamRecordsTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    // Words that both note event records swap. The word at 32 is swapped although it is not in the
    // pointer lists of the event rows below, and the four bytes at 20 have no swap.
    const std::vector<FieldSwap> eventSwaps = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                               Word32(24), Word32(28), Word32(32)};
    std::vector<FieldSwap> noteOnSwaps = eventSwaps;
    // A note-on record is a note-off record with one 16-bit field added at the end: 36 bytes plus
    // 2 gives the 38 in its row.
    noteOnSwaps.push_back(Word16(36));
    // In each row the offsets of the pointer list come back as Word32 entries in the swap list,
    // since a pointer field takes a 32-bit swap like a number. When a record's layout changes, its
    // size, pointers and swaps have to change here together.
    const RecordCase cases[] = {
        {Pause::Record,
         "Pause",
         52,
         26,
         {4, 8, 12, 20, 30},
         {Word32(4), Word32(8), Word32(12), Word32(20), Word32(30), Word32(34), Word32(38), Word32(42)},
         {0, 16, 26}},
        {Dot::Record,
         "Dot",
         38,
         30,
         {4, 8, 20},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word16(28), Word32(30), Word32(34)},
         {0}},
        {Tremolo::Record, "Tremolo", 24, 48, {4, 8, 20}, {Word32(4), Word32(8), Word32(20)}, {0}},
        {BeamMarker::Record,
         "BeamMarker",
         34,
         64,
         {4, 8, 16, 20},
         {Word32(4), Word32(8), Word32(16), Word32(20)},
         {0, 12}},
        {Beam::Record, "Beam", 10, 65, {4}, {Word32(4)}, {0}},
        {NoteOff::Record, "NoteOff", 36, 77, {4, 8, 12, 16, 24, 28}, eventSwaps, {0}},
        {NoteOn::Record, "NoteOn", 38, 78, {4, 8, 12, 16, 24, 28}, noteOnSwaps, {0}},
    };
    for (const RecordCase& c : cases)
        ExpectRecord(c);
}

TEST_F(RestBeamRecordsTest, AScoreOfRestsDotsTremolosBeamsAndEventsIsSavedAndReloadedByteForByte) {
    // Holds stems and a rest side by side, because a beam can span both. Members are added from
    // left to right: stems at x 100, 400 and 700, then the rest at 950.
    std::vector<BeamSymbol*> group;
    for (int i = 0; i < 3; ++i) {
        ChordSpec spec;
        spec.x = 100 + 300 * i;
        // The middle chord is a sixteenth between two eighths, so the beam group has mixed values
        // and not just one plain beam.
        spec.value = i == 1 ? 16 : 8;
        spec.steps = {static_cast<int16_t>(4 + i)};
        group.push_back(Chord(spec)->FirstStem());
    }
    RestSpec restSpec;
    restSpec.x = 950;
    restSpec.value = 8;
    restSpec.beamY = -200;
    Pause* rest = score->Rest(&port, MeasureAt(0), restSpec);
    group.push_back(rest);
    BeamSpec beam;
    beam.stemsOnRests = true;
    beam.flips = {255, 16};
    // The beam comes after the whole group is built, as it takes the finished list of stems and
    // the rest.
    score->BeamOver(&port, group, beam);
    score->Dots(&port, AsVoiceSymbol(rest), 1);
    ChordSpec tremoloChord;
    tremoloChord.value = 2;
    ChordSymbol* chord = Chord(tremoloChord, 1);
    score->Dots(&port, ScoreBuilder::ChordOf(chord), 2);
    VoiceSymbolAttributeRel::Link(ScoreBuilder::ChordOf(chord),
                                  new Tremolo(AcquireFontSymbol(&port, score->GetDocument(), "TremoloDue")));
    DocStaff* staff = score->DocStaffAt(0);
    // With both tie flags false the note gets a note-on at beat 1 and a note-off at beat 3, so
    // both event classes end up in the saved score.
    SoundEventUpkeep::AttachNoteEvents(chord->FirstStem()->FirstNote(), MeasureAt(1), {1, 0}, {3, 0},
                                       {staff, staff->GetVoiceSlot(2), 67, false, false});

    const std::vector<uint8_t> saved = SaveBytes();
    // An assertion and not an expectation: if the load fails, comparing a second save would say
    // nothing about the records.
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // The second save is written after the load, so a saved field that loading drops or alters
    // shows up as a differing byte.
    EXPECT_EQ(SaveBytes(), saved);
}

// The clones go into the document they came from, so a glyph looked up there has to be the same
// object the original uses. Values are gathered into int vectors so that one failed comparison
// prints them all.
TEST_F(RestBeamRecordsTest, ClonesKeepTheirValuesAndTakeTheGlyphInTheTarget) {
    Document* document = score->GetDocument();
    FontSymbol* eighth = AcquireFontSymbol(&port, document, "Pausa8");
    auto* rest = new Pause(eighth, 300, 2500, 8);
    rest->SetHidden(1);
    rest->SetStaffY(-150); // on no staff: stored as it is
    Pause* restCopy = rest->CloneToDocument(&port, document);
    EXPECT_EQ(restCopy->GetGlyph(), eighth);
    // One count for the rest and one for its copy; a clone that shared the glyph without counting
    // itself would leave 1 here.
    EXPECT_EQ(eighth->GetRefCount(), 2);
    EXPECT_EQ(std::vector<int>({restCopy->GetOffset().h, restCopy->GetOffset().v, restCopy->GetValueCode(),
                                restCopy->IsHidden(), restCopy->GetBeamY()}),
              std::vector<int>({300, 2500, 8, 1, -150}));

    auto* dot = new Dot(50, 2, 7, -9, AcquireFontSymbol(&port, document, "Punto"));
    Dot* dotCopy = dot->CloneToDocument(&port, document);
    EXPECT_EQ(std::vector<int>({dotCopy->GetSpacing(), dotCopy->GetCount(), dotCopy->GetOffset().h,
                                dotCopy->GetOffset().v, dotCopy->GetGlyph() == dot->GetGlyph()}),
              std::vector<int>({50, 2, 7, -9, 1}));
    auto* tremolo = new Tremolo(AcquireFontSymbol(&port, document, "TremoloDue"));
    EXPECT_EQ(tremolo->CloneToDocument(&port, document)->GetGlyph(), tremolo->GetGlyph());

    auto* marker = new BeamMarker(1);
    marker->SetNoteValue(32);
    marker->SetFlipValue(16);
    marker->SetSide(BeamMarker::kLeft);
    marker->SetSpareByte(9);
    marker->SetBeamValue(16);
    // Markers and beams clone without a port or document, as they have no glyph to look up in the
    // target.
    BeamMarker* markerCopy = marker->Clone();
    EXPECT_EQ(
        std::vector<int>({markerCopy->GetNoteValue(), markerCopy->GetFlipValue(), markerCopy->GetSide(),
                          markerCopy->GetSpareByte(), markerCopy->GetBeamValue(), markerCopy->HasRestStem()}),
        std::vector<int>({32, 16, 'L', 9, 16, 1}));
    auto* beam = new Beam();
    beam->SetDirection(Beam::kDown);
    beam->SetKind(Beam::kCrossStaff);
    Beam* beamCopy = beam->Clone();
    EXPECT_EQ(beamCopy->GetDirection(), Beam::kDown);
    // The direction is copied but the cross-staff kind is not: the copy starts as an ordinary
    // beam, while the original stays a cross beam.
    EXPECT_FALSE(beamCopy->IsCrossBeam());
    EXPECT_TRUE(beam->IsCrossBeam());
}

TEST_F(RestBeamRecordsTest, EverySetterIsUndone) {
    RestSpec spec;
    Pause* rest = score->Rest(&port, MeasureAt(0), spec);
    score->Dots(&port, AsVoiceSymbol(rest), 1);
    Dot* dot = nullptr;
    // Walks the rest's attributes to find the dot just added; the lambdas below dereference it, so
    // it must be found before they run.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(rest)))
        dot = dynamic_cast<Dot*>(attribute);
    auto* marker = new BeamMarker(0);
    marker->SetNoteValue(64);
    auto* beam = new Beam();
    DocStaff* staff = score->DocStaffAt(0);
    auto* on = new NoteOn(staff->GetVoiceSlot(1), staff, 60, 64);
    // Pairs a setter with a reader that boils the property down to one int, so one loop can check
    // them all. An offset is folded into a number: SetOffset(1, 2) on the rest reads back as 1 *
    // 10 + 2 = 12.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int()> value;
    };
    const std::vector<Case> cases = {
        {"Pause::SetOffset", [&] { rest->SetOffset(1, 2); },
         [&] { return rest->GetOffset().h * 10 + rest->GetOffset().v; }},
        {"Pause::SetStaffY", [&] { rest->SetStaffY(333); }, [&] { return rest->GetStaffY(); }},
        {"Pause::SetHidden", [&] { rest->SetHidden(5); }, [&] { return int(rest->IsHidden()); }},
        {"Dot::SetCount", [&] { dot->SetCount(3); }, [&] { return dot->GetCount(); }},
        {"Dot::SetOffset", [&] { dot->SetOffset(4, 5); },
         [&] { return dot->GetOffset().h + dot->GetOffset().v; }},
        {"BeamMarker::SetBeamValue", [&] { marker->SetBeamValue(32); },
         [&] { return marker->GetBeamValue(); }},
        {"BeamMarker::SetFlipValue", [&] { marker->SetFlipValue(32); },
         [&] { return marker->GetFlipValue(); }},
        {"BeamMarker::ChangeSide", [&] { marker->ChangeSide('R'); }, [&] { return marker->GetSide(); }},
        {"Beam::SetDirection", [&] { beam->SetDirection('U'); }, [&] { return beam->GetDirection(); }},
        {"NoteOn::SetVelocity", [&] { on->SetVelocity(90); }, [&] { return on->GetVelocity(); }},
        {"NoteOn::SetPitch", [&] { on->SetPitch(61); }, [&] { return on->GetPitch(); }},
    };
    // The objects were built before this loop, and each setter gets an edit of its own, so one
    // Undo takes back just that setter. As each case ends at its old value, the order of the cases
    // does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.value();
        Manager().BeginEdit();
        c.set();
        Manager().EndEdit();
        // Without this check a setter that changed nothing would pass the undo test, since the old
        // value would still be there.
        EXPECT_NE(c.value(), before);
        Manager().Undo();
        EXPECT_EQ(c.value(), before);
    }
}

} // namespace
