// Graphic objects through the clipboard: a line and a group copied from the
// first measure are pasted at a caret in the second as one undoable step;
// the copies keep their shapes and attributes and hold their own glyph
// references, so deleting the originals leaves them whole. A cut takes the
// objects off the page at once and deletes them when it ends; Undo of the cut
// gives them back whole.
#include "GraphicWindow.h"
#include "display/CrdElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/clipboard/ClipboardCut.h"
#include "edit/clipboard/PasteClipboard.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PendingCut.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/TrackedAllocation.h"

#include <gtest/gtest.h>

namespace {

// Drives graphic objects through the clipboard, once by a hand-filled copy list and twice by a
// real cut. The copy test passes the clip member, filled by Copy, to the paste, while the cut test
// builds its source from what CutSelection left in the shared ClipboardLists. A cut needs its
// steps in order: preferences linked, objects drawn, page marked, then the cut itself. The count
// of holders of the line's glyph runs through the tests as the measure of who still owns a
// reference.
class GraphicClipboardTest : public GraphicWindowTest {
protected:
    // ClipboardLists and EditRange are reached through static calls, so their contents would
    // outlast a test. They are emptied before the base teardown runs, while the objects they refer
    // to are still there.
    void TearDown() override {
        ClearClipboardLists();
        EditRange::Reset();
        GraphicWindowTest::TearDown();
    }
    // What a cut reads besides the objects: the note preferences of the document.
    void PrepareCut() {
        // Both cut tests call this before CutSelection; the copy test does without it.
        DocumentPreferencesRel::Link(score->GetDocument(),
                                     new NotePref(NotePref::NewDocumentValues(nullptr)));
    }
    // Gives the complete position of a cell on the first staff. The same helper supplies the paste
    // caret (measure 1) and the origin of the copied objects (measure 0).
    MeasureStaffCrd CaretAt(int measure) const {
        Measure* m = score->MeasuresOf(0).at(measure);
        MeasureStaff* cell = score->MeasureStaffAt(m, 0);
        return MeasureStaffCrd(score->GetDocument(), DocMeasureStaffRel::GetDocStaff(cell), window->GetPage(),
                               score->SystemAt(0, 0), m, cell->GetStaff(), cell);
    }
    // Fills the clipboard by hand, without a copy command. The list element carries the object's
    // own pointer, so the original has to live until the paste is done.
    void Copy(GraphicObj* object) {
        StaffMeasureSymbolCrd crd;
        const MeasureStaffCrd at = CaretAt(0);
        crd.SetDocument(at.document);
        crd.SetPage(at.page);
        crd.SetSystem(at.system);
        crd.SetMeasure(at.measure);
        crd.SetDocStaff(at.docStaff);
        crd.SetStaff(at.staff);
        crd.SetMeasureStaff(at.measureStaff);
        crd.SetStaffMeasureSymbol(object);
        ClipboardLists::Instance().graphicObjects.Add(
            TrackedCreate<CrdElement<StaffMeasureSymbolCrd>>("GraphicClipboardTest", __LINE__, crd));
        // Each call writes the same three values, because the origin is fixed at measure 0;
        // copying a second object therefore leaves the source consistent.
        clip.document = score->GetDocument();
        clip.firstMeasure = at.measure;
        clip.firstDocStaff = at.docStaff;
    }
    static int Size(Selection& list) {
        int count = 0;
        // Counts by walking the list; a null element adds 0, so just real entries are counted.
        for (ListElem* element : SelectionIterator(list))
            count += element != nullptr;
        return count;
    }
    // The whole page marked as the selection area, the edit range set, as the commands do.
    void MarkPage() {
        // The region spans the page from (0, 0) to its full width and height. The old selection
        // goes before the new one is set, and the edit range is set last.
        WRegion* region = window->GetPort()->NewRegion();
        Point topLeft{0, 0}, bottomRight{Document::_pageWidth, Document::_pageHeight};
        window->GetPort()->RectRegion(region, &topLeft, &bottomRight);
        window->GetPort()->DeleteSelection();
        window->GetPort()->SetSelection(region);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
    }
    // A line, and a group of a rectangle and an ellipse, in the first measure.
    Linea* DrawLineAndGroup() {
        // Tool 1 makes a line from two clicks, its start and its end; tools 2 and 3 make the
        // rectangle and the ellipse by a pull.
        Tool(1, AtMeasurePoint(0, 0, 0, 100, 0));
        Tool(1, AtMeasurePoint(0, 0, 0, 600, 2000));
        Pull(2, AtMeasurePoint(0, 0, 0, 300, 1000), 300, 300);
        Pull(3, AtMeasurePoint(0, 0, 0, 700, 1000), 300, 300);
        InStep([&] {
            auto* group = new CompositeObj();
            group->AddMember(On<QuadratoObj>(0, 0).front());
            group->AddMember(On<Cerchio>(0, 0).front());
            MeasureStaffMeasStaffSymRel::InsertOrdered(score->MeasureStaffAt(score->MeasuresOf(0).at(0), 0),
                                                       group);
            // The copy test skips this insertion, since Copy names its group directly; here the
            // cut has to find its objects through the marked page.
            window->GetSheet()->Insert(window->GetPage(), group, false);
        });
        return On<Linea>(0, 0).front();
    }
    PasteSource clip;
};

TEST_F(GraphicClipboardTest, ALineAndAGroupArePastedIntoTheNextMeasureAsOneStep) {
    Tool(1, AtMeasurePoint(0, 0, 0, 100, 0));
    Tool(1, AtMeasurePoint(0, 0, 0, 600, 2000));
    Linea* line = On<Linea>(0, 0).front();
    InStep([&] {
        // Kind 5 and thickness 100 are read back from the copy below.
        line->SetSpecialKind(5);
        line->SetThickness(100);
    });
    Pull(2, AtMeasurePoint(0, 0, 0, 300, 1000), 300, 300);
    Pull(3, AtMeasurePoint(0, 0, 0, 700, 1000), 300, 300);
    auto* group = new CompositeObj();
    InStep([&] {
        group->AddMember(On<QuadratoObj>(0, 0).front());
        group->AddMember(On<Cerchio>(0, 0).front());
        MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaffMeasStaffSymRel::GetMeasureStaff(line), group);
    });
    Copy(line);
    // The members are not copied by themselves; they have to arrive through their group.
    Copy(group);

