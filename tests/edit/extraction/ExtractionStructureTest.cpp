// The structure of an extracted part: its staves with their document staves
// and mixer settings, the source's pages and systems with their breaks and
// geometry, the measures with their numbers and bar lines, a sign for each
// staff, every system fitted around its own staves.
#include "edit/extraction/ExtractionStructure.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "edit/structure/MultiMeasureRests.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

constexpr int kExtractionStructureTestPerSystem = 2;
// Entries count the staff groups of a system, not single staves: the piano is one entry with two
// staves.
constexpr int kExtractionStructureTestViolin = 0; // staff entries of a system
constexpr int kExtractionStructureTestPiano = 1;

class ExtractionStructureTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        // Gives three systems, two on the first page and one on the second. Six measures in all,
        // which the numbering test counts through.
        score.emplace().Pages({2, 1}).AllPreferences(&port).Staves(&port).Measures(
            kExtractionStructureTestPerSystem);
        ApplyAllPreferences(score->GetDocument());
    }

    // Runs the whole copy of the chosen entries of the first system and hands
    // the extracted document to `check` while it exists.
    template <class Check> void Extract(std::vector<int> entries, Check check) {
        std::vector<MultiStaff*> chosen;
        // The entries are taken from the first system, and that choice stands for the same staves
        // in all the others.
        for (int entry : entries)
            chosen.push_back(score->EntryAt(0, entry));
        ExtractionSession session(score->GetDocument(), chosen);
        RunExtractionPasses(&port);
        check(session.Extracted());
        // Searches the part's whole pool for broken structure after each extraction; null means
        // that none was found.
        EXPECT_EQ(DocumentCheck::FirstFault(*session.Pool()), nullptr);
    }

    // Lists the systems page by page, so that an index means the same system in the source and in
    // the part.
    static std::vector<System*> Systems(Document* document) {
        std::vector<System*> systems;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                systems.push_back(system);
        return systems;
    }

    Surface surface;
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

struct PartCaseInExtractionStructureTest {
    const char* name;
    std::vector<int> entries;
    std::vector<int32_t> lineTops; // of every system, top down
    int32_t height;                // of every system
    std::vector<uint8_t> signs;    // connection kinds of every system
};

// GoogleTest finds this by argument lookup and prints the case's name in failures, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const PartCaseInExtractionStructureTest& part, std::ostream* out) {
    *out << part.name;
}

// Joins the score fixture to the parameter, so each case starts with a freshly built score.
class ExtractionStructureCases : public ExtractionStructureTest,
                                 public ::testing::WithParamInterface<PartCaseInExtractionStructureTest> {};

// Pages, systems and measures as in the source; only the chosen staves, the
// first at the system's top; one sign per staff.
TEST_P(ExtractionStructureCases, ThePartKeepsTheScoresBreaksAroundItsOwnStaves) {
    const PartCaseInExtractionStructureTest& part = GetParam();
    Extract(part.entries, [&](Document* extracted) {
        std::vector<int> pageNumbers;
        std::vector<int> systemsPerPage;
        for (Page* page : Children<DocumentPageRel>(extracted)) {
            pageNumbers.push_back(page->GetNumber());
            systemsPerPage.push_back(page->GetSystemCount());
        }
        EXPECT_EQ(pageNumbers, (std::vector<int>{1, 2}));
        EXPECT_EQ(systemsPerPage, (std::vector<int>{2, 1}));
        EXPECT_EQ(extracted->GetPageCount(), 2);

        const std::vector<System*> systems = Systems(extracted);
        const std::vector<System*>& sources = score->Systems();
        // Has to hold before the loop, which uses one index for both lists.
        ASSERT_EQ(systems.size(), sources.size());
        // Carried on from system to system: with three systems of two measures the numbers must
        // run from 1 to 6 without starting again.
        int16_t number = 0;
        for (size_t s = 0; s < systems.size(); ++s) {
            // A system keeps its place on the page even when fewer staves make it lower.
            EXPECT_EQ(systems[s]->GetTop(), sources[s]->GetTop());
            EXPECT_EQ(systems[s]->GetHeight(), part.height);
            EXPECT_EQ(systems[s]->GetMeasureCount(), kExtractionStructureTestPerSystem);
            std::vector<int32_t> tops;
            for (Staff* line : SystemStaves(systems[s]))
                tops.push_back(line->GetTop());
            EXPECT_EQ(tops, part.lineTops);
            std::vector<uint8_t> signs;
            for (Connection* sign : Children<ConnSystemRel>(systems[s]))
                signs.push_back(sign->GetKind());
            EXPECT_EQ(signs, part.signs);
            for (Measure* measure : Children<SystemMeasureRel>(systems[s])) {
                EXPECT_EQ(measure->GetNumber(), ++number);
                // Goes through every staff of the system for every measure, so a gap in a single
                // cell is found. The cell is looked up by the document staff behind the line.
                for (Staff* line : SystemStaves(systems[s]))
                    EXPECT_NE(
                        DocMeasureStaffRel::FindMeasureStaff(measure, DocStaffStaffRel::GetDocStaff(line)),
                        nullptr);
            }
        }
    });
}

