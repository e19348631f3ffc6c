// The record of a cross-staff beam: registration, restore and swap, a score
// holding one saved and reloaded with its kind, and its copies.
#include "model/notes/CrossBeam.h"
#include "ChordFixture.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ScoreLoadCheck.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CrossBeamTest : public ChordFixture {};

// Passed to ExpectRecord as part of the expected record, so a change to the registered id makes
// the first test fail.
constexpr int kCrossBeamId = 107;

TEST_F(CrossBeamTest, TheClassIsRegisteredWithItsRecordPointersAndSwaps) {
    // The same three offsets, 4, 14 and 18, are expected both as pointers and as four-byte swapped
    // words. The last word ends at 18 + 4 = 22, exactly the record's size.
    ExpectRecord({CrossBeam::Record,
                  "CrossBeam",
                  22,
                  kCrossBeamId,
                  {4, 14, 18},
                  {Word32(4), Word32(14), Word32(18)},
                  {0, 10}});
}

TEST_F(CrossBeamTest, ACrossStaffBeamInItsMeasureIsSavedAndReloadedByteForByte) {
    // Two separate chords give the beam two stems to join: x 200 with step 4, then x 600 with step
    // 5, both of value 8.
    std::vector<BeamSymbol*> stems;
    for (int i = 0; i < 2; ++i) {
        ChordSpec spec;
        spec.x = 200 + 400 * i;
        spec.value = 8;
        spec.steps = {static_cast<int16_t>(4 + i)};
        stems.push_back(Chord(spec)->FirstStem());
    }
    auto* cross = new CrossBeam();
    EXPECT_TRUE(cross->IsCrossBeam());
    cross->SetDirection(Beam::kDown);
    for (BeamSymbol* stem : stems) {
        // Each marker is linked twice, to its stem and to the beam, and this is what ties the two
        // together. The beam itself holds no direct link to a stem.
        auto* marker = new BeamMarker(0);
        BeamSymbolAttributeRel::Link(stem, marker);
        marker->SetNoteValue(8);
        marker->SetBeamValue(8);
        BeamBeamMarkerRel::Link(cross, marker);
    }
    MeasureMeasureSymbolRel::Link(MeasureAt(0), cross);

    const std::vector<uint8_t> saved = SaveBytes();
    // ASSERT stops the test on a failed load, since the comparison and structure check below make
    // sense only on a loaded score. The pointers taken before the load are not used after it; the
    // root document is fetched anew from the pool.
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
    // The structure check walks the measure's symbols, the beam's measure-symbol part among them.
    EXPECT_TRUE(ScoreStructureLoadable(static_cast<Document*>(Pool().RootDocument())));
}

TEST_F(CrossBeamTest, CopiesKeepTheDirectionAndNoMarkers) {
    auto* cross = new CrossBeam();
    cross->SetDirection(Beam::kUp);
    for (CrossBeam* copy : {cross->CloneCrossBeam(), cross->CloneToDocument(score->GetDocument())}) {
        EXPECT_TRUE(copy->IsCrossBeam());
        EXPECT_EQ(copy->GetDirection(), Beam::kUp);
        EXPECT_TRUE(copy->Markers().empty());
        delete copy;
    }
    delete cross;
    // An ordinary beam must answer no, so that the kind check tells the two classes apart.
    auto* plain = new Beam();
    EXPECT_FALSE(plain->IsCrossBeam());
    delete plain;
}

} // namespace