    const MeasureStaffCrd caret = CaretAt(1);
    PasteRequest request;
    request.source = clip;
    request.caret = &caret;
    // The request holds a pointer to the caret, so the caret must stay alive during this call.
    ASSERT_EQ(PasteAsOneStep(window->GetPort(), window.get(), request), PasteResult::Pasted);
    ASSERT_EQ(On<Linea>(1, 0).size(), 1u);
    Linea* copy = On<Linea>(1, 0).front();
    // Start and end are compared in stored form: the copy has the same values although it belongs
    // to another measure.
    EXPECT_EQ(copy->GetStart(), line->GetStart());
    EXPECT_EQ(copy->GetEnd(), line->GetEnd());
    EXPECT_EQ(copy->GetSpecialKind(), 5);
    EXPECT_EQ(copy->GetThickness(), 100);
    // One reference for the original line and one for its copy.
    EXPECT_EQ(Holders(Linea::kGlyphName), 2);
    ASSERT_EQ(On<CompositeObj>(1, 0).size(), 1u);
    CompositeObj* pasted = On<CompositeObj>(1, 0).front();
    // The members must point to the new group; a link left to the original would fail here.
    EXPECT_EQ(On<QuadratoObj>(1, 0).front()->GetGroup(), pasted);
    EXPECT_EQ(On<Cerchio>(1, 0).front()->GetGroup(), pasted);

