// Graphic objects through the clipboard: a line and a group copied from the
// first measure are pasted at a caret in the second as one undoable step;
// the copies keep their shapes and attributes and hold their own glyph
// references, so deleting the originals leaves them whole.
#include "GraphicWindow.h"
#include "display/CrdElement.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteClipboard.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "store/TrackedAllocation.h"

#include <gtest/gtest.h>

namespace {

class GraphicClipboardTest : public GraphicWindowTest {
protected:
    void TearDown() override {
        ClearClipboardLists();
        GraphicWindowTest::TearDown();
    }
    MeasureStaffCrd CaretAt(int measure) const {
        Measure* m = score->MeasuresOf(0).at(measure);
        MeasureStaff* cell = score->MeasureStaffAt(m, 0);
        return MeasureStaffCrd(score->GetDocument(), DocMeasureStaffRel::GetDocStaff(cell), window->GetPage(),
                               score->SystemAt(0, 0), m, cell->GetStaff(), cell);
    }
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
        clip.document = score->GetDocument();
        clip.firstMeasure = at.measure;
        clip.firstDocStaff = at.docStaff;
    }
    PasteSource clip;
};

TEST_F(GraphicClipboardTest, ALineAndAGroupArePastedIntoTheNextMeasureAsOneStep) {
    Tool(1, AtMeasurePoint(0, 0, 0, 100, 0));
    Tool(1, AtMeasurePoint(0, 0, 0, 600, 2000));
    Linea* line = On<Linea>(0, 0).front();
    InStep([&] {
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
    Copy(group);

    const MeasureStaffCrd caret = CaretAt(1);
    PasteRequest request;
    request.source = clip;
    request.caret = &caret;
    ASSERT_EQ(PasteAsOneStep(window->GetPort(), window.get(), request), PasteResult::Pasted);
    ASSERT_EQ(On<Linea>(1, 0).size(), 1u);
    Linea* copy = On<Linea>(1, 0).front();
    EXPECT_EQ(copy->GetStart(), line->GetStart());
    EXPECT_EQ(copy->GetEnd(), line->GetEnd());
    EXPECT_EQ(copy->GetSpecialKind(), 5);
    EXPECT_EQ(copy->GetThickness(), 100);
    EXPECT_EQ(Holders(Linea::kGlyphName), 2);
    ASSERT_EQ(On<CompositeObj>(1, 0).size(), 1u);
    CompositeObj* pasted = On<CompositeObj>(1, 0).front();
    EXPECT_EQ(On<QuadratoObj>(1, 0).front()->GetGroup(), pasted);
    EXPECT_EQ(On<Cerchio>(1, 0).front()->GetGroup(), pasted);

    // The originals go; the copies keep their glyph.
    InStep([&] {
        DeleteGraphicObject(window->GetSheet(), score->GetDocument(), line);
        DeleteGraphicObject(window->GetSheet(), score->GetDocument(), group);
    });
    EXPECT_TRUE(On<GraphicObj>(0, 0).empty());
    EXPECT_EQ(Holders(Linea::kGlyphName), 1);
    EXPECT_EQ(std::string(copy->GetGlyph()->GetName()), Linea::kGlyphName);
    EXPECT_TRUE(Fault().empty()) << Fault();
    window->Undo();
    EXPECT_EQ(On<Linea>(0, 0).size(), 1u);
}

} // namespace
