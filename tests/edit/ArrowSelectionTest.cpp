#include "edit/ArrowSelection.h"

#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "edit/SpannerHitTests.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/TrackedAllocation.h"

#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/SymbolAtPoint.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Pause.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "platform/gdi/DeviceWindow.h"
#include "port/ClickAnchor.h"
#include "port/GraphicPort.h"
#include "port/PortInput.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A mouse that moves through given client points, one per poll, with the
// button held until they run out.
struct ScriptedMouse : PortInput, gdi::DeviceWindow {
    std::vector<gdi::IntPoint> path;
    mutable size_t polls = 0;
    bool PrimaryButtonDown() const override { return polls < path.size(); }
    bool KeyDown(Key) const override { return false; }
    gdi::IntRect ClientRect() const override { return gdi::IntRect{0, 0, 700, 900}; }
    gdi::IntPoint CursorPosition() const override { return path[std::min(polls++, path.size() - 1)]; }
};

class ArrowSelectionTest : public ClickWindowTest {
protected:
    void TearDown() override {
        EditRange::Reset();
        DrawnObjectCache::Flush();
        ClickWindowTest::TearDown();
    }
    void Click(Point at) {
        SystemCrd crd(score->GetDocument(), score->PageAt(0), score->SystemAt(0, 0));
        ArrowSelection::SelectOrDragAtPoint(window->GetPort(), window.get(), crd, at.h, at.v);
    }
    // What the note commands would now work on: the chords and rests of the marked area.
    std::vector<VoiceSymbol*> Marked() {
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
        std::vector<VoiceSymbol*> symbols;
        Selection selected = SelectVoiceSymbols(DocStaffCrd(nullptr, nullptr), 1);
        for (ListElem* e : SelectionIterator(selected))
            symbols.push_back(static_cast<VoiceSymbolElement*>(e)->GetCrd()->GetVoiceSymbol());
        return symbols;
    }
    // The bar-line handles of the first system, as the showing command makes them.
    std::vector<MeasureCP*> ShowBarLines() {
        std::vector<MeasureCP*> handles;
        for (Measure* measure : score->MeasuresOf(0)) {
            MeasureStaffCrd crd(score->GetDocument(), score->DocStaffAt(0), score->PageAt(0),
                                score->SystemAt(0, 0), measure, score->StaffAt(0, 0),
                                score->MeasureStaffAt(measure, 0));
            const Point at = MeasureCP::PlaceFor(crd, false);
            handles.push_back(TrackedCreate<MeasureCP>("ArrowSelectionTest", __LINE__, at.h, at.v, crd, 0));
            window->AddControlPoint(handles.back());
        }
        return handles;
    }
    struct Drag {
        SelectableObj* handle;
        bool keyboard;
    };
    static inline std::vector<Drag> drags;
};

} // namespace

TEST_F(ArrowSelectionTest, AClickSelectsTheSymbolUnderItAndEmptyPaperClearsIt) {
    Click(MiddleOf(violinRest));
    ASSERT_NE(window->GetPort()->GetSelection(), nullptr);
    EXPECT_EQ(Marked(), std::vector<VoiceSymbol*>{violinRest});

    // A chord is taken within half a line space of one of its heads.
    GenericNoteCrd note(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    const Point chord = MiddleOf(trebleChord);
    ASSERT_TRUE(FindChordNoteAt(trebleChord, chord.v, note));
    Click(Point{chord.h, NoteHeadY(note)});
    EXPECT_EQ(Marked(), std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(trebleChord)});

    // A staff line far from every symbol is empty paper: the marked area goes.
    Click(Point{score->PageAt(0)->GetLeftMargin() + 5800, score->SystemAt(0, 0)->GetTop() + 200});
    EXPECT_EQ(window->GetPort()->GetSelection(), nullptr);
    EXPECT_TRUE(Marked().empty());
}

