// The note drag: the axis lock, the ghost's step under the pointer, the
// commit of the step and what follows it, and that a drag is one undo step
// that a cancel puts back byte for byte.
#include "tools/drag/NoteDrag.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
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

#include <cmath>
#include <string>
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
