// Staves of the five arrangements added to every system of a score of two
// pages: their document staves pair with the staves of every system, which
// are numbered again; start clefs by place, the score's time and key
// signatures copied into every measure, the connection signs of the double
// staves; every page spread again. A request that cannot be carried out is
// refused before anything is made; Undo is byte for byte.
#include "edit/structure/StaffAddition.h"
#include "PageScore.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/BarlineRanges.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"

namespace {

class StaffAdditionTest : public PageScore {
protected:
    // Two pages of 2 and 1 systems of two measures, in 3/4 with two sharps
    // shown on the violin in every measure.
    void SetUp() override {
        PageScore::SetUp();
        Build({2, 1}, 2);
        for (Measure* measure : DocumentMeasures(Doc())) {
            score->Time(&port, measure, 0, 3, 4);
            score->Key(&port, measure, 0, 1, 2);
        }
    }
    std::vector<DocStaff*> DocStaves() const {
        std::vector<DocStaff*> staves;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(Doc()))
            staves.push_back(docStaff);
        return staves;
    }
    static std::vector<Staff*> StavesOf(System* system) {
        std::vector<Staff*> staves;
        for (Staff* staff : SystemStaffIterator(system))
            staves.push_back(staff);
        return staves;
    }
    template <class Kind> static Kind* First(MeasureStaff* cell) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* kind = dynamic_cast<Kind*>(symbol)) return kind;
        return nullptr;
    }
    // The kinds of the system's connections and the numbers of their first and last staves.
    static std::vector<std::vector<int>> Connections(System* system) {
        std::vector<std::vector<int>> found;
        for (Connection* connection : Children<ConnSystemRel>(system)) {
            std::vector<int> numbers;
            for (ConnStaff* end : Children<ConnConnStaffRel>(connection))
                numbers.push_back(StaffConnStaffRel::GetStaff(end)->GetNumber());
            found.push_back({connection->GetKind(), numbers.front(), numbers.back()});
        }
        return found;
    }
    bool Add(const std::vector<StaffRequest>& requests) {
        bool added = false;
        InStep([&] { added = AddStaves(&port, Doc(), requests); });
        return added;
    }
};

TEST_F(StaffAdditionTest, EachArrangementAddsItsStavesClefsSignaturesAndSignsToEverySystem) {
    const struct {
        const char* name;
        StaffRequest request;
        std::vector<std::string> clefs;
        std::vector<int> lines;
        // The new signs: kind, first staff number, last staff number.
        std::vector<std::vector<int>> signs;
    } cases[] = {
        {"simple", SingleStaffRequest(), {"ChiaveSol"}, {5}, {}},
        {"double", DoubleStaffRequest(), {"ChiaveSol", "ChiaveFa"}, {5, 5}, {{1, 4, 5}}},
        {"voix",
         VoiceStaffRequest(),
         {"ChiaveSol", "ChiaveSol", "ChiaveFa"},
         {5, 5, 5},
         {{2, 4, 4}, {1, 5, 6}}},
        {"orgue",
         OrganStaffRequest(),
         {"ChiaveSol", "ChiaveFa", "ChiaveFa"},
         {5, 5, 5},
         {{1, 4, 5}, {2, 6, 6}}},
        {"personnalisée",
         CustomStaffRequest(1, 3),
         {"ChiaveScatola", "ChiaveScatola", "ChiaveScatola"},
         {1, 1, 1},
         {}},
    };
    const std::vector<uint8_t> original = SaveBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const References before = Counts();
        ASSERT_TRUE(Add({c.request}));
        // One more holder of each clef per new staff and system, of the time
        // signature's glyph per new staff and measure.
        References expected = before;
        const int systems = static_cast<int>(score->Systems().size());
        const int measures = static_cast<int>(DocumentMeasures(Doc()).size());
        for (const std::string& clef : c.clefs)
            expected["glyph " + clef] += systems;
        const std::string time(FindTimeSignature(DocumentMeasures(Doc()).front())->GetGlyph()->GetName());
        expected["glyph " + time] += measures * static_cast<int>(c.clefs.size());
        References now = Counts();
        for (const auto& [name, count] : expected)
            if (name.rfind("glyph cs", 0) != 0) {
                EXPECT_EQ(now[name], count) << name;
            }

        const std::vector<DocStaff*> docStaves = DocStaves();
        ASSERT_EQ(docStaves.size(), 3 + c.clefs.size());
        for (size_t s = 0; s < score->Systems().size(); ++s) {
            System* system = score->Systems()[s];
            const std::vector<Staff*> staves = StavesOf(system);
            ASSERT_EQ(staves.size(), docStaves.size());
            for (size_t i = 0; i < staves.size(); ++i) {
                EXPECT_EQ(staves[i]->GetNumber(), static_cast<int>(i + 1));
                EXPECT_EQ(DocStaffStaffRel::GetDocStaff(staves[i]), docStaves[i]);
            }
            // The new staves stand below the old ones, and the system grew.
            EXPECT_GT(staves[3]->GetTop(), staves[2]->GetBottom());
            EXPECT_GT(system->GetHeight(), 0);
            std::vector<std::vector<int>> signs = Connections(system);
            signs.erase(signs.begin(), signs.begin() + 2);
            EXPECT_EQ(signs, c.signs);
            const std::vector<Measure*> measures = MeasuresOf(system);
            for (size_t i = 0; i < c.clefs.size(); ++i) {
                EXPECT_EQ(staves[3 + i]->GetLineCount(), c.lines[i]);
                for (size_t m = 0; m < measures.size(); ++m) {
                    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measures[m], docStaves[3 + i]);
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->GetStaff(), staves[3 + i]);
                    StaticClaf* clef = First<StaticClaf>(cell);
                    if (m == 0) {
                        ASSERT_NE(clef, nullptr);
                        EXPECT_EQ(std::string(clef->GetGlyph()->GetName()), c.clefs[i]);
                    } else {
                        EXPECT_EQ(clef, nullptr);
                    }
                    TimeSignature* time = First<TimeSignature>(cell);
                    ASSERT_NE(time, nullptr);
                    EXPECT_EQ(time->GetGlyph(), FindTimeSignature(measures[m])->GetGlyph());
                    Point at{};
                    time->GetOffset(at);
                    EXPECT_EQ(at.h, 100);
                    ClafSignature* key = First<ClafSignature>(cell);
                    // A percussion staff shows no key.
                    if (c.clefs[i] == "ChiaveScatola") {
                        EXPECT_EQ(key, nullptr);
                        continue;
                    }
                    ASSERT_NE(key, nullptr);
                    EXPECT_EQ(key->GetKey(), 2);
                    key->GetOffset(at);
                    EXPECT_EQ(at.h, m == 0 ? 500 : 100);
                }
            }
        }
        for (Page* page : Pages())
            EXPECT_EQ(SystemsOf(page).front()->GetTop(), page->GetTopMargin());
        ExpectWholeDocument();
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), original);
    }
}

