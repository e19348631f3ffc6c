// The drag framework: deltas from the last applied point, the page bounds,
// the arrow keys, one commit per element, the sheet's drag ended once, and an
// edit step only when something moved.
#include "tools/drag/Dragger.h"
#include "display/ListElem.h"
#include "display/ObjList.h"
#include "display/Selection.h"
#include "display/WindowSheet.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "port/GraphicPort.h"
#include "port/Pixmap.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/TrackedAllocation.h"
#include "support/ClickWindow.h"
#include "tools/drag/DragSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Accepts a delta once it reaches the threshold on either axis; records what
// it was asked to do. Every element's commit ends the sheet's drag, as the
// handle drags do. Each move writes the score as a real move does: the
// offset of the rest given, moved by the delta.
class RecordingDragger : public Dragger {
public:
    RecordingDragger(int32_t x, int32_t y, WindowSheet* sheet, ObjList* dragged, int32_t threshold,
                     std::vector<void*>* finished = nullptr, Pause* written = nullptr)
        : Dragger(x, y, sheet), _finished(finished), _written(written), _threshold(threshold) {
        if (dragged && !dragged->IsEmpty()) sheet->BeginDrag(dragged, false);
    }
    bool CanMove(int32_t dx, int32_t dy) override {
        return std::abs(dx) >= _threshold || std::abs(dy) >= _threshold;
    }
    void MoveElement(GraphicPort*, void* element, int32_t dx, int32_t dy, bool keyboard) override {
        moves.push_back({element, dx, dy, keyboard});
        if (_written && element == moves.front().element) {
            const Point offset = _written->GetOffset();
            _written->SetOffset(offset.h + dx, offset.v + dy);
        }
    }
    void FinishElement(GraphicPort*, void* element) override {
        if (_finished) _finished->push_back(element);
        EndSheetDrag();
    }
    struct MoveRecord {
        void* element;
        int32_t dx, dy;
        bool keyboard;
    };
    std::vector<MoveRecord> moves;

private:
    std::vector<void*>* _finished;
    Pause* _written;
    int32_t _threshold;
};

// A window port whose button and pointer follow a script: the button is down
// while positions remain. It counts the screen pieces saved and put back.
class ScriptedMousePort : public WinPort {
public:
    explicit ScriptedMousePort(std::vector<Point> script)
        : WinPort(nullptr, 1500, 1500, 72, 72), _script(std::move(script)) {}
    bool StillDown() override { return _next < _script.size(); }
    void GetMouse(Point& out) override { out = _script.at(_next++); }
    Pixmap* SaveBits(const Rect* pageRect, int unused) override {
        ++saved;
        return WinPort::SaveBits(pageRect, unused);
    }
    void RestoreBits(Pixmap* pixmap, int unused) override {
        ++restored;
        WinPort::RestoreBits(pixmap, unused);
    }
    int saved = 0;
    int restored = 0;

private:
    std::vector<Point> _script;
    size_t _next = 0;
};

// Draws an outline of every element: counts what the outline loop asks.
class OutlineDragger : public RecordingDragger {
public:
    using RecordingDragger::RecordingDragger;
    void BeginElement(GraphicPort*, void*, bool) override { ++begun; }
    void ElementBounds(Rect& out, GraphicPort*, void*, bool) override {
        ++bounded;
        out = Rect{900, 900, 1100, 1100};
    }
    void DrawElement(GraphicPort*, void*) override { ++drawn; }
    int begun = 0;
    int bounded = 0;
    int drawn = 0;
};

class DraggerTest : public ClickWindowTest {
protected:
    Selection TwoElements() {
        Selection selection;
        selection.Add(TrackedCreate<ListElem>("DraggerTest", __LINE__, static_cast<void*>(&first)));
        selection.Add(TrackedCreate<ListElem>("DraggerTest", __LINE__, static_cast<void*>(&second)));
        return selection;
    }
    int first = 1;
    int second = 2;
};

TEST_F(DraggerTest, SmallMotionsAddUpFromTheLastAppliedPoint) {
    RecordingDragger dragger(1000, 1000, window->GetSheet(), nullptr, 5);
    Selection selection = TwoElements();
    GraphicPort* port = window->GetPort();
    // (3, 0) and (4, 0) from the start are refused; (6, 0) is applied as one delta.
    for (int32_t x : {1003, 1004, 1006})
        dragger.PointerMoved(port, selection, x, 1000);
    ASSERT_EQ(dragger.moves.size(), 2u) << "one delta, for each of the two elements";
    EXPECT_EQ(dragger.moves[0].dx, 6);
    EXPECT_EQ(dragger.moves[1].element, static_cast<void*>(&second));
    // The next delta counts from (1006, 1000).
    dragger.PointerMoved(port, selection, 1006, 1012);
    ASSERT_EQ(dragger.moves.size(), 4u);
    EXPECT_EQ(dragger.moves[2].dx, 0);
    EXPECT_EQ(dragger.moves[2].dy, 12);
    dragger.Cancel(port);
}

