// The note drag: the axis lock, the ghost's step under the pointer, the
// commit of the step and what follows it, and that a drag is one undo step
// that a cancel puts back byte for byte.
#include "tools/drag/NoteDrag.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/NoteGhost.h"
#include "tools/drag/ZunaDrag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class NoteDragTest : public ClickWindowTest {
protected:
    Stem* ViolinStem() const {
        for (Stem* stem : Children<ChordSymbolStemRel>(violinChord))
            return stem;
        return nullptr;
    }
    // The note of the violin chord at the step.
    Note* ViolinNote(int16_t step) const {
        for (GenericNote* generic : Children<StemNoteRel>(ViolinStem()))
            if (auto* note = dynamic_cast<Note*>(generic); note && note->GetStep() == step) return note;
        return nullptr;
    }
    // Presses on the head of the violin chord's note at the step: the drag starts.
    Note* Press(int16_t step) {
        Note* note = ViolinNote(step);
        Staff* staff = note->FindStaff();
        start =
            Point{MiddleOf(violinChord).h, staff->GetSystem()->GetTop() + NoteDrag::HeadYOfStep(staff, step)};
        SystemCrd crd(score->GetDocument(), window->GetPage(), nullptr);
        EXPECT_TRUE(
            StartSymbolDragAtPoint(window->GetPort(), window.get(), crd, violinChord, start.h, start.v));
        return note;
    }
    void MoveBy(int32_t dx, int32_t dy) {
        if (DragSession* drag = DragSession::Active()) drag->PointerMoved(start.h + dx, start.v + dy);
    }
    int32_t Half() const { return ViolinNote(7) ? ViolinNote(7)->FindStaff()->GetLineSpace() / 2 : 0; }

    Point start{0, 0};
};

TEST_F(NoteDragTest, TheFirstAxisBeyondTenUnitsLocksTheDrag) {
    struct Case {
        std::string what;
        std::vector<Point> moves; // from the press
        bool horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {"(8, 9) moves nothing", {{8, 9}}, false, false},
        {"exactly 10 does not lock", {{10, 10}}, false, false},
        {"(8, 12) locks vertically", {{8, 9}, {8, 12}}, false, true},
        {"(11, 40) locks horizontally: x is tested first", {{11, 40}}, true, false},
    };
    for (const Case& c : cases) {
        Press(7);
        ASSERT_NE(DragSession::Active(), nullptr);
        auto* drag = static_cast<NoteDrag*>(DragSession::Active()->GetDragger());
        for (const Point& p : c.moves)
            MoveBy(p.h, p.v);
        EXPECT_EQ(drag->HorizontalLock(), c.horizontal) << c.what;
        EXPECT_EQ(drag->VerticalLock(), c.vertical) << c.what;
        DragSession::Cancel();
    }
}

TEST_F(NoteDragTest, DragsAndTheirResults) {
    struct Case {
        std::string what;
        std::vector<Point> moves; // from the press, in half line spaces times ten
        int16_t step;             // the dragged note's step after the release
        bool stemMoves;           // whether the chord's x changed
    };
    const std::vector<Case> cases = {
        {"up 3.4 half spaces: three steps up", {{0, -12}, {0, -34}}, 10, false},
        {"down 2.5 half spaces: a part of a step down counts", {{0, 25}}, 4, false},
        {"away and back: the note's own step", {{0, -30}, {0, -2}}, 7, false},
        {"sideways: the chord moves, the pitch stays", {{40, 0}}, 7, true},
        {"sideways, then the vertical motion is ignored", {{40, 0}, {60, 30}}, 7, true},
    };
    for (const Case& c : cases) {
        Note* note = Press(7);
        const int32_t x = ViolinStem()->GetPlacement().x;
        for (const Point& p : c.moves)
            MoveBy(p.h * Half() / 10, p.v * Half() / 10);
        if (c.step != 7 && !c.stemMoves) {
            ASSERT_NE(NoteGhost::Current(), nullptr) << c.what;
            EXPECT_EQ(NoteGhost::Current()->GetStep(), c.step) << c.what << ": the ghost is there first";
            EXPECT_EQ(note->GetStep(), 7) << c.what << ": the note waits for the release";
        }
        DragSession::Release();
        EXPECT_EQ(NoteGhost::Current(), nullptr) << c.what;
        EXPECT_EQ(window->GetSheet()->DraggedObjects(), nullptr) << c.what;
        EXPECT_EQ(note->GetStep(), c.step) << c.what;
        EXPECT_EQ(ViolinStem()->GetPlacement().x != x, c.stemMoves) << c.what;
        EXPECT_TRUE(window->GetSheet()->Contains(violinChord)) << c.what;
        window->Undo();
        EXPECT_EQ(ViolinNote(7), note) << c.what << ": undone";
        EXPECT_EQ(ViolinStem()->GetPlacement().x, x) << c.what << ": undone";
    }
}