TEST_F(ArrowSelectionTest, AClickOnAHandleSelectsItAloneAndAClickOnASelectedHandleUnselectsIt) {
    const std::vector<MeasureCP*> handles = ShowBarLines();
    ASSERT_EQ(handles.size(), 2u);
    const Point first = MiddleOf(handles[0]);
    const Point second = MiddleOf(handles[1]);
    ASSERT_NE(first.h, 0);
    ASSERT_NE(second.h, 0);
    drags.clear();
    ArrowSelection::SetHandleDragHook(
        [](GraphicPort*, WindowZuna* window, SelectableObj* handle, int16_t key, bool clickDeselects) {
            drags.push_back({handle, key != GraphicPort::kNoArrow});
            // The drag of a press that ends without motion.
            if (clickDeselects) ArrowSelection::DeselectHandle(window, handle);
        });

    Click(first);
    EXPECT_TRUE(handles[0]->IsSelected());
    EXPECT_FALSE(handles[1]->IsSelected());
    // Another handle: it alone is selected.
    Click(second);
    EXPECT_FALSE(handles[0]->IsSelected());
    EXPECT_TRUE(handles[1]->IsSelected());
    EXPECT_EQ(ArrowSelection::FirstSelectedHandle(window.get()), handles[1]);
    ASSERT_EQ(drags.size(), 2u) << "every press starts the handle's drag";
    EXPECT_FALSE(drags[1].keyboard);
    // The arrow keys move the first selected handle from the keyboard.
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowLeft);
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags[2].handle, static_cast<SelectableObj*>(handles[1]));
    EXPECT_TRUE(drags[2].keyboard);
    // The selected handle clicked without moving: unselected by its drag.
    Click(second);
    EXPECT_FALSE(handles[1]->IsSelected());
    EXPECT_EQ(drags.size(), 4u);
    // With no handle selected the arrow keys do nothing.
    EXPECT_EQ(ArrowSelection::FirstSelectedHandle(window.get()), nullptr);
    ArrowSelection::NudgeSelectedHandle(window->GetPort(), window.get(), GraphicPort::kArrowLeft);
    EXPECT_EQ(drags.size(), 4u);
    ArrowSelection::SetHandleDragHook(nullptr);
}

TEST_F(ArrowSelectionTest, AHairpinIsTakenOnlyInsideItsBandAndItsDragIsOneStep) {
    auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5000);
    for (int m : {0, 1}) {
        auto* anchor = new MarkHairpin();
        MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(score->MeasuresOf(0).at(m), 0), anchor);
        HairpinMarkHairpinRel::Link(hairpin, anchor);
    }
    window->Redraw();
    const SystemCrd crd(score->GetDocument(), score->PageAt(0), nullptr);
    // Points on the anchors, inside and outside every band.
    Point inside{0, 0};
    Point outside{0, 0};
    for (MarkHairpin* mark : Children<HairpinMarkHairpinRel>(hairpin)) {
        RectList rects;
        mark->AddBoundsToRegion(window->GetPort(), window->GetPage(), rects, window->GetSheet());
        for (const Rect& r : rects)
            for (int32_t v = r.top + 5; v < r.bottom; v += 10)
                for (int32_t h = r.left + 5; h < r.right; h += 10) {
                    if (window->GetSheet()->HitTest(h, v, nullptr) != mark) continue;
                    MeasureStaffCrd probe(score->GetDocument(), nullptr, score->PageAt(0), nullptr, nullptr,
                                          nullptr, nullptr);
                    (FindHairpinMarkAt(window->GetPort(), probe, hairpin, h, v) ? inside : outside) =
                        Point{h, v};
                }
    }
    ASSERT_NE(inside.h, 0);
    ASSERT_NE(outside.h, 0);
    EXPECT_TRUE(ArrowSelection::IsSymbolTarget(window->GetPort(), crd,
                                               window->GetSheet()->HitTest(inside.h, inside.v, nullptr),
                                               inside.h, inside.v));
    EXPECT_FALSE(ArrowSelection::IsSymbolTarget(window->GetPort(), crd,
                                                window->GetSheet()->HitTest(outside.h, outside.v, nullptr),
                                                outside.h, outside.v));

    // Outside: empty paper, the marked area goes.
    Click(MiddleOf(violinRest));
    ASSERT_NE(window->GetPort()->GetSelection(), nullptr);
    Click(outside);
    EXPECT_EQ(window->GetPort()->GetSelection(), nullptr);

    // Inside: the drag runs as one edit step, which Undo takes back.
    static Measure* moved = nullptr;
    moved = score->MeasuresOf(0).at(0);
    ArrowSelection::SetSymbolDragHook(
        [](GraphicPort*, WindowZuna*, SystemCrd&, DrawPatch* hit, int32_t, int32_t) {
            if (!dynamic_cast<MarkHairpin*>(hit)) return false;
            // A drag makes its own edit step.
            MemoryManager::Instance()->BeginEdit();
            moved->SetNumber(99);
            MemoryManager::Instance()->EndEdit();
            return true;
        });
    const std::vector<uint8_t> before = SaveBytes();
    window->ClearUndo();
    Click(inside);
    EXPECT_EQ(moved->GetNumber(), 99);
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    ArrowSelection::SetSymbolDragHook(nullptr);
}

