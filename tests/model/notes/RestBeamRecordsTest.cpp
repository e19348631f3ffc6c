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
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/DocStaff.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class RestBeamRecordsTest : public ChordFixture {};

TEST_F(RestBeamRecordsTest, ClassesAreRegisteredWithTheirRecordsPointersAndSwaps) {
    const std::vector<FieldSwap> eventSwaps = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                               Word32(24), Word32(28), Word32(32)};
    std::vector<FieldSwap> noteOnSwaps = eventSwaps;
    noteOnSwaps.push_back(Word16(36));
    struct Case {
        const ClassRegistration& record;
        const char* name;
        int size;
        int id;
        std::vector<int> pointers;
        std::vector<FieldSwap> swaps;
        std::vector<int> tables; // offsets of the virtual-table words
    } cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size);
        EXPECT_EQ(BuiltRecordFor(c.id), &c.record);
        std::vector<int> pointers;
        for (int i = 0; i < c.record.PointerFields()->Size(); ++i)
            pointers.push_back(c.record.PointerFields()->At(i));
        EXPECT_EQ(pointers, c.pointers);
        Administrator& creator = *c.record.Creator();
        std::vector<int> tableBytes;
        for (int offset : c.tables)
            for (int i = 0; i < 4; ++i)
                tableBytes.push_back(offset + i);
        EXPECT_EQ(BytesWrittenByRestore(creator, c.size), tableBytes);
        std::vector<uint8_t> expected(c.size);
        for (int i = 0; i < c.size; ++i)
            expected[i] = static_cast<uint8_t>(i);
        for (const FieldSwap& swap : c.swaps)
            std::reverse(expected.begin() + swap.offset, expected.begin() + swap.offset + swap.width);
        EXPECT_EQ(SwappedImage(creator, c.size), expected);
    }
}

TEST_F(RestBeamRecordsTest, AScoreOfRestsDotsTremolosBeamsAndEventsIsSavedAndReloadedByteForByte) {
    std::vector<BeamSymbol*> group;
    for (int i = 0; i < 3; ++i) {
        ChordSpec spec;
        spec.x = 100 + 300 * i;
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
    score->BeamOver(&port, group, beam);
    score->Dots(&port, AsVoiceSymbol(rest), 1);
    ChordSpec tremoloChord;
    tremoloChord.value = 2;
    ChordSymbol* chord = Chord(tremoloChord, 1);
    score->Dots(&port, ScoreBuilder::ChordOf(chord), 2);
    VoiceSymbolAttributeRel::Link(ScoreBuilder::ChordOf(chord),
                                  new Tremolo(AcquireFontSymbol(&port, score->GetDocument(), "TremoloDue")));
    DocStaff* staff = score->DocStaffAt(0);
    SoundEventUpkeep::AttachNoteEvents(chord->FirstStem()->FirstNote(), MeasureAt(1), {1, 0}, {3, 0},
                                       {staff, staff->GetVoiceSlot(2), 67, false, false});

    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
