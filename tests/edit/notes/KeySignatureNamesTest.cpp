// Key-signature glyph names and the lookups of the key and clef in force.
#include "edit/notes/KeySignatureNames.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/KeySignatureInsertion.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks how a key number turns into a glyph name and back into a key part, then how the key and
// clef in force are found on a staff. The name tests work on plain strings and need no score. The
// lookup tests share a fixture holding two systems of three measures; each places its own
// signatures and clefs in single cells, then asks from other measures, so results depend on
// walking backwards, also over the system break. The last test goes through the insertion itself
// and reads the stored key back.
TEST(KeySignatureNames, BareNamesOfEveryKey) {
    const struct {
        int32_t key;
        const char* name;
        // The key as an unsigned byte, so flats wrap: -1 gives 255 and -7 gives 249.
        uint8_t code;
    } cases[] = {
        {0, "cs1%", 0},           {1, "cs1%D", 1},    {3, "cs1%DDD", 3},
        {7, "cs1%DDDDDDD", 7},    {-1, "cs1%B", 255}, {-2, "cs1%BB", 254},
        {-7, "cs1%BBBBBBB", 249}, {8, "cs1%", 0}, // out of range: a name that still carries its marker
        {-8, "cs1%", 0},          {300, "cs1%", 0},
    };
    for (const auto& c : cases) {
        // Starts with text in it to show that the name is replaced, not appended to.
        std::string name = "left over";
        EXPECT_EQ(BuildKeySignatureName(name, c.key), c.code) << c.key;
        EXPECT_EQ(name, c.name) << c.key;
    }
}

// A name counts as drawing something only if a sharp or flat letter follows its marker: "cs1$---"
// holds naturals alone and is empty, as is a name with no marker.
TEST(KeySignatureNames, EmptyNamesDrawNothing) {
    const struct {
        const char* name;
        bool empty;
    } cases[] = {
        {"cs1%", true},    {"cs12%", true},  {"cs1$---", true}, {"cs1%DD", false},
        {"cs2$bb", false}, {"cs1%B", false}, {"", true},        {"cs1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmptyKeyName(c.name), c.empty) << c.name;
    EXPECT_TRUE(IsEmptyKeyGlyph(nullptr));
}

TEST(KeySignatureNames, TheKeyPartMovesToAnotherClef) {
    EXPECT_EQ(KeyNameForClef("cs1%DD", 2), "cs2%DD");
    // The clef number may have two digits, so the key part is found by its marker and not by a
    // fixed position.
    EXPECT_EQ(KeyNameForClef("cs12$-bbD", 1), "cs1$-bbD");
    // A damaged name without its marker stands for no accidentals.
    EXPECT_EQ(KeyNameForClef("cs1DD", 2), "cs2%");
    EXPECT_EQ(KeyNameForClef("cs1%DD", 40), "cs1%DD"); // a kind out of range is the treble clef
    // Names from a file are cut at the longest name a key can have.
    const std::string longName = "cs1%" + std::string(400, 'D');
    // The key part keeps the marker and loses only the three characters of "cs1", hence the 3.
    EXPECT_EQ(KeyPartOfName(longName).size(), KeyNames::kLongestName - 3);
}

class KeySignatureLookupTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // Two systems of three measures.
        score.emplace().Pages({2}).Preferences().Staves(&port).Measures(3);
    }
    // Counts measures from 0 through both systems: index 4 is system 1, position 1.
    Measure* MeasureAt(int index) { return score->MeasuresOf(index / 3).at(index % 3); }
    MeasureStaff* Cell(int index, int staff = 0) { return score->MeasureStaffAt(MeasureAt(index), staff); }
    DocStaff* Staff(int index = 0) { return score->DocStaffAt(index); }

    RecordingPort port;
    // Empty until SetUp has run the base fixture's setup, then built in place.
    std::optional<ScoreBuilder> score;
};

