// The first system of the chosen pages indented by the room of its signs and
// staff names, the others not, and the indents taken away again.
#include "edit/structure/FirstSystemIndents.h"
#include "display/ConnectionLayout.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Checks how the staves and measures of systems move right to make room for connection signs and
// instrument names, while the systems themselves stay in place. Each test starts from a score of
// four pages, the first with two systems, and sets the name pages or placement on the layout
// record. It then runs the update and compares staff positions with a separately measured indent.
// Clearing and undo are checked on the same score. The show-names preference and the page width
// are shared beyond the fixture, so they are saved and restored around each test.
class FirstSystemIndentsTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        savedShow = GetPrefShowInstrumentNames();
        savedWidth = Document::_pageWidth;
        // Exactly one system between its two margins, so the width follows from the builder's own
        // constants.
        Document::_pageWidth = ScoreBuilder::kLeftMargin + ScoreBuilder::kSystemWidth + ScoreBuilder::kMargin;
        SetPrefShowInstrumentNames(1);
        // The builder is optional so that it is constructed only here, after the base fixture's
        // SetUp has run.
        score.emplace().Pages({2, 1, 1, 1}).Preferences(&port).Staves(&port).Measures(3);
        document = score->GetDocument();
    }
    void TearDown() override {
        SetPrefShowInstrumentNames(savedShow);
        Document::_pageWidth = savedWidth;
        ScoreFixture::TearDown();
    }
    PagePref* Layout() { return DocumentPreferencesRel::Get<PagePref>(document); }
    // How far the staves of the page's first system start right of its left edge.
    int32_t IndentOf(int page) {
        System* system = score->SystemAt(page, 0);
        // Page 0 holds systems 0 and 1, so the first system of a later page has index page + 1:
        // page 2 starts with system 3.
        return score->StaffAt(page == 0 ? 0 : page + 1, 0)->GetLeft() - system->GetLeft();
    }
    // The staves and the first measure start at the same indent.
    void ExpectConsistent(int page) {
        const int s = page == 0 ? 0 : page + 1;
        System* system = score->Systems()[s];
        for (Staff* staff : SystemStaffIterator(system)) {
            EXPECT_EQ(staff->GetLeft(), score->StaffAt(s, 0)->GetLeft());
            EXPECT_EQ(staff->GetRight(), system->GetRight());
        }
        // Checked apart from the staves because the measures have positions of their own; staves
        // moved alone would leave the first measure behind.
        EXPECT_EQ(score->MeasuresOf(s).front()->GetLeft(), score->StaffAt(s, 0)->GetLeft());
    }

    int16_t savedShow = 1;
    int32_t savedWidth = 0;
    RecordingPort port;
    std::optional<ScoreBuilder> score;
    Document* document = nullptr;
};

TEST_F(FirstSystemIndentsTest, TheIndentIsTheSignsTheGapAndTheWidestName) {
    System* system = score->SystemAt(0, 0);
    const int32_t signs = PlaceConnectionOffsets(&port, system);
    // A zero here would let the sum below pass without showing that the signs count.
    EXPECT_GT(signs, 0);
    const int32_t widest = port.widthPerCharacter * 6; // "Violon"
    EXPECT_EQ(MeasureSystemIndent(&port, document, system),
              signs + Layout()->GetInstrumentNameGap() + widest);
}

TEST_F(FirstSystemIndentsTest, ThePageModeChoosesThePagesAndClearsTheOthers) {
    // The flags are indexed from page 0, so mode 2 marks pages 1 and 3 as printed, and mode 3
    // marks pages 2 and 4.
    struct Case {
        int16_t mode;
        bool indented[4];
    } cases[] = {{1, {true, true, true, true}},
                 {2, {true, false, true, false}},
                 {3, {false, true, false, true}},
                 {4, {true, false, false, false}},
                 {0, {false, false, false, false}}};
    // Measured once and expected on every indented page, as the first systems carry the same
    // staves and names.
    const int32_t indent = MeasureSystemIndent(&port, document, score->SystemAt(0, 0));
    ASSERT_EQ(Layout()->GetNamePlacement(), PageLayoutSettings::kNamesOnEverySystem);
    for (const Case& c : cases) {
        // The modes run on one score without undo between them, so each update must also remove
        // what the last one left: going from 2 to 3 flips all four pages, and 0 has to clear the
        // indent of page 1 left by 4.
        Layout()->SetNamePages(c.mode);
        UpdateFirstSystemIndents(&port, document);
        for (int page = 0; page < 4; ++page) {
            EXPECT_EQ(IndentOf(page), c.indented[page] ? indent : 0)
                << "mode " << c.mode << " page " << page + 1;
            ExpectConsistent(page);
        }
        // The names stand on every system (the new document's choice): the
        // second system of the first page is indented with the first; systems
        // keep their strip places.
        EXPECT_EQ(score->StaffAt(1, 0)->GetLeft() - score->SystemAt(0, 1)->GetLeft(),
                  c.indented[0] ? MeasureSystemIndent(&port, document, score->SystemAt(0, 1)) : 0)
            << "mode " << c.mode;
        EXPECT_EQ(score->SystemAt(0, 0)->GetLeft(), 0);
    }
}