// New staves keep a musician's spacing whatever room the page leaves: the two
// staves of a double staff the double-staff gap apart, a new group the staff
// distance below the one above; the staves already there stay where they
// were, and the system ends at its lowest line.
TEST_F(StaffAdditionTest, NewStavesStandTheirGapsApartAndTheOldOnesStay) {
    const int32_t pair = GetPrefDoubleStaffSpacing();
    const int32_t group = GetPrefStaffDistance();
    const struct {
        const char* name;
        StaffRequest request;
        // From the bottom line of each new staff to the top line of the next.
        std::vector<int32_t> gaps;
    } cases[] = {
        {"double", DoubleStaffRequest(), {pair}},
        {"voix", VoiceStaffRequest(), {group, pair}},
        {"orgue", OrganStaffRequest(), {pair, group}},
    };
    System* lone = SystemsOf(Pages().back()).front();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> oldTops;
        for (Staff* staff : StavesOf(lone))
            oldTops.push_back(staff->GetTop());
        ASSERT_TRUE(Add({c.request}));
        const std::vector<Staff*> staves = StavesOf(lone);
        ASSERT_EQ(staves.size(), oldTops.size() + c.gaps.size() + 1);
        for (size_t i = 0; i < oldTops.size(); ++i)
            EXPECT_EQ(staves[i]->GetTop(), oldTops[i]) << i;
        std::vector<int32_t> gaps;
        for (size_t i = oldTops.size() + 1; i < staves.size(); ++i)
            gaps.push_back(staves[i]->GetTop() - staves[i - 1]->GetBottom());
        EXPECT_EQ(gaps, c.gaps);
        EXPECT_EQ(lone->GetHeight(), staves.back()->GetBottom());
        Manager().Undo();
    }
}

TEST_F(StaffAdditionTest, AKeyOnANewBassStaffIsNamedForItsClef) {
    ASSERT_TRUE(Add({DoubleStaffRequest()}));
    Measure* first = DocumentMeasures(Doc()).front();
    const std::string treble(FindKeySignature(first, DocStaves()[0])->GetGlyph()->GetName());
    const std::string bass(FindKeySignature(first, DocStaves()[4])->GetGlyph()->GetName());
    EXPECT_EQ(bass, ClafSignature::GlyphName(2, 0, 2));
    EXPECT_EQ(treble, ClafSignature::GlyphName(1, 0, 2));
}

TEST_F(StaffAdditionTest, ARequestThatCannotBeCarriedOutIsRefusedBeforeAnythingIsMade) {
    const std::vector<uint8_t> before = SaveBytes();
    const StaffRequest refused[] = {
        StaffRequest{5, 5, 1},
        StaffRequest{-1, 5, 1},
        CustomStaffRequest(5, 0),
        CustomStaffRequest(0, 2),
        StaffRequest{StaffRequest::kDouble, 5, 1},
        StaffRequest{StaffRequest::kOrgan, 5, 2},
    };
    for (const StaffRequest& request : refused) {
        EXPECT_FALSE(Add({SingleStaffRequest(), request})) << request.kind << " " << request.count;
        EXPECT_EQ(SaveBytes(), before) << request.kind << " " << request.count;
    }
}

TEST_F(StaffAdditionTest, SeveralRequestsAddTheirStavesInOrder) {
    ASSERT_TRUE(Add({SingleStaffRequest(), OrganStaffRequest()}));
    EXPECT_EQ(DocStaves().size(), 7u);
    for (System* system : score->Systems())
        EXPECT_EQ(StavesOf(system).size(), 7u);
    ExpectWholeDocument();
}

TEST_F(StaffAdditionTest, TheFirstStavesOfANewScoreGetNoKeyAndNoTime) {
    score.emplace().Pages({1}).AllPreferences(&port).Measures(3);
    ASSERT_TRUE(Add({DoubleStaffRequest()}));
    ASSERT_EQ(DocStaves().size(), 2u);
    for (Measure* measure : DocumentMeasures(Doc()))
        for (DocStaff* docStaff : DocStaves()) {
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(First<TimeSignature>(cell), nullptr);
            EXPECT_EQ(First<ClafSignature>(cell), nullptr);
        }
    ExpectWholeDocument();
}

} // namespace