TEST_F(NoteDragTest, TheSidewaysStepIsThousandthsOfTheUsableWidth) {
    Press(7);
    const int32_t x = ViolinStem()->GetPlacement().x;
    Measure* measure = ViolinStem()->GetMeasure();
    const int32_t usable =
        measure->GetWidth() -
        MeasureHeaderWidth(window->GetPort(), measure, ViolinNote(7)->FindStaff()->GetLineSpace());
    MoveBy(40, 0);
    DragSession::Release();
    EXPECT_EQ(ViolinStem()->GetPlacement().x, x + static_cast<int32_t>(std::trunc(1000.0 / usable * 40)));
}

TEST_F(NoteDragTest, ANoteReorderedByItsStepLeavesTheChordOrdered) {
    // The upper note (7) dragged below the lower one (3): the chord's notes stay ordered from the top.
    Note* note = Press(7);
    MoveBy(0, 12);
    MoveBy(0, 5 * Half());
    DragSession::Release();
    EXPECT_EQ(note->GetStep(), 2);
    EXPECT_EQ(ViolinStem()->FirstNote()->GetStep(), 3);
    EXPECT_EQ(ViolinStem()->LastNote(), note);
}

TEST_F(NoteDragTest, CancelAndUndoPutEveryByteBack) {
    const std::vector<uint8_t> before = SaveBytes();
    for (bool sideways : {false, true}) {
        Press(7);
        MoveBy(sideways ? 40 : 0, sideways ? 0 : -12);
        MoveBy(sideways ? 80 : 0, sideways ? 0 : -4 * Half());
        DragSession::Cancel();
        EXPECT_EQ(SaveBytes(), before) << (sideways ? "sideways" : "up") << ": cancelled";
        EXPECT_FALSE(window->CanUndo()) << "a cancelled drag is no step";
        EXPECT_FALSE(window->CanRedo());
        EXPECT_EQ(NoteGhost::Current(), nullptr);
        EXPECT_EQ(DragSession::Active(), nullptr);
    }
    Press(7);
    MoveBy(0, -12);
    MoveBy(0, -4 * Half());
    DragSession::Release();
    const std::vector<uint8_t> after = SaveBytes();
    EXPECT_NE(after, before);
    window->Undo();
    EXPECT_EQ(SaveBytes(), before) << "undone";
    window->Redo();
    EXPECT_EQ(SaveBytes(), after) << "redone";
}

TEST_F(NoteDragTest, AClickOnANoteChangesNothing) {
    window->ClearUndo();
    const std::vector<uint8_t> before = SaveBytes();
    Press(7);
    MoveBy(3, 4);
    DragSession::Release();
    EXPECT_EQ(SaveBytes(), before);
    EXPECT_FALSE(window->CanUndo());
    EXPECT_TRUE(window->GetSheet()->Contains(violinChord));
}

} // namespace

namespace {

// The ledger line (the longest row of ink, first and last column) and the
// ink of the head in the space above it, in the rows up to half the line's
// length above it, but for a stem's columns, which go on below the line.
struct LedgerInkInNoteDragTest {
    int first = 0, last = -1;            // the line
    int left = INT_MAX, right = INT_MIN; // the head
    std::pair<int, int> Overhangs() const {
        return left == INT_MAX || last < first ? std::pair{-1, -1} : std::pair{left - first, last - right};
    }
};

// Whether the pixel lies on the image and is not white paper.
bool InkInNoteDragTest(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255);
}

