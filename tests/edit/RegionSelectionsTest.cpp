#include "edit/RegionSelections.h"
#include "edit/SelectedMeasureRange.h"

#include "display/CrdElement.h"
#include "display/DrawPatchElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/ToolbarState.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/marks/GenericText.h"
#include "model/marks/PageText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

bool allVoices = true;

class RegionSelectionsTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        allVoices = true;
        ToolbarState::Install({nullptr, nullptr, [] { return allVoices; }});
        DrawnObjectCache::Flush();
    }
    void TearDown() override {
        ToolbarState::Install({});
        EditRange::Reset();
        DrawnObjectCache::Flush();
        ClickWindowTest::TearDown();
    }
    // Marks the page rectangle as the window's selection area and sets the
    // edit range to the window's page, as the commands do.
    void Mark(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        GraphicPort* port = window->GetPort();
        WRegion* region = port->NewRegion();
        Point topLeft{left, top}, bottomRight{right, bottom};
        port->RectRegion(region, &topLeft, &bottomRight);
        window->GetPort()->DeleteSelection();
        port->SetSelection(region);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
    }
    // Marks the whole width of the page between two heights.
    void MarkRows(int32_t top, int32_t bottom) { Mark(0, top, Document::_pageWidth, bottom); }

    static std::vector<void*> Objects(Selection& s) {
        std::vector<void*> objects;
        for (ListElem* e : SelectionIterator(s))
            objects.push_back(e->GetObject());
        return objects;
    }
    static std::vector<VoiceSymbol*> Symbols(Selection s) {
        std::vector<VoiceSymbol*> symbols;
        for (ListElem* e : SelectionIterator(s))
            symbols.push_back(static_cast<VoiceSymbolElement*>(e)->GetCrd()->GetVoiceSymbol());
        return symbols;
    }
    static std::vector<DocStaff*> Staves(Selection s) {
        std::vector<DocStaff*> staves;
        for (ListElem* e : SelectionIterator(s))
            staves.push_back(static_cast<DocStaffElement*>(e)->GetCrd()->docStaff);
        return staves;
    }
    System* First() { return score->SystemAt(0, 0); }
    System* Second() { return score->SystemAt(0, 1); }
    const DocStaffCrd open{nullptr, nullptr};
};

} // namespace

TEST_F(RegionSelectionsTest, WithoutAMarkedAreaEveryBuilderIsEmpty) {
    window->GetPort()->DeleteSelection();
    EditRange::SetToCurrentPage(window.get());
    EXPECT_FALSE(SelectStavesInRegion().IsNotEmpty());
    EXPECT_FALSE(SelectMeasuresInRegion().IsNotEmpty());
    EXPECT_FALSE(SelectPageTexts().IsNotEmpty());
    EXPECT_FALSE(SelectDinamiche(open).IsNotEmpty());
    EXPECT_FALSE(SelectTuplets().IsNotEmpty());
    EXPECT_FALSE(SelectSlurs(open).IsNotEmpty());
    EXPECT_FALSE(SelectHairpins(open).IsNotEmpty());
    EXPECT_FALSE(SelectVoiceSymbols(open, 1).IsNotEmpty());
    EXPECT_FALSE(SelectStavesInRect(0, 0, 5000, 5000, score->GetDocument()).IsNotEmpty());
    // All document staves need no area.
    EXPECT_EQ(Staves(SelectAllDocStaves()).size(), size_t(ScoreBuilder::kStaffCount));
}

TEST_F(RegionSelectionsTest, StaffBandsTileThePage) {
    DocStaff* violin = score->DocStaffAt(0);
    DocStaff* treble = score->DocStaffAt(1);
    DocStaff* bass = score->DocStaffAt(2);
    const int32_t top1 = First()->GetTop(), top2 = Second()->GetTop();
    const struct {
        int32_t top, bottom;
        std::vector<DocStaff*> staves;
    } cases[] = {
        // Above the first system: its first staff.
        {10, 100, {violin}},
        // The violin staff in both systems: one element.
        {top1 + 100, top1 + 300, {violin}},
        {top1 + 100, top2 + 300, {violin, treble, bass}},
        // The gap between violin (bottom 400) and treble (top 800) is split halfway
        // (marks a few device pixels high, clear of the boundary).
        {top1 + 500, top1 + 570, {violin}},
        {top1 + 630, top1 + 700, {treble}},
        // Below the last system of the page: its last staff.
        {Document::_pageHeight - 200, Document::_pageHeight - 100, {bass}},
    };
    for (const auto& c : cases) {
        MarkRows(c.top, c.bottom);
        EXPECT_EQ(Staves(SelectStavesInRegion()), c.staves) << c.top << ".." << c.bottom;
    }
}