// A staff is four line spaces high. The first chosen staff moves to 0 and the others keep their
// distance to it, so the piano's bass lands at kBassTop - kTrebleTop, and the height adds one
// staff to the lowest top. With both entries chosen, the tops are the source's own.
INSTANTIATE_TEST_SUITE_P(
    Parts, ExtractionStructureCases,
    ::testing::Values(PartCaseInExtractionStructureTest{"Violin",
                                                        {kExtractionStructureTestViolin},
                                                        {0},
                                                        4 * ScoreBuilder::kLineSpace,
                                                        {Connection::kBracket}},
                      PartCaseInExtractionStructureTest{
                          "Piano",
                          {kExtractionStructureTestPiano},
                          {0, ScoreBuilder::kBassTop - ScoreBuilder::kTrebleTop},
                          ScoreBuilder::kBassTop - ScoreBuilder::kTrebleTop + 4 * ScoreBuilder::kLineSpace,
                          {Connection::kBrace}},
                      PartCaseInExtractionStructureTest{
                          "Both",
                          {kExtractionStructureTestViolin, kExtractionStructureTestPiano},
                          {ScoreBuilder::kViolinTop, ScoreBuilder::kTrebleTop, ScoreBuilder::kBassTop},
                          ScoreBuilder::kBassTop + 4 * ScoreBuilder::kLineSpace,
                          {Connection::kBracket, Connection::kBrace}}),
    [](const ::testing::TestParamInfo<PartCaseInExtractionStructureTest>& info) { return info.param.name; });

// Every voice row of the mixer comes across, and the switches of the staff.
TEST_F(ExtractionStructureTest, TheMixerSettingsOfEachStaffComeAcross) {
    // The document's staves run violin, treble, bass, so the bass is number 2 here but number 1 in
    // the piano's part.
    DocStaff* bass = score->DocStaffAt(2);
    // Slots count from 1. Each gets values of its own, for instance channel 6, program 43 and
    // volume 97 in slot 3, so a row copied to the wrong slot or left at its default would show.
    for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
        bass->SetChannel(static_cast<int16_t>(slot + 3), slot);
        bass->SetProgram(static_cast<int16_t>(40 + slot), slot);
        bass->SetVolume(static_cast<int16_t>(100 - slot), slot);
        // Only slot 3 has a name, so the empty names must come across as empty too.
        bass->SetTimbreName(slot == 3 ? "Contrebasse" : "", slot);
    }
    bass->SetActiveVoice(3);
    bass->SetRecordOn(1);
    Extract({kExtractionStructureTestPiano}, [&](Document* extracted) {
        std::vector<DocStaff*> staves;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(extracted))
            staves.push_back(staff);
        // Stops before the bass is taken from the list if the part does not have exactly the
        // piano's two staves.
        ASSERT_EQ(staves.size(), 2U);
        DocStaff* copy = staves[1];
        for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
            EXPECT_EQ(copy->GetChannel(slot), bass->GetChannel(slot));
            EXPECT_EQ(copy->GetProgram(slot), bass->GetProgram(slot));
            EXPECT_EQ(copy->GetVolume(slot), bass->GetVolume(slot));
            // Compares the text, since each staff may hold its name at its own address.
            EXPECT_STREQ(copy->GetTimbreName(slot), bass->GetTimbreName(slot));
        }
        EXPECT_EQ(copy->GetActiveVoice(), 3);
        EXPECT_EQ(copy->GetRecordOn(), 1);
    });
}

// Bar lines and meters come with each measure; a multi-measure rest stays
// one, standing for as many measures.
TEST_F(ExtractionStructureTest, MeasuresKeepTheirKindBarLinesAndMeter) {
    // The last measure of the third system, which is also the last of the score.
    Measure* last = score->MeasuresOf(2).back();
    last->SetRightBarline(3);
    last->SetBeats(3);
    // Done on the source before the extraction, so that the part has multi-measure rests to copy.
    CollapseMultiMeasureRests(&port, nullptr, score->GetDocument());
    std::vector<int32_t> counts;
    for (System* system : Systems(score->GetDocument()))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (auto* rest = dynamic_cast<MultiMeasure*>(measure)) counts.push_back(rest->GetMeasureCount());
    // Two empty lists would be equal, so without at least one multi-measure rest the comparison
    // below would prove nothing.
    ASSERT_FALSE(counts.empty());
    Extract({kExtractionStructureTestViolin}, [&](Document* extracted) {
        std::vector<int32_t> copied;
        Measure* final = nullptr;
        for (System* system : Systems(extracted))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                if (auto* rest = dynamic_cast<MultiMeasure*>(measure))
                    copied.push_back(rest->GetMeasureCount());
                // Overwritten at each measure, so it ends as the last one of the part, the
                // counterpart of the measure changed above.
                final = measure;
            }
        EXPECT_EQ(copied, counts);
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(final->GetRightBarline(), 3);
        EXPECT_EQ(final->GetBeats(), 3);
    });
}

// Pages are appended after a page number and renumbered; a number past the
// document's pages makes none.
TEST_F(ExtractionStructureTest, PagesAreAppendedAndNumberedInOrder) {
    Document* document = score->GetDocument();
    // The score has two pages, so there is no page 5 to append after. The final numbering also
    // shows that this call added nothing.
    EXPECT_EQ(AddExtractionPages(document, 5, 1, &port), nullptr);
    // Appends two pages after page 2 and returns the last of them, which is page 4.
    Page* last = AddExtractionPages(document, 2, 2, &port);
    ASSERT_NE(last, nullptr);
    std::vector<int> numbers;
    for (Page* page : Children<DocumentPageRel>(document))
        numbers.push_back(page->GetNumber());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    // The stored page count is kept apart from the list of pages, so both are checked.
    EXPECT_EQ(document->GetPageCount(), 4);
    EXPECT_EQ(last->GetNumber(), 4);
}

} // namespace