LedgerInkInNoteDragTest LedgerInkOfAHead(const QImage& image) {
    auto ink = [&image](int x, int y) { return InkInNoteDragTest(image, x, y); };
    LedgerInkInNoteDragTest found;
    int row = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(x, y)) continue;
            int right = x;
            while (ink(right + 1, y))
                ++right;
            if (right - x > found.last - found.first) row = y, found.first = x, found.last = right;
            x = right;
        }
    if (row < 0) return found;
    for (int y = row - (found.last - found.first) / 2; y < row; ++y)
        for (int x = found.first; x <= found.last; ++x)
            if (ink(x, y) && !ink(x, row + 2))
                found.left = std::min(found.left, x), found.right = std::max(found.right, x);
    return found;
}

// The same for a rest drawn alone: its glyph's ink is the ink of the rows
// that hold no ledger line.
std::pair<int, int> RestLedgerOverhangsInNoteDragTest(const QImage& image) {
    auto ink = [&image](int x, int y) { return InkInNoteDragTest(image, x, y); };
    std::vector<std::pair<int, int>> rows(size_t(image.height()), {0, -1});
    int first = 0, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!ink(x, y)) continue;
            int right = x;
            while (ink(right + 1, y))
                ++right;
            if (right - x > rows[size_t(y)].second - rows[size_t(y)].first) rows[size_t(y)] = {x, right};
            if (right - x > last - first) first = x, last = right;
            x = right;
        }
    int left = INT_MAX, right = INT_MIN;
    for (int y = 0; y < image.height(); ++y)
        if (rows[size_t(y)] != std::pair<int, int>{first, last})
            for (int x = first; x <= last; ++x)
                if (ink(x, y)) left = std::min(left, x), right = std::max(right, x);
    if (last < first || left == INT_MAX) return {-1, -1};
    return {left - first, last - right};
}

} // namespace

// The ghost of a head dragged above the staff shows its ledger line as the
// released note draws it, reaching as far past the head's ink on each side;
// and so do a whole rest's lines past its glyph's ink.
TEST_F(NoteDragTest, TheGhostAndRestsShowTheLedgerLinesAsNotesHaveThem) {
    constexpr int16_t kZoom = 400;
    window->GetPort()->_zoomRatio = kZoom;
    window->Redraw();
    Note* note = Press(7);
    // Five steps up: the space above the first ledger line.
    MoveBy(0, -12 * Half() / 10);
    MoveBy(0, -50 * Half() / 10);
    ASSERT_NE(NoteGhost::Current(), nullptr);
    ASSERT_EQ(NoteGhost::Current()->GetStep(), 12);
    surface.Clear();
    NoteGhost::Current()->Draw(window->GetPort(), window->GetPage(), false);
    const LedgerInkInNoteDragTest ghost = LedgerInkOfAHead(surface.image);
    DragSession::Release();
    ASSERT_EQ(note->GetStep(), 12);
    surface.Clear();
    violinChord->Draw(window->GetPort(), window->GetPage(), false);
    const LedgerInkInNoteDragTest released = LedgerInkOfAHead(surface.image);
    const std::pair<int, int> head = ghost.Overhangs();
    EXPECT_GE(head.first, 1);
    EXPECT_EQ(head.first, head.second);
    EXPECT_EQ(ghost.first, released.first) << "the ghost's line starts where the note's does";
    EXPECT_EQ(ghost.last, released.last) << "the ghost's line ends where the note's does";

    // A whole rest two line spaces above the staff: its lines reach as far
    // past its ink as a head's lines past the head's.
    RestSpec spec;
    spec.x = 450, spec.value = 1, spec.y = -2000;
    Pause* rest = score->Rest(window->GetPort(), score->MeasuresOf(0).at(0), spec);
    window->Redraw();
    surface.Clear();
    rest->Draw(window->GetPort(), window->GetPage(), false);
    EXPECT_EQ(RestLedgerOverhangsInNoteDragTest(surface.image), head) << "rest";
}