TEST_F(RegionSelectionsTest, MeasuresAreTakenByTheirColumns) {
    Measure* second = score->MeasuresOf(0).at(1);
    Page* page = score->PageAt(0);
    const int32_t x = second->GetLeft() - First()->GetLeft() + page->GetLeftMargin() + 50;
    Mark(x, First()->GetTop() + 10, x + 20, First()->GetTop() + 30);
    Selection measures = SelectMeasuresInRegion();
    std::vector<Measure*> found;
    for (ListElem* e : SelectionIterator(measures))
        found.push_back(static_cast<MeasureElement*>(e)->GetCrd()->GetMeasure());
    EXPECT_EQ(found, std::vector<Measure*>{second});
}

TEST_F(RegionSelectionsTest, VoiceSymbolsComeInScoreOrderByVoiceAndStaff) {
    VoiceSymbol* violinChordSymbol = ScoreBuilder::ChordOf(violinChord);
    VoiceSymbol* trebleChordSymbol = ScoreBuilder::ChordOf(trebleChord);
    VoiceSymbol* secondVoice = ScoreBuilder::ChordOf(voice2Chord);
    MarkRows(First()->GetTop() - 200, First()->GetBottom());
    EXPECT_EQ(Symbols(SelectVoiceSymbols(open, 1)),
              (std::vector<VoiceSymbol*>{violinChordSymbol, violinRest, trebleChordSymbol, secondVoice}));
    // One voice only, one staff only.
    allVoices = false;
    MarkRows(First()->GetTop() - 200, First()->GetBottom());
    EXPECT_EQ(Symbols(SelectVoiceSymbols(open, 2)), (std::vector<VoiceSymbol*>{secondVoice}));
    const DocStaffCrd treble(score->GetDocument(), score->DocStaffAt(1));
    EXPECT_EQ(Symbols(SelectVoiceSymbols(treble, 1)), (std::vector<VoiceSymbol*>{trebleChordSymbol}));
    EXPECT_EQ(Symbols(SelectRests(nullptr, open, 1)), (std::vector<VoiceSymbol*>{violinRest}));
    // Stems: the stem of each chord's first note, once.
    Selection stems = SelectStems(nullptr, open, 1);
    std::vector<Stem*> found;
    for (ListElem* e : SelectionIterator(stems))
        found.push_back(static_cast<StemElement*>(e)->GetCrd()->GetStem());
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(RegionSelectionsTest, AChordReachingIntoTheAreaFromAnotherStaffIsNotTaken) {
    // Only the band of the bass staff is marked; the treble chord's drawing
    // does not reach it, the violin chord's neither: nothing.
    MarkRows(First()->GetTop() + ScoreBuilder::kBassTop, First()->GetTop() + ScoreBuilder::kBassTop + 300);
    EXPECT_TRUE(Symbols(SelectVoiceSymbols(open, 1)).empty());
}

TEST_F(RegionSelectionsTest, TheCacheIsEmptiedWhenAnEditStepClosesSoAFreedRestIsNeverReturned) {
    MarkRows(First()->GetTop() - 200, First()->GetBottom());
    EXPECT_EQ(Symbols(SelectRests(nullptr, open, 1)), (std::vector<VoiceSymbol*>{violinRest}));
    EXPECT_TRUE(DrawnObjectCache::IsValid());
    EXPECT_TRUE(DrawnObjectCache::Get().IsNotEmpty());
    Manager().BeginEdit();
    window->GetSheet()->Remove(violinRest, false, true);
    VoiceVoiceSymbolRel::Unlink(violinRest);
    delete violinRest;
    violinRest = nullptr;
    Manager().EndEdit();
    EXPECT_FALSE(DrawnObjectCache::IsValid());
    EXPECT_FALSE(DrawnObjectCache::Get().IsNotEmpty());
    EditRange::SetToCurrentPage(window.get());
    EXPECT_TRUE(Symbols(SelectRests(nullptr, open, 1)).empty());
}

TEST_F(RegionSelectionsTest, TheSelectedMeasureRangeReadsTheMeasuresOfTheMarkedArea) {
    InstallSelectedMeasuresOfCurrentWindow();
    Measure* second = score->MeasuresOf(0).at(1);
    Page* page = score->PageAt(0);
    const int32_t x = second->GetLeft() - First()->GetLeft() + page->GetLeftMargin() + 50;
    int32_t first = -1, last = -1;
    Mark(x, First()->GetTop() + 10, x + 200, First()->GetTop() + 300);
    GetSelectedMeasureRange(first, last);
    EXPECT_EQ(first, second->GetNumber());
    EXPECT_EQ(last, second->GetNumber());
    // The second measures of both systems leave a gap: the document's first number.
    Mark(x, First()->GetTop() + 10, x + 200, Second()->GetTop() + 30);
    GetSelectedMeasureRange(first, last);
    EXPECT_EQ(first, score->MeasuresOf(0).at(0)->GetNumber());
    EXPECT_EQ(last, first);
    SetSelectedMeasuresSource(nullptr);
}

TEST_F(RegionSelectionsTest, StaffSymbolsComeInCacheOrderThroughTheStaffFilter) {
    Measure* m1 = score->MeasuresOf(0).at(0);
    Measure* m2 = score->MeasuresOf(0).at(1);
    auto* d1 = new Dinamiche(nullptr, 0, 0);
    auto* d2 = new Dinamiche(nullptr, 0, 0);
    MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(m1, 0), d1);
    MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(m2, 1), d2);
    // The drawn objects of a marked area, in the sheet's order.
    DrawnObjectCache::Flush();
    for (DrawPatch* drawn : std::initializer_list<DrawPatch*>{d2, violinChord, d1})
        DrawnObjectCache::Get().Add(TrackedCreate<DrawPatchElement>("RegionSelectionsTest", __LINE__, drawn));
    DrawnObjectCache::SetValid();

    auto measureStaves = [](Selection s) {
        std::vector<MeasureStaff*> found;
        for (ListElem* e : SelectionIterator(s))
            found.push_back(static_cast<DinamicheElement*>(e)->GetCrd()->GetMeasureStaff());
        return found;
    };
    EXPECT_EQ(measureStaves(SelectDinamiche(open)),
              (std::vector<MeasureStaff*>{score->MeasureStaffAt(m2, 1), score->MeasureStaffAt(m1, 0)}));
    const DocStaffCrd violin(score->GetDocument(), score->DocStaffAt(0));
    EXPECT_EQ(measureStaves(SelectDinamiche(violin)),
              std::vector<MeasureStaff*>{score->MeasureStaffAt(m1, 0)});
    // Other kinds are not taken for dynamics.
    EXPECT_FALSE(SelectMovingClafs(open).IsNotEmpty());
    EXPECT_FALSE(SelectMeasureStaffTexts(open).IsNotEmpty());
    EXPECT_FALSE(SelectHairpins(open).IsNotEmpty());
    DrawnObjectCache::Flush();
}

TEST_F(RegionSelectionsTest, APageTextIsTakenByItsTextBox) {
    Page* page = score->PageAt(0);
    GraphicPort* port = window->GetPort();
    ZunaFont* font = DocumentFontRel::AcquireFont(port, score->GetDocument(), "Times New Roman", 240, 0);
    auto* title = new PageText(new GenericText(font, "Sonate"), 3000, 100);
    PagePageTextRel::Link(page, title);
    const int32_t top = page->GetTopMargin() + 100;
    // A mark over the title's first letters, then one far right of it.
    Mark(page->GetLeftMargin() + 3000, top, page->GetLeftMargin() + 3100, top + 100);
    Selection near = SelectPageTexts();
    EXPECT_EQ(Objects(near), std::vector<void*>{title});
    Mark(page->GetLeftMargin() + 8000, top, page->GetLeftMargin() + 8200, top + 100);
    EXPECT_FALSE(SelectPageTexts().IsNotEmpty());
}
