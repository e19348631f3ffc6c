// Systems dealt over the pages of a score: every page holds the count asked
// for, leftover systems go onto new pages, pages left empty go, a short first
// page is filled up, an empty score gets empty systems; a count of 0 (or a
// last page that says it holds none) still ends; a page shrunk or grown keeps
// the measure numbers whole; Undo brings everything back byte for byte.
#include "edit/structure/SystemDealing.h"
#include "PageScore.h"
#include "edit/structure/StaffRemoval.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"

#include <algorithm>
#include <functional>

namespace {

class SystemDealingTest : public PageScore {
protected:
    void SetUp() override {
        PageScore::SetUp();
        savedMeasuresPerSystem = GetPrefMeasuresPerSystem();
    }
    void TearDown() override {
        SetPrefMeasuresPerSystem(savedMeasuresPerSystem);
        PageScore::TearDown();
    }
    // A note on the violin in every measure, so that the music can be followed.
    std::vector<Note*> Music() {
        std::vector<Note*> notes;
        for (Measure* measure : DocumentMeasures(Doc()))
            notes.push_back(NoteIn(measure, 500, 5));
        return notes;
    }
    std::vector<System*> AllSystems() const {
        std::vector<System*> systems;
        for (Page* page : Pages())
            for (System* system : SystemsOf(page))
                systems.push_back(system);
        return systems;
    }
    // Every page's first system stands at its top margin: the page was spread.
    void ExpectSpread() const {
        for (Page* page : Pages())
            if (!SystemsOf(page).empty()) {
                EXPECT_EQ(SystemsOf(page).front()->GetTop(), page->GetTopMargin());
            }
    }
    void Renumbered() {
        RenumberMeasures(Doc());
        ExpectWholeDocument();
    }

    int16_t savedMeasuresPerSystem = 0;
};

TEST_F(SystemDealingTest, EveryPageTakesTheCountAndTheSystemsKeepTheirOrder) {
    const struct {
        std::initializer_list<int> pages;
        int16_t count;
        std::vector<int> dealt;
    } cases[] = {
        {{3, 3, 1}, 2, {2, 2, 2, 1}},
        {{3, 3, 1}, 4, {4, 3}},
        {{3, 3, 1}, 0, {1, 1, 1, 1, 1, 1, 1}},
        {{1, 1, 1, 1}, 3, {3, 1}},
    };
    for (const auto& c : cases) {
        Build(c.pages, 2);
        score->PageAt(static_cast<int>(c.pages.size()) - 1)->SetTopMargin(900);
        const std::vector<System*> order = AllSystems();
        InStep([&] { SetSystemsPerPage(&port, sheet.get(), Doc(), c.count); });
        EXPECT_EQ(SystemsPerPage(), c.dealt);
        EXPECT_EQ(SystemCounts(), c.dealt);
        EXPECT_EQ(AllSystems(), order);
        ExpectSpread();
        Renumbered();
    }
}

TEST_F(SystemDealingTest, NewPagesCopyTheMarginsOfTheLastFilledPage) {
    Build({3, 3, 1}, 2);
    score->PageAt(2)->SetTopMargin(900);
    score->PageAt(2)->SetLeftMargin(300);
    InStep([&] { SetSystemsPerPage(&port, sheet.get(), Doc(), 2); });
    ASSERT_EQ(Pages().size(), 4u);
    EXPECT_EQ(Pages().back()->GetTopMargin(), 900);
    EXPECT_EQ(Pages().back()->GetLeftMargin(), 300);
}

TEST_F(SystemDealingTest, AShortFirstPageIsFilledUpWithEmptySystemsInTheLastMeter) {
    Build({2}, 2);
    Music();
    System* second = score->SystemAt(0, 1);
    MeasuresOf(second).back()->SetBeats(3);
    InStep([&] { SetSystemsPerPage(&port, sheet.get(), Doc(), 4); });
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{4}));
    for (size_t i = 2; i < 4; ++i) {
        System* added = AllSystems().at(i);
        ASSERT_EQ(MeasuresOf(added).size(), 2u);
        for (Measure* measure : MeasuresOf(added)) {
            EXPECT_EQ(measure->GetBeats(), 3);
            EXPECT_EQ(Children<MeasureMeasureSymbolRel>(measure).Next(), nullptr);
        }
    }
    Renumbered();
}

TEST_F(SystemDealingTest, AnEmptyScoreGetsEmptySystemsOnEveryPage) {
    SetPrefMeasuresPerSystem(4);
    for (bool range : {false, true}) {
        score.emplace().Pages({0, 0}).AllPreferences(&port);
        sheet.reset();
        InStep([&] {
            if (range)
                SetSystemsPerPageInRange(&port, nullptr, Doc(), 3, 1, 2);
            else
                SetSystemsPerPage(&port, nullptr, Doc(), 3);
        });
        EXPECT_EQ(SystemsPerPage(), (std::vector<int>{3, 3}));
        // No staves yet: the staff addition gives them their staves.
        int number = 0;
        for (System* system : AllSystems()) {
            EXPECT_EQ(MeasuresOf(system).size(), range ? 3u : 4u);
            EXPECT_EQ(system->GetMeasureCount(), range ? 3 : 4);
            for (Measure* measure : MeasuresOf(system))
                EXPECT_EQ(measure->GetNumber(), ++number);
        }
    }
}