TEST_F(FirstSystemIndentsTest, NamesOnEverySystemIndentEverySystemOfTheChosenPages) {
    System* second = score->SystemAt(0, 1);
    // System 1 is the second on page 0, which IndentOf cannot reach because it looks only at first
    // systems.
    const auto secondIndent = [&] { return score->StaffAt(1, 0)->GetLeft() - second->GetLeft(); };
    const int32_t indent = MeasureSystemIndent(&port, document, second);
    ASSERT_GT(indent, 0);
    Layout()->SetNamePlacement(PageLayoutSettings::kNamesOnEverySystem);
    Layout()->SetNamePages(PageLayoutSettings::kNamesOnAllPages);
    UpdateFirstSystemIndents(&port, document);
    EXPECT_EQ(secondIndent(), indent);
    EXPECT_EQ(IndentOf(0), indent);
    EXPECT_EQ(score->MeasuresOf(1).front()->GetLeft(), second->GetLeft() + indent);
    // The last measure must still end at the system's right edge, so the indent is taken out of
    // the measures' room and does not push them past it.
    EXPECT_EQ(score->MeasuresOf(1).back()->GetRight(), second->GetRight());
    // Pages without names, names on the first system only, and clearing take it away.
    Layout()->SetNamePages(PageLayoutSettings::kNamesOnEvenPages);
    UpdateFirstSystemIndents(&port, document);
    EXPECT_EQ(secondIndent(), 0);
    Layout()->SetNamePages(PageLayoutSettings::kNamesOnAllPages);
    // The indent is put back first; otherwise the zero expected after clearing would already hold
    // from the step before.
    UpdateFirstSystemIndents(&port, document);
    PlaceFirstSystems(&port, document);
    EXPECT_EQ(secondIndent(), 0);
    EXPECT_EQ(score->MeasuresOf(1).front()->GetLeft(), second->GetLeft());
    // Indents both systems again, so the change of placement has something to remove from the
    // second while the first keeps its own.
    UpdateFirstSystemIndents(&port, document);
    Layout()->SetNamePlacement(PageLayoutSettings::kNamesOnFirstSystem);
    UpdateFirstSystemIndents(&port, document);
    EXPECT_EQ(secondIndent(), 0);
    EXPECT_EQ(IndentOf(0), indent);
}

TEST_F(FirstSystemIndentsTest, WithoutNamesShownNoRoomIsMadeAndClearingTakesEveryIndentAway) {
    Layout()->SetNamePages(1);
    // Page mode 1 asks for names on all pages, yet the hidden names alone must keep every indent
    // at 0.
    SetPrefShowInstrumentNames(0);
    UpdateFirstSystemIndents(&port, document);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(IndentOf(page), 0);
    SetPrefShowInstrumentNames(1);
    UpdateFirstSystemIndents(&port, document);
    // Proves that an indent exists before the clearing below, using page index 2, whose system has
    // index 3.
    EXPECT_GT(IndentOf(2), 0);
    PlaceFirstSystems(&port, document);
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(IndentOf(page), 0);
        ExpectConsistent(page);
    }
    // The answer depends on the place within the page, not on the indent, which has just been
    // cleared.
    EXPECT_TRUE(IsFirstSystemOfPage(score->SystemAt(1, 0)));
    EXPECT_FALSE(IsFirstSystemOfPage(score->SystemAt(0, 1)));
}

TEST_F(FirstSystemIndentsTest, UndoBringsTheSystemsBackByteForByte) {
    // Set before the bytes are saved, so the mode is part of both snapshots and only the update's
    // changes are compared.
    Layout()->SetNamePages(2);
    const std::vector<uint8_t> before = SaveBytes();
    Manager().BeginEdit();
    UpdateFirstSystemIndents(&port, document);
    Manager().EndEdit();
    // Guards against an update that changes nothing, for which the comparison after Undo would
    // hold trivially.
    EXPECT_NE(SaveBytes(), before);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

} // namespace