TEST_F(KeySignatureLookupTest, TheKeyInForceComesFromTheNearestSignatureBefore) {
    std::string name;
    // Key and mode start nonzero, so the zeros expected below must have been written by the
    // lookup.
    int8_t key = 5;
    uint8_t mode = 1;
    FindKeySignatureInForce(name, nullptr, Staff(), key, mode);
    EXPECT_EQ(name, "cs1%");
    EXPECT_EQ(key, 0);
    EXPECT_EQ(mode, 0);
    FindKeySignatureInForce(name, MeasureAt(4), Staff(), key, mode);
    EXPECT_EQ(name, "cs1%");

    score->Key(&port, MeasureAt(1), 0, 1, 2);
    MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(3), nullptr, 0, 0, -3, 1);
    FindKeySignatureInForce(name, MeasureAt(2), Staff(), key, mode);
    EXPECT_EQ(name, "cs1%DD");
    EXPECT_EQ(key, 2);
    FindKeySignatureInForce(name, MeasureAt(5), Staff(), key, mode); // across the system break
    // The name is bare although the key is -3: the two results must be checked separately.
    EXPECT_EQ(name, "cs1%");
    EXPECT_EQ(key, -3);
    EXPECT_EQ(mode, 1);
    // Another staff has none.
    FindKeySignatureInForce(name, MeasureAt(5), Staff(1), key, mode);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(FindMeasureStaffKeySignature(MeasureAt(3), Cell(3))->GetKey(), -3);
    // This lookup reads one cell and does not walk back, though the key of measure 1 is in force
    // here.
    EXPECT_EQ(FindMeasureStaffKeySignature(MeasureAt(2), Cell(2)), nullptr);
}

TEST_F(KeySignatureLookupTest, TheClefInForceIsTheLastChangeElseTheLineStartClef) {
    MeasureStaffMeasStaffSymRel::NewStaticClaf(Cell(0), nullptr, 1, 0, 0, 0);
    MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(1), nullptr, 2, 0, 100, 600, 0);
    // Created after the clef at 600 but standing before it, so choosing by creation order would
    // give 8 instead of 2.
    MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(1), nullptr, 8, 0, 100, 300, 0);
    MeasureStaffMeasStaffSymRel::NewStaticClaf(Cell(3), nullptr, 2, 0, 0, 0);
    EXPECT_EQ(FindMeasureStaffClef(MeasureAt(0), Staff())->GetKind(), 1);
    EXPECT_EQ(FindMeasureStaffClef(MeasureAt(1), Staff())->GetKind(), 2); // greatest offset
    // Only the measure itself is searched; FindClefAtMeasure below is the one that goes back to
    // earlier measures.
    EXPECT_EQ(FindMeasureStaffClef(MeasureAt(2), Staff()), nullptr);
    EXPECT_EQ(FindClefAtMeasure(MeasureAt(2), Staff())->GetKind(), 2);
    EXPECT_EQ(FindClefAtMeasure(MeasureAt(4), Staff())->GetKind(), 2);
    EXPECT_EQ(FindClefAtMeasure(MeasureAt(0), Staff())->GetKind(), 1);
    EXPECT_EQ(FindClefAtMeasure(MeasureAt(2), Staff(1)), nullptr);
    EXPECT_DEATH(FindMeasureStaffClef(nullptr, Staff()), "m && ds, file ClafSignInsertion");
}

TEST_F(KeySignatureLookupTest, MeasuresBeforeAndAfterOnAStaff) {
    EXPECT_EQ(PreviousMeasureOnStaff(MeasureAt(0), Staff()), nullptr);
    EXPECT_EQ(PreviousMeasureOnStaff(MeasureAt(3), Staff()), MeasureAt(2));
    EXPECT_EQ(NextMeasureOnStaff(MeasureAt(2), Staff()), MeasureAt(3));
    EXPECT_EQ(NextMeasureOnStaff(MeasureAt(5), Staff()), nullptr);
}

} // namespace

TEST_F(KeySignatureLookupTest, KeysGoOnStavesWithoutAnyClefAsUnderTheTrebleClef) {
    Manager().BeginEdit();
    // Measures are numbered from 1 here, unlike in MeasureAt: 1 to 2 is the range and the next 2
    // is the key, so the signature starts at MeasureAt(0).
    InsertKeySignature(&port, nullptr, score->GetDocument(), 1, 2, 2, 0, KeyInsertion::kUp,
                       KeyInsertion::kMajorChoice, 0);
    Manager().EndEdit();
    ClafSignature* signature = FindKeySignature(MeasureAt(0), Staff(1));
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->GetKey(), 2);
}