// With a mouse that moves: a press on empty paper marks the rubber band's
// rectangle, and a press that moves on a selected handle drags it.
TEST_F(ArrowSelectionTest, ThePressThatMovesMarksTheRubberBandOrDragsTheHandle) {
    ScriptedMouse mouse;
    surface.dc.SetWindow(&mouse);
    PortInput::Install(&mouse);
    // Taken out again however the test ends.
    struct Uninstall {
        gdi::DeviceContext* dc;
        ~Uninstall() {
            ArrowSelection::SetHandleDragHook(nullptr);
            PortInput::Install(nullptr);
            dc->SetWindow(nullptr);
        }
    } uninstall{&surface.dc};
    GraphicPort* port = window->GetPort();
    auto device = [&](Point page) {
        port->ScaleToDevice(page.h);
        port->ScaleToDevice(page.v);
        const Point offset = port->GetDeviceOffset();
        return gdi::IntPoint{page.h + offset.h, page.v + offset.v};
    };

    // A band around the violin chord and rest of the first measure.
    const Point chord = MiddleOf(violinChord);
    const Point rest = MiddleOf(violinRest);
    const Point from{std::min(chord.h, rest.h) - 60, std::min(chord.v, rest.v) - 250};
    const Point to{std::max(chord.h, rest.h) + 60, std::max(chord.v, rest.v) + 250};
    ASSERT_EQ(window->GetSheet()->HitTest(from.h, from.v, nullptr), nullptr);
    mouse.path = {device(from), device(Point{(from.h + to.h) / 2, from.v}), device(to)};
    Click(from);
    ASSERT_NE(port->GetSelection(), nullptr);
    EXPECT_EQ(Marked(), (std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(violinChord), violinRest}));

    // The selected handle pressed and moved: dragged with the mouse.
    const std::vector<MeasureCP*> handles = ShowBarLines();
    const Point on = MiddleOf(handles[0]);
    mouse.path = {device(on)};
    mouse.polls = 0;
    Click(on);
    ASSERT_TRUE(handles[0]->IsSelected());
    drags.clear();
    ArrowSelection::SetHandleDragHook(
        [](GraphicPort*, WindowZuna* window, SelectableObj* handle, int16_t key, bool clickDeselects) {
            drags.push_back({handle, key != GraphicPort::kNoArrow});
            // The drag of a press that ends without motion.
            if (clickDeselects) ArrowSelection::DeselectHandle(window, handle);
        });
    mouse.path = {device(on), device(on), device(Point{on.h + 40, on.v})};
    mouse.polls = 0;
    Click(on);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].handle, static_cast<SelectableObj*>(handles[0]));
    EXPECT_FALSE(drags[0].keyboard);
}

// A quick band: the pointer is already at the band's end when the press is
// handled. The band starts where the button went down.
TEST_F(ArrowSelectionTest, AQuickBandStartsWhereTheButtonWentDown) {
    struct QuickMouse : ScriptedMouse {
        gdi::IntPoint press{0, 0};
        gdi::IntPoint PressPosition() const override { return press; }
    } mouse;
    surface.dc.SetWindow(&mouse);
    PortInput::Install(&mouse);
    struct Uninstall {
        gdi::DeviceContext* dc;
        ~Uninstall() {
            PortInput::Install(nullptr);
            dc->SetWindow(nullptr);
        }
    } uninstall{&surface.dc};
    GraphicPort* port = window->GetPort();
    auto device = [&](Point page) {
        port->ScaleToDevice(page.h);
        port->ScaleToDevice(page.v);
        const Point offset = port->GetDeviceOffset();
        return gdi::IntPoint{page.h + offset.h, page.v + offset.v};
    };
    const Point chord = MiddleOf(violinChord);
    const Point rest = MiddleOf(violinRest);
    const Point from{std::min(chord.h, rest.h) - 60, std::min(chord.v, rest.v) - 250};
    const Point to{std::max(chord.h, rest.h) + 60, std::max(chord.v, rest.v) + 250};
    ASSERT_EQ(window->GetSheet()->HitTest(from.h, from.v, nullptr), nullptr);
    mouse.press = device(from);
    mouse.path = {device(to)};
    Click(from);
    ASSERT_NE(port->GetSelection(), nullptr);
    EXPECT_EQ(Marked(), (std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(violinChord), violinRest}));
}
