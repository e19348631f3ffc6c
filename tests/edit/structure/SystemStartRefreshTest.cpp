// The system-start pass after measures are dealt anew: every system starts,
// on every staff, with the clef in force and the key in force; start clefs
// inside a system and key signatures that only repeat the key go; clef and
// key changes stay; one Undo takes the whole step back.
#include "edit/structure/SystemStartRefresh.h"
#include "MeasureScore.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

namespace {

constexpr uint8_t kSystemStartRefreshTestBass = 2;
constexpr int kStaves = ScoreBuilder::kStaffCount;

class SystemStartRefreshTest : public MeasureScore {
protected:
    // The clef kind of a document staff at the start: treble, treble, bass.
    static uint8_t ClefOf(int docStaff) {
        return docStaff == 2 ? kSystemStartRefreshTestBass : ClafKinds::kTreble;
    }

    // Every built system starts with its clefs and with the key of its start
    // (`keys` gives a key by measure index; measures missing have none).
    // A clef change on the first staff in measure 2 makes its later starts bass.
    void Build(const std::map<int, int8_t>& keys, bool clefChange = false) {
        InStep([&] {
            for (int index = 0; index < kMeasures; index += kPerSystem)
                for (int staff = 0; staff < kStaves; ++staff)
                    score->Clef(&port, Built(index), staff,
                                clefChange && staff == 0 && index > 0 ? kSystemStartRefreshTestBass
                                                                      : ClefOf(staff));
            if (clefChange)
                MeasureStaffMeasStaffSymRel::NewMovingClaf(
                    Cell(Built(1), 0),
                    AcquireFontSymbol(&port, Doc(), ClafKinds::GlyphName(kSystemStartRefreshTestBass)),
                    kSystemStartRefreshTestBass, 0, 80, 400, ClafKinds::Y(kSystemStartRefreshTestBass));
            for (auto [index, key] : keys)
                for (int staff = 0; staff < kStaves; ++staff)
                    score->Key(&port, Built(index), staff, ClefOf(staff), key);
        });
    }
    MeasureStaff* Cell(Measure* measure, int docStaff) const {
        int at = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(Doc()))
            if (at++ == docStaff) return DocMeasureStaffRel::FindMeasureStaff(measure, staff);
        return nullptr;
    }
    template <class Kind> std::vector<Kind*> Symbols(Measure* measure, int docStaff) const {
        std::vector<Kind*> found;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(measure, docStaff)))
            if (auto* kind = dynamic_cast<Kind*>(symbol)) found.push_back(kind);
        return found;
    }
    // Two measures a system over the whole score, then the pass.
    void TwoPerSystem() {
        InStep([&] {
            SetMeasuresPerSystem(&port, sheet.get(), Doc(), 1, kMeasures, 2);
            ShiftSystemsToLeftMargin(Doc());
            RefreshSystemStartSymbols(Doc());
        });
    }
};

TEST_F(SystemStartRefreshTest, SystemsStartWithTheClefAndKeyInForce) {
    // Two sharps at the first two starts, three flats from measure 5 on.
    std::map<int, int8_t> keys = {{0, 2}, {3, 2}, {4, -3}};
    for (int index = 2 * kPerSystem; index < kMeasures; index += kPerSystem)
        keys[index] = -3;
    Build(keys, true);
    const std::vector<uint8_t> before = SaveBytes();
    TwoPerSystem();
    ExpectConsistent();
    EXPECT_EQ(Layout(), std::vector<int>(kMeasures / 2, 2));
    const std::vector<Measure*> measures = Measures();
    for (size_t i = 0; i < measures.size(); ++i) {
        const bool start = i % 2 == 0;
        for (int staff = 0; staff < kStaves; ++staff) {
            const std::vector<StaticClaf*> clefs = Symbols<StaticClaf>(measures[i], staff);
            ASSERT_EQ(clefs.size(), start ? 1u : 0u) << "measure " << i + 1 << " staff " << staff;
            const uint8_t clef = staff == 0 && i >= 2 ? kSystemStartRefreshTestBass : ClefOf(staff);
            if (start) {
                EXPECT_EQ(clefs[0]->GetKind(), clef) << "measure " << i + 1 << " staff " << staff;
                EXPECT_EQ(std::string(clefs[0]->GetGlyph()->GetName()), ClafKinds::GlyphName(clef));
            }
            const std::vector<ClafSignature*> signatures = Symbols<ClafSignature>(measures[i], staff);
            // The change in measure 5 stays; there the key of measure 4 went.
            ASSERT_EQ(signatures.size(), start ? 1u : 0u) << "measure " << i + 1 << " staff " << staff;
            if (start) {
                EXPECT_EQ(signatures[0]->GetKey(), i < 4 ? 2 : -3) << "measure " << i + 1;
                // Measure 3 starts a system only now: its key is drawn for the
                // bass clef in force there, not for the treble of measure 1.
                if (i == 2) {
                    EXPECT_EQ(std::string(signatures[0]->GetGlyph()->GetName()),
                              ClafSignature::GlyphName(clef, 0, 2))
                        << "staff " << staff;
                }
            }
        }
    }
    // The clef change stays where it was.
    EXPECT_EQ(Symbols<MovingClaf>(measures[1], 0).size(), 1u);

    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(SystemStartRefreshTest, AReturnToNoKeyStaysAndLaterStartsGetNoKey) {
    Build({{0, 2}, {3, 2}, {4, 0}});
    TwoPerSystem();
    ExpectConsistent();
    const std::vector<Measure*> measures = Measures();
    for (int staff = 0; staff < kStaves; ++staff) {
        ASSERT_EQ(Symbols<ClafSignature>(measures[2], staff).size(), 1u);
        EXPECT_EQ(Symbols<ClafSignature>(measures[3], staff).size(), 0u);
        ASSERT_EQ(Symbols<ClafSignature>(measures[4], staff).size(), 1u);
        EXPECT_EQ(Symbols<ClafSignature>(measures[4], staff)[0]->GetKey(), 0);
        for (size_t i = 5; i < measures.size(); ++i)
            EXPECT_EQ(Symbols<ClafSignature>(measures[i], staff).size(), 0u) << "measure " << i + 1;
    }
}

TEST_F(SystemStartRefreshTest, MeasuresPushedToASystemStartByAnInsertionShowItsClefAndKey) {
    Build({{0, 2}, {3, 2}, {6, 2}, {9, 2}, {12, 2}, {15, 2}});
    InStep([&] { InsertMeasures(&port, sheet.get(), Doc(), 1, 1); });
    ExpectConsistent();
    // Measure 3 now starts the second system, measure 4 no longer does.
    for (int staff = 0; staff < kStaves; ++staff) {
        EXPECT_EQ(Symbols<StaticClaf>(Built(2), staff).size(), 1u) << staff;
        EXPECT_EQ(Symbols<ClafSignature>(Built(2), staff).size(), 1u) << staff;
        EXPECT_TRUE(Symbols<StaticClaf>(Built(3), staff).empty()) << staff;
        EXPECT_TRUE(Symbols<ClafSignature>(Built(3), staff).empty()) << staff;
    }
}

TEST_F(SystemStartRefreshTest, AStaffWithoutAnyStartClefGetsNone) {
    // A damaged score: no clef at all. The pass makes none and ends.
    TwoPerSystem();
    ExpectConsistent();
    for (Measure* measure : Measures())
        EXPECT_TRUE(Symbols<StaticClaf>(measure, 0).empty());
}

} // namespace