    // The originals go; the copies keep their glyph.
    InStep([&] {
        DeleteGraphicObject(window->GetSheet(), score->GetDocument(), line);
        DeleteGraphicObject(window->GetSheet(), score->GetDocument(), group);
    });
    // GraphicObj matches lines, groups and members alike, so an empty result shows that deleting
    // the group took its rectangle and ellipse too.
    EXPECT_TRUE(On<GraphicObj>(0, 0).empty());
    EXPECT_EQ(Holders(Linea::kGlyphName), 1);
    EXPECT_EQ(std::string(copy->GetGlyph()->GetName()), Linea::kGlyphName);
    EXPECT_TRUE(Fault().empty()) << Fault();
    // Takes back the deletion step, so the original line stands in the first measure again.
    window->Undo();
    EXPECT_EQ(On<Linea>(0, 0).size(), 1u);
}

} // namespace

TEST_F(GraphicClipboardTest, ACutTakesLinesAndGroupsOffAtOnceAndDeletesThemWhenItEnds) {
    PrepareCut();
    Linea* line = DrawLineAndGroup();
    // Saved by value, because the cut line is gone once the cut ends.
    const Point start = line->GetStart();
    MarkPage();
    InStep([&] { CutSelection(window->GetPort(), 1, window.get()); });
    EXPECT_EQ(Size(ClipboardLists::Instance().graphicObjects), 2); // the line and the group, not its members
    EXPECT_TRUE(On<GraphicObj>(0, 0).empty());
    EXPECT_EQ(Holders(Linea::kGlyphName), 1) << "the cut line keeps its glyph until the cut ends";

    // Pasted into the second measure: copies of the line and of the group with both members.
    const MeasureStaffCrd caret = CaretAt(1);
    PasteRequest request;
    ClipboardLists& lists = ClipboardLists::Instance();
    request.source.document = score->GetDocument();
    // The paste takes the cut objects through the pending cut; the first staff and measure
    // recorded by the cut tell it where they came from.
    request.source.pendingCut = lists.pendingCut;
    request.source.firstDocStaff = lists.firstCopiedDocStaff.docStaff;
    request.source.firstMeasure = lists.firstCopiedMeasure.measure;
    request.caret = &caret;
    ASSERT_EQ(PasteAsOneStep(window->GetPort(), window.get(), request), PasteResult::Pasted);
    ASSERT_EQ(On<Linea>(1, 0).size(), 1u);
    EXPECT_EQ(On<Linea>(1, 0).front()->GetStart(), start);
    ASSERT_EQ(On<CompositeObj>(1, 0).size(), 1u);
    EXPECT_EQ(On<QuadratoObj>(1, 0).front()->GetGroup(), On<CompositeObj>(1, 0).front());
    // Two holders: the cut line, still alive in the pending cut, and the pasted one.
    EXPECT_EQ(Holders(Linea::kGlyphName), 2);

    // Ending the cut deletes the originals, which drops the count from 2 to 1.
    EndPendingCut();
    EXPECT_FALSE(lists.pendingCut);
    EXPECT_EQ(Holders(Linea::kGlyphName), 1) << "only the pasted copy holds the glyph";
    // Line, group, rectangle and ellipse make four.
    EXPECT_EQ(On<GraphicObj>(1, 0).size(), 4u);
    EXPECT_TRUE(Fault().empty()) << Fault();
}

TEST_F(GraphicClipboardTest, UndoOfACutGivesTheGroupBackWithItsMembers) {
    PrepareCut();
    Linea* line = DrawLineAndGroup();
    MarkPage();
    InStep([&] { CutSelection(window->GetPort(), 1, window.get()); });
    ASSERT_TRUE(On<GraphicObj>(0, 0).empty());
    window->Undo();
    // Pointer equality: Undo returns the same line, not a copy of it.
    EXPECT_EQ(On<Linea>(0, 0).front(), line);
    ASSERT_EQ(On<CompositeObj>(0, 0).size(), 1u);
    CompositeObj* group = On<CompositeObj>(0, 0).front();
    EXPECT_EQ(On<QuadratoObj>(0, 0).front()->GetGroup(), group);
    EXPECT_EQ(On<Cerchio>(0, 0).front()->GetGroup(), group);
    // Undo must also drop the pending cut, as ending it later would delete objects that are back
    // on the page.
    EXPECT_FALSE(ClipboardLists::Instance().pendingCut);
    EXPECT_EQ(Holders(Linea::kGlyphName), 1);
    EXPECT_TRUE(Fault().empty()) << Fault();
}