TEST_F(SystemDealingTest, ARangeDealsItsPagesAndTheLaterPagesTakeTheirOwnCounts) {
    const struct {
        std::initializer_list<int> pages;
        int16_t count, from, to;
        std::vector<int> dealt;
        std::vector<int> counts;
    } cases[] = {
        {{2, 2, 2, 2}, 1, 2, 3, {2, 1, 1, 2, 2}, {2, 1, 1, 2, 2}},
        {{3, 3, 3}, 1, 2, 2, {3, 1, 3, 2}, {3, 1, 3, 3}},
        {{3, 3, 3}, 0, 2, 2, {3, 1, 3, 2}, {3, 1, 3, 3}},
        {{2, 2, 2}, 3, 1, 3, {3, 3}, {3, 3}},
    };
    for (const auto& c : cases) {
        Build(c.pages, 1);
        const std::vector<System*> order = AllSystems();
        InStep([&] { SetSystemsPerPageInRange(&port, sheet.get(), Doc(), c.count, c.from, c.to); });
        EXPECT_EQ(SystemsPerPage(), c.dealt);
        EXPECT_EQ(SystemCounts(), c.counts);
        EXPECT_EQ(AllSystems(), order);
        ExpectSpread();
        Renumbered();
    }
}

TEST_F(SystemDealingTest, ALastPageThatSaysItHoldsNoSystemStillEndsTheDealing) {
    Build({2, 2, 2}, 1);
    score->PageAt(2)->SetSystemCount(0);
    InStep([&] { SetSystemsPerPageInRange(&port, sheet.get(), Doc(), 1, 1, 1); });
    // Page 2 takes its 2, page 3 one at least, the rest one page each.
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 2, 1, 1, 1}));
    Renumbered();
}

TEST_F(SystemDealingTest, AShrunkPageLosesItsLastSystemsWithTheirMusicAndTheNumbersStayWhole) {
    Build({4, 1}, 2);
    Music();
    const References before = Counts();
    Page* page = score->PageAt(0);
    // The clipboard may name the music that goes: a pending cut is finished first.
    static int finished = 0;
    InstallPendingCutFinisher([](Document*) { ++finished; });
    InStep([&] { SetPageSystemCount(&port, nullptr, Doc(), page, 2); });
    InstallPendingCutFinisher(nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{2, 1}));
    EXPECT_EQ(page->GetSystemCount(), 2);
    // The numbers were given again: the last page's measures follow on.
    ExpectWholeDocument();
    // Four note heads went with their measures.
    int gone = 0;
    for (const auto& [name, count] : Counts())
        gone += before.at(name) - count;
    EXPECT_EQ(gone, 4 + 0);

    InStep([&] { SetPageSystemCount(&port, nullptr, Doc(), page, 3); });
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{3, 1}));
    EXPECT_EQ(page->GetSystemCount(), 3);
    ExpectWholeDocument();
    // A count of 0 keeps one system.
    InStep([&] { SetPageSystemCount(&port, nullptr, Doc(), page, 0); });
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{1, 1}));
    ExpectWholeDocument();
}

// The sheet of the window lists the drawn systems' objects: those of the
// systems that go leave it with them, and no entry names freed memory.
TEST_F(SystemDealingTest, AShrunkPageTakesItsLostSystemsOffTheWindowsSheet) {
    Build({4}, 2);
    Music();
    Show();
    Page* page = score->PageAt(0);
    std::vector<DrawPatch*> listed; // addresses only: freed below
    const std::vector<System*> systems = SystemsOf(page);
    for (size_t i = 1; i < systems.size(); ++i)
        for (Measure* measure : MeasuresOf(systems[i]))
            listed.push_back(measure);
    int before = 0;
    for (DrawPatch* object : listed)
        before += sheet->Contains(object) ? 1 : 0;
    ASSERT_GT(before, 0);

    InStep([&] { SetPageSystemCount(&port, sheet.get(), Doc(), page, 1); });
    EXPECT_EQ(SystemsPerPage(), std::vector<int>{1});
    for (int i = 0; i < sheet->CellCount(); ++i)
        for (const SheetEntry& entry : sheet->Cell(i).entries)
            EXPECT_EQ(std::find(listed.begin(), listed.end(), entry.object), listed.end()) << i;
    ExpectWholeDocument();
    Show();
}

TEST_F(SystemDealingTest, APageWithoutSystemsGrowsOnTheModelOfTheLastSystemBeforeIt) {
    Build({2, 0}, 2);
    InStep([&] { SetPageSystemCount(&port, nullptr, Doc(), score->PageAt(1), 2); });
    EXPECT_EQ(SystemsPerPage(), (std::vector<int>{2, 2}));
    for (System* system : SystemsOf(score->PageAt(1)))
        EXPECT_EQ(MeasuresOf(system).size(), 2u);
    Renumbered();
}

TEST_F(SystemDealingTest, UndoOfEachDealingIsByteForByte) {
    Build({3, 3, 1}, 2);
    Music();
    Show();
    const std::vector<uint8_t> before = SaveBytes();
    const std::vector<std::function<void()>> edits = {
        [&] { SetSystemsPerPage(&port, sheet.get(), Doc(), 2); },
        [&] { SetSystemsPerPage(&port, sheet.get(), Doc(), 4); },
        [&] { SetSystemsPerPageInRange(&port, sheet.get(), Doc(), 1, 2, 2); },
        [&] { SetPageSystemCount(&port, nullptr, Doc(), score->PageAt(1), 1); },
        [&] { SetPageSystemCount(&port, nullptr, Doc(), score->PageAt(2), 3); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        InStep(edits[i]);
        EXPECT_EQ(Fault(), "") << i;
        Manager().Undo();
        EXPECT_EQ(SaveBytes(), before) << i;
    }
}

} // namespace