TEST_F(DraggerTest, PositionsOffThePageAreSkippedAndItsEdgesApplied) {
    struct Case {
        int32_t x, y;
        bool applied;
    };
    const Case cases[] = {
        {-1, 1000, false},
        {1000, -1, false},
        {Document::_pageWidth, 1000, true},
        {1000, Document::_pageHeight, true},
        {Document::_pageWidth + 1, 1000, false},
    };
    for (const Case& c : cases) {
        RecordingDragger dragger(500, 500, window->GetSheet(), nullptr, 1);
        dragger.PointerMoved(window->GetPort(), TwoElements(), c.x, c.y);
        EXPECT_EQ(!dragger.moves.empty(), c.applied) << c.x << ", " << c.y;
        dragger.Cancel(window->GetPort());
    }
}

TEST_F(DraggerTest, ArrowKeysMoveOneUnitAlongTheirAxis) {
    RecordingDragger dragger(0, 0, window->GetSheet(), nullptr, 1);
    Selection selection;
    selection.Add(TrackedCreate<ListElem>("DraggerTest", __LINE__, static_cast<void*>(&first)));
    const std::pair<int16_t, std::pair<int32_t, int32_t>> keys[] = {
        {GraphicPort::kArrowLeft, {-1, 0}},
        {GraphicPort::kArrowRight, {1, 0}},
        {GraphicPort::kArrowUp, {0, -1}},
        {GraphicPort::kArrowDown, {0, 1}},
    };
    for (const auto& [key, delta] : keys)
        dragger.ArrowKey(window->GetPort(), selection, key);
    dragger.ArrowKey(window->GetPort(), selection, 7); // not an arrow: ignored
    ASSERT_EQ(dragger.moves.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dragger.moves[i].dx, keys[i].second.first);
        EXPECT_EQ(dragger.moves[i].dy, keys[i].second.second);
        EXPECT_TRUE(dragger.moves[i].keyboard);
    }
    dragger.Cancel(window->GetPort());
}

TEST_F(DraggerTest, EveryElementCommitsOnceAndTheSheetsDragEndsOnce) {
    // Each element's commit ends the sheet's drag: the second must not end it again.
    ObjList dragged;
    dragged.Add(violinRest);
    std::vector<void*> finished;
    DragSession::Begin(window.get(),
                       std::make_unique<RecordingDragger>(1000, 1000, window->GetSheet(), &dragged, 1,
                                                          &finished, violinRest),
                       TwoElements());
    ASSERT_EQ(window->GetSheet()->DraggedObjects(), &dragged);
    DragSession::Active()->PointerMoved(1010, 1000);
    DragSession::Release();
    EXPECT_EQ(finished, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
    EXPECT_TRUE(window->GetSheet()->Contains(violinRest)) << "filed again where it is";
    EXPECT_TRUE(window->CanUndo()) << "the drag is one undo step";
    EXPECT_EQ(DragSession::Active(), nullptr);
}

TEST_F(DraggerTest, AClickThatMovesNothingCommitsNothingAndKeepsTheUndo) {
    ObjList dragged;
    dragged.Add(violinRest);
    window->ClearUndo();
    std::vector<void*> finished;
    DragSession::Begin(
        window.get(),
        std::make_unique<RecordingDragger>(1000, 1000, window->GetSheet(), &dragged, 20, &finished),
        TwoElements());
    DragSession::Active()->PointerMoved(1005, 1005);
    DragSession::Release();
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr);
    EXPECT_TRUE(window->GetSheet()->Contains(violinRest));
    EXPECT_FALSE(window->CanUndo()) << "no edit step was opened";
    EXPECT_EQ(DragSession::Active(), nullptr);
}

TEST_F(DraggerTest, TheOutlineLoopSavesTheScreenUnderEachOutlineAndCommitsAtTheRelease) {
    // Two positions applied, one past the page's right edge skipped, one refused (too small).
    ScriptedMousePort port({{1010, 1000}, {Document::_pageWidth + 1, 1000}, {1011, 1000}, {990, 1020}});
    port._zoomRatio = 100;
    port.SetHDC(&surface.dc);
    ObjList dragged;
    dragged.Add(violinRest);
    std::vector<void*> finished;
    {
        OutlineDragger dragger(1000, 1000, window->GetSheet(), &dragged, 5, &finished, violinRest);
        dragger.TrackMouse(&port, TwoElements(), false);
        EXPECT_EQ(dragger.begun, 2);
        ASSERT_EQ(dragger.moves.size(), 4u) << "two moves of two elements";
        EXPECT_EQ(dragger.moves[2].dx, -20);
        EXPECT_EQ(dragger.moves[2].dy, 20);
        // One piece per element at the start and after each applied move; the
        // old ones put back before the new are saved.
        EXPECT_EQ(dragger.bounded, 6);
        EXPECT_EQ(dragger.drawn, 6);
        EXPECT_EQ(port.saved, 6);
        EXPECT_EQ(port.restored, 4);
        EXPECT_EQ(finished, (std::vector<void*>{&first, &second}));
        EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr) << "the sheet's drag ended once";
        EXPECT_TRUE(window->CanUndo());
    } // the last pieces are released with the dragger, once
    EXPECT_EQ(port.restored, 4) << "releasing puts nothing back";
}

} // namespace
