#include "edit/RegionSelections.h"
#include "edit/SelectedMeasureRange.h"

#include "display/CrdElement.h"
#include "display/DrawPatchElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/ToolbarState.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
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
    // The measure staff of measure m (0 and 1 in the first system, 2 and 3 in
    // the second) of a document staff.
    MeasureStaff* Cell(int m, int docStaff) const {
        return score->MeasureStaffAt(score->MeasuresOf(m / 2).at(m % 2), docStaff);
    }
    // Spanners as the tools make them: an anchor in every measure from the
    // first to the last, on one document staff.
    template <class Mark, class Rel, class Spanner>
    std::vector<Mark*> Anchor(Spanner* spanner, int first, int last, int docStaff) {
        std::vector<Mark*> marks;
        for (int m = first; m <= last; ++m) {
            marks.push_back(new Mark());
            MeasureStaffMeasStaffSymRel::Link(Cell(m, docStaff), marks.back());
            Rel::Link(spanner, marks.back());
        }
        return marks;
    }
    Slur* NewSlur(int first, int last, int docStaff, std::vector<MarkSlur*>& marks) {
        MeasureStaff* from = Cell(first, docStaff);
        MeasureStaff* to = Cell(last, docStaff);
        auto* slur = new Slur(200, -500, 400, -1500, 600, -1500, 800, -500, from, from, to, to, 10);
        marks = Anchor<MarkSlur, SlurMarkSlurRel>(slur, first, last, docStaff);
        return slur;
    }
    Hairpin* NewHairpin(int first, int last, int docStaff, std::vector<MarkHairpin*>& marks) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 100, 5000, 900, 4500);
        marks = Anchor<MarkHairpin, HairpinMarkHairpinRel>(hairpin, first, last, docStaff);
        return hairpin;
    }
    // A tuplet mark on each voice symbol, in order.
    Irregular* NewTuplet(std::vector<VoiceSymbol*> symbols, std::vector<MarkIrreg*>& marks) {
        Irregular* tuplet = Irregular::Create(3, 2);
        for (VoiceSymbol* symbol : symbols) {
            marks.push_back(new MarkIrreg(symbol, score->MeasuresOf(0).at(0)));
            VoiceSymbolAttributeRel::Link(symbol, marks.back());
            MarkIrregIrregRel::Link(tuplet, marks.back());
        }
        return tuplet;
    }
    // Makes the drawn objects the cache of the marked area, in that order.
    static void Cache(std::initializer_list<DrawPatch*> drawn) {
        DrawnObjectCache::Flush();
        for (DrawPatch* object : drawn)
            DrawnObjectCache::Get().Add(
                TrackedCreate<DrawPatchElement>("RegionSelectionsTest", __LINE__, object));
        DrawnObjectCache::SetValid();
    }
    // The spanners of a selection of spanner elements with the measure staves of their coordinates.
    template <class Spanner> static std::vector<std::pair<void*, MeasureStaff*>> Spanners(Selection s) {
        std::vector<std::pair<void*, MeasureStaff*>> found;
        for (ListElem* e : SelectionIterator(s)) {
            auto* record = static_cast<RecordElement<SpannerRecord<Spanner>>*>(e)->Get();
            found.emplace_back(record->spanner, record->crd.GetMeasureStaff());
        }
        return found;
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

TEST_F(RegionSelectionsTest, RespacingWithoutAllStavesTakesOnlyTheStavesOfTheMarkedArea) {
    // The treble staff's band is marked: its chord is laid out, the violin's
    // chord and rest of the same measure stay where they stand.
    Stem* violin = violinChord->FirstStem();
    Stem* treble = trebleChord->FirstStem();
    ASSERT_NE(treble->GetPlacement().x, 0);
    const int32_t violinX = violin->GetPlacement().x;
    const int32_t restX = violinRest->GetOffset().h;
    MarkRows(First()->GetTop() + ScoreBuilder::kTrebleTop - 100,
             First()->GetTop() + ScoreBuilder::kBassTop - 100);
    RespaceMeasureRange(score->GetDocument(), window->GetPort(), window->GetSheet(), 0, 1, 1);
    EXPECT_EQ(treble->GetPlacement().x, 0);
    EXPECT_EQ(violin->GetPlacement().x, violinX);
    EXPECT_EQ(violinRest->GetOffset().h, restX);
    // With every staff, the violin's voice is laid out too.
    RespaceMeasureRange(score->GetDocument(), window->GetPort(), window->GetSheet(), 1, 1, 1);
    EXPECT_EQ(violin->GetPlacement().x, 0);
    EXPECT_NE(violinRest->GetOffset().h, restX);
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

TEST_F(RegionSelectionsTest, SlursAndHairpinsComeOnceEachInCacheOrderThroughTheStaffFilter) {
    std::vector<MarkSlur*> violinSlurMarks, trebleSlurMarks;
    std::vector<MarkHairpin*> violinWedgeMarks, trebleWedgeMarks;
    Slur* violinSlur = NewSlur(0, 1, 0, violinSlurMarks);
    Slur* trebleSlur = NewSlur(0, 0, 1, trebleSlurMarks);
    Hairpin* violinWedge = NewHairpin(0, 1, 0, violinWedgeMarks);
    Hairpin* trebleWedge = NewHairpin(1, 1, 1, trebleWedgeMarks);
    // The second marks are met first; other kinds lie between.
    Cache({violinSlurMarks[1], violinWedgeMarks[1], trebleSlurMarks[0], violinChord, trebleWedgeMarks[0],
           violinSlurMarks[0], violinWedgeMarks[0]});
    using Found = std::vector<std::pair<void*, MeasureStaff*>>;
    // A slur takes the coordinate of its first mark whichever mark was met; a
    // hairpin that of the mark met first.
    EXPECT_EQ(Spanners<Slur>(SelectSlurs(open)), (Found{{violinSlur, Cell(0, 0)}, {trebleSlur, Cell(0, 1)}}));
    EXPECT_EQ(Spanners<Hairpin>(SelectHairpins(open)),
              (Found{{violinWedge, Cell(1, 0)}, {trebleWedge, Cell(1, 1)}}));
    const DocStaffCrd violin(score->GetDocument(), score->DocStaffAt(0));
    const DocStaffCrd treble(score->GetDocument(), score->DocStaffAt(1));
    EXPECT_EQ(Spanners<Slur>(SelectSlurs(violin)), (Found{{violinSlur, Cell(0, 0)}}));
    EXPECT_EQ(Spanners<Slur>(SelectSlurs(treble)), (Found{{trebleSlur, Cell(0, 1)}}));
    EXPECT_EQ(Spanners<Hairpin>(SelectHairpins(treble)), (Found{{trebleWedge, Cell(1, 1)}}));
    // The coordinate is complete up to the document.
    Selection slurs = SelectSlurs(violin);
    const MeasureStaffCrd& crd = static_cast<SlurElement*>(SelectionIterator(slurs).Next())->Get()->crd;
    EXPECT_EQ(crd.docStaff, score->DocStaffAt(0));
    EXPECT_EQ(crd.GetMeasure(), score->MeasuresOf(0).at(0));
    EXPECT_EQ(crd.GetSystem(), First());
    EXPECT_EQ(crd.GetPage(), score->PageAt(0));
    EXPECT_EQ(crd.document, score->GetDocument());
    // Neither kind is taken for the other, nor for a tuplet.
    Cache({violinSlurMarks[0]});
    EXPECT_FALSE(SelectHairpins(open).IsNotEmpty());
    EXPECT_FALSE(SelectTuplets().IsNotEmpty());
    DrawnObjectCache::Flush();
}

TEST_F(RegionSelectionsTest, TupletsComeOnceEachInCacheOrderOnEveryStaff) {
    std::vector<MarkIrreg*> violinMarks, trebleMarks;
    Irregular* violinTuplet = NewTuplet({ScoreBuilder::ChordOf(violinChord), violinRest}, violinMarks);
    Irregular* trebleTuplet = NewTuplet({ScoreBuilder::ChordOf(trebleChord)}, trebleMarks);
    Cache({violinMarks[1], trebleMarks[0], violinChord, violinMarks[0]});
    Selection tuplets = SelectTuplets();
    EXPECT_EQ(Objects(tuplets), (std::vector<void*>{violinTuplet, trebleTuplet}));
    DrawnObjectCache::Flush();
}

TEST_F(RegionSelectionsTest, SpannersDrawnInTheMarkedAreaAreTaken) {
    std::vector<MarkSlur*> slurMarks;
    std::vector<MarkHairpin*> wedgeMarks;
    std::vector<MarkIrreg*> tupletMarks;
    // A slur over both measures of the violin in the first system, a hairpin
    // under the bass in the second system, a tuplet on the treble chord.
    Slur* slur = NewSlur(0, 1, 0, slurMarks);
    Hairpin* wedge = NewHairpin(2, 3, 2, wedgeMarks);
    Irregular* tuplet = NewTuplet({ScoreBuilder::ChordOf(trebleChord)}, tupletMarks);
    window->Redraw();
    using Found = std::vector<std::pair<void*, MeasureStaff*>>;
    // The first system: the slur and the tuplet, not the hairpin.
    MarkRows(First()->GetTop() - 200, First()->GetBottom());
    EXPECT_EQ(Spanners<Slur>(SelectSlurs(open)), (Found{{slur, Cell(0, 0)}}));
    EXPECT_FALSE(SelectHairpins(open).IsNotEmpty());
    Selection tuplets = SelectTuplets();
    EXPECT_EQ(Objects(tuplets), std::vector<void*>{tuplet});
    // The second system: the hairpin only, with the coordinate of its first mark met.
    MarkRows(Second()->GetTop() - 200, Second()->GetBottom() + 800);
    const Found wedges = Spanners<Hairpin>(SelectHairpins(open));
    ASSERT_EQ(wedges.size(), 1u);
    EXPECT_EQ(wedges[0].first, wedge);
    EXPECT_TRUE(wedges[0].second == Cell(2, 2) || wedges[0].second == Cell(3, 2));
    EXPECT_FALSE(SelectSlurs(open).IsNotEmpty());
    EXPECT_FALSE(SelectTuplets().IsNotEmpty());
    // The second measure of the first system alone: the slur's second mark,
    // with the coordinate of its first.
    Measure* second = score->MeasuresOf(0).at(1);
    Page* page = score->PageAt(0);
    const int32_t left = second->GetLeft() - First()->GetLeft() + page->GetLeftMargin();
    Mark(left + 100, First()->GetTop() - 300, left + 400, First()->GetTop() + 400);
    EXPECT_EQ(Spanners<Slur>(SelectSlurs(open)), (Found{{slur, Cell(0, 0)}}));
    DrawnObjectCache::Flush();
}

TEST_F(RegionSelectionsTest, ANoteIsSelectedByOnePointAQuarterLineSpaceAboveItsHeadsCentre) {
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(static_cast<Chords*>(ScoreBuilder::ChordOf(violinChord))))
        notes.push_back(note);
    ASSERT_EQ(notes.size(), 2u);
    // Voice 1 alone: the voice-2 chord of the next measure has a head one step lower.
    allVoices = false;
    auto selected = [&] {
        std::vector<GenericNote*> found;
        Selection s = SelectNotes(window->GetPort(), open, 1);
        for (ListElem* e : SelectionIterator(s))
            found.push_back(static_cast<GenericNoteElement*>(e)->GetCrd()->note);
        return found;
    };
    for (GenericNote* generic : notes) {
        auto* note = static_cast<Note*>(generic);
        const int32_t half = note->GetStaff()->GetLineSpace() / 2;
        const int32_t y =
            First()->GetTop() + note->GetStaff()->GetBottom() - (note->GetStep() - 1) * half - half / 2;
        // A row through the test point, narrower than the heads' distance,
        // takes that note of the chord only.
        MarkRows(y - half / 2, y + half / 2);
        EXPECT_EQ(selected(), std::vector<GenericNote*>{generic}) << "step " << note->GetStep();
        // A row below the point, over the head's lower half and the next
        // step, takes nothing.
        MarkRows(y + half, y + 2 * half);
        EXPECT_TRUE(selected().empty()) << "step " << note->GetStep();
    }
}
