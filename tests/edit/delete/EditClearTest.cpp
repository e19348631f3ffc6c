// What "Effacer" collects from the selection area of a window and deletes:
// only the notes whose heads lie in the area, so that a chord half inside it
// keeps its other notes; the rests and marks drawn there; and the objects of
// every kind in one pass each, a clef change asking for a full redraw.
#include "DeletionScore.h"

#include "edit/DrawnObjectCache.h"
#include "edit/delete/EditClear.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

namespace {

class EditClearTest : public DeletionScore {
protected:
    void TearDown() override {
        port.DeleteSelection();
        FlushPendingRedraws();
        DeletionScore::TearDown();
    }
    void Select(const Rect& area) {
        port.DeleteSelection();
        WRegion* region = port.NewRegion();
        Point topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
        port.RectRegion(region, &topLeft, &bottomRight);
        port.SetSelection(region);
        FlushPendingRedraws();
    }
};

} // namespace

TEST_F(EditClearTest, AChordHalfInsideTheAreaLosesOnlyTheNotesWhoseHeadsAreInside) {
    ChordSymbol* chordSymbol = Chord(0, 500, {3, 9}, 4, Stem::kDown);
    std::vector<Note*> notes = NotesOf(chordSymbol->FirstStem());
    ASSERT_EQ(notes.size(), 2u);
    Note* high = notes[0]->GetStep() == 9 ? notes[0] : notes[1];
    Note* low = high == notes[0] ? notes[1] : notes[0];
    Show();
    Rect bounds;
    chordSymbol->GetBounds(bounds, &port);
    // From above the chord to a line space below its top: the high head only.
    Select(Rect{bounds.left - 50, bounds.top - 50, bounds.right + 50, bounds.top + ScoreBuilder::kLineSpace});
    const ClearSelectionLists lists = CollectClearSelection(&port, sheet.get(), 1);
    EXPECT_EQ(lists.notes, std::vector<Note*>{high});

    bool clefGone = true;
    InStep([&] { clefGone = DeleteSelectionByKind(&port, sheet.get(), Doc(), lists, 1, false); });
    EXPECT_FALSE(clefGone);
    EXPECT_EQ(NotesOf(chordSymbol->FirstStem()), std::vector<Note*>{low});
    EXPECT_EQ(Fault(), "");
}

TEST_F(EditClearTest, EveryKindDrawnInTheAreaIsCollectedAndAClefChangeAsksForAFullRedraw) {
    Chord(0, 300, {5});
    Pause* rest = Rest(0, 700);
    auto* dynamics = new Dinamiche(Glyph(DynamicsKinds::GlyphName(1)), 300, 7000);
    MeasureStaffMeasStaffSymRel::Link(Cell(0), dynamics);
    MovingClaf* clef = MeasureStaffMeasStaffSymRel::NewMovingClaf(Cell(1), Glyph(ClafKinds::GlyphName(2)), 2,
                                                                  0, 80, 500, ClafKinds::Y(2));
    Show();
    Select(Rect{-30000, -30000, 30000, 30000});
    const ClearSelectionLists lists = CollectClearSelection(&port, sheet.get(), 1);
    EXPECT_EQ(lists.notes.size(), 1u);
    EXPECT_EQ(lists.rests, std::vector<Pause*>{rest});
    EXPECT_EQ(lists.dynamics, std::vector<Dinamiche*>{dynamics});
    EXPECT_EQ(lists.clefChanges, std::vector<MovingClaf*>{clef});

    const References before = Counts();
    bool clefGone = false;
    InStep([&] { clefGone = DeleteSelectionByKind(&port, sheet.get(), Doc(), lists, 1, false); });
    EXPECT_TRUE(clefGone);
    EXPECT_EQ(Fault(), "");
    EXPECT_LT(Counts().size(), before.size()) << "the glyphs of what went left the document";
    Manager().Undo();
    EXPECT_EQ(Counts(), before);
}
