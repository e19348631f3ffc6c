// The line marks placed with a click of their palette tools through the
// dispatcher: each mark in the clicked measure staff with both ends at the
// click, handed to its sizing drag, taken back byte for byte by Undo; the
// octave and trill lines only inside the measure.
#include "tools/insert/LineMarkInsertion.h"

#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int16_t kHairpinItem = 18;
constexpr int16_t kArpeggioItem = 1;
constexpr int16_t kPedaleItem = 13;
constexpr int16_t kTrilloItem = 2;
// The four octave items follow one another in kind order, so an item number less this one is the
// kind code: item 3 + 3 = 6 makes "_15maGiu_" with kind 3.
constexpr int16_t kOttavaFirstItem = 3; // "_8vaSu_", then "_8vaGiu_", "_15maSu_", "_15maGiu_"

// What a click left in a measure staff: the mark's start and end, its glyph
// names, and the symbol filed in the sheet.
struct Made {
    // Null means that the measure staff holds no line mark; the tests read it as "nothing was
    // made".
    StaffMeasureSymbol* anchor = nullptr;
    Point start{0, 0};
    Point end{0, 0};
    // The text differs by mark: a glyph name for the arpeggio, the direction word for the hairpin,
    // name/kind for the octave line, symbol+wave for the trill, empty for the pedal.
    std::string glyphs;
    // How many marks hang on the spanner. It stays 0 for an arpeggio, which is itself the symbol
    // in the measure staff and has no spanner behind it.
    int anchors = 0;
};

class LineMarkInsertionTest : public SymbolClickWindowTest {
protected:
    void TearDown() override {
        // The installed drags are not part of the fixture. Left in place, the hairpin drag of one
        // test would pull the ends in the next one, where both ends are expected at the click.
        InstallLineMarkDrags({});
        SymbolClickWindowTest::TearDown();
    }
    // The measure index counts within the first system, the staff index over the document's
    // staves.
    MeasureStaff* Cell(int measureIndex, int docStaff) const {
        return score->MeasureStaffAt(score->MeasuresOf(0).at(measureIndex), docStaff);
    }
    static std::string Name(FontSymbol* glyph) { return glyph ? std::string(glyph->GetName()) : ""; }
    // Rel has to be named by the caller, since it selects which children of the spanner are
    // walked; the Spanner type follows from the argument.
    template <typename Rel, typename Mark, typename Spanner> static int CountAnchors(Spanner* spanner) {
        int count = 0;
        for (Mark* each : Children<Rel>(spanner)) {
            (void)each;
            ++count;
        }
        return count;
    }
    // The line mark of the measure staff (the last one there).
    static Made Find(MeasureStaff* cell) {
        // Stays at its defaults when no symbol matches. Each match overwrites the one before, so a
        // test that clicks repeatedly must undo between clicks to be sure which mark it reads.
        Made made;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
            // An arpeggio carries its own two points; top serves as start and bottom as end. For
            // the other kinds the symbol is just an anchor, and the points are read from the
            // spanner reached through the relation.
            if (auto* arpeggio = dynamic_cast<Arpeggio*>(symbol)) {
                made = {arpeggio, arpeggio->GetTopPoint(), arpeggio->GetBottomPoint(),
                        Name(arpeggio->GetGlyph()), 0};
            } else if (auto* mark = dynamic_cast<MarkHairpin*>(symbol)) {
                Hairpin* h = HairpinMarkHairpinRel::GetHairpin(mark);
                // The palette's one hairpin item makes a crescendo; pulling its
                // end back past the apex turns it into a diminuendo.
                made = {mark, h->GetOffset(), h->GetEndOffset(),
                        h->GetKind() == Hairpin::kCrescendo ? "crescendo" : "diminuendo",
                        CountAnchors<HairpinMarkHairpinRel, MarkHairpin>(h)};
            } else if (auto* mark = dynamic_cast<MarkOttava*>(symbol)) {
                Ottava* o = OttavaMarkOttavaRel::GetOttava(mark);
                made = {mark, o->GetOffset(), o->GetEndOffset(),
                        Name(o->GetSymbol()) + "/" + std::to_string(o->GetKind()),
                        CountAnchors<OttavaMarkOttavaRel, MarkOttava>(o)};
            } else if (auto* mark = dynamic_cast<MarkPedale*>(symbol)) {
                Pedale* p = PedaleMarkPedaleRel::GetPedale(mark);
                made = {mark, p->GetOffset(), p->GetEndOffset(), "",
                        CountAnchors<PedaleMarkPedaleRel, MarkPedale>(p)};
            } else if (auto* mark = dynamic_cast<MarkTrillo*>(symbol)) {
                Trillo* t = TrilloMarkTrilloRel::GetTrillo(mark);
                made = {mark, t->GetOffset(), t->GetEndOffset(),
                        Name(t->GetSymbol()) + "+" + Name(t->GetWave()),
                        CountAnchors<TrilloMarkTrilloRel, MarkTrillo>(t)};
            }
        }
        return made;
    }
};

// Clicks are given in whole page units while positions are in thousandths, so the way there and
// back may round: 400 is accepted from 398 to 402.
bool Near(Point a, Point b) {
    return std::abs(a.h - b.h) <= 2 && std::abs(a.v - b.v) <= 2;
}

} // namespace

TEST_F(LineMarkInsertionTest, EachToolMakesItsMarkInTheClickedMeasureStaffWithBothEndsAtTheClick) {
    struct Case {
        const char* what;
        uint8_t kind;
        int16_t item;
        const char* glyphs;
        int anchors;
    };
    const Case cases[] = {
        {"hairpin", kToolDynamics, kHairpinItem, "crescendo", 1},
        {"arpeggio", kToolSymbols2, kArpeggioItem, "_Arpeggio_", 0},
        {"octave above", kToolSymbols2, kOttavaFirstItem, "_8vaSu_/0", 1},
        {"fifteenth below", kToolSymbols2, kOttavaFirstItem + 3, "_15maGiu_/3", 1},
        {"pedal line", kToolSymbols2, kPedaleItem, "", 1},
        {"trill line", kToolSymbols1, kTrilloItem, "_Trillo_+_TrilloBracket_", 1},
    };
    // 400 thousandths of the width after the header, and 1000 thousandths of a line space, that is
    // one space below the top line.
    const Point expected{400, 1000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the history emptied, CanUndo below can be true only through this click.
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        Click(c.kind, c.item, AtMeasurePoint(0, 1, 1, expected.h, expected.v));
        const Made made = Find(Cell(1, 1));
        ASSERT_NE(made.anchor, nullptr);
        EXPECT_TRUE(Near(made.start, expected)) << made.start.h << "," << made.start.v;
        // Compared exactly, unlike the start above: both ends come from the same converted point,
        // so rounding cannot part them, and no drag is installed to move the end.
        EXPECT_EQ(made.start.h, made.end.h);
        EXPECT_EQ(made.start.v, made.end.v);
        EXPECT_EQ(made.glyphs, c.glyphs);
        EXPECT_EQ(made.anchors, c.anchors);
        EXPECT_TRUE(window->GetSheet()->Contains(made.anchor));
        EXPECT_EQ(Find(Cell(0, 1)).anchor, nullptr);
        ASSERT_TRUE(window->CanUndo());
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
        EXPECT_EQ(Find(Cell(1, 1)).anchor, nullptr);
    }
}

TEST_F(LineMarkInsertionTest, HeightsCountInThousandthsOfTheLineSpaceFromTheTopLine) {
    // The top line itself, one space below it, and half a space above it.
    for (int32_t y : {0, 1000, -500}) {
        SCOPED_TRACE(y);
        Click(kToolDynamics, kHairpinItem, AtMeasurePoint(0, 0, 2, 300, y));
        EXPECT_EQ(Find(Cell(0, 2)).start.v, y);
        window->Undo();
    }
}

TEST_F(LineMarkInsertionTest, OctaveAndTrillLinesStartOnlyInsideTheMeasure) {
    struct Case {
        int32_t x;
        bool made;
    };
    Measure* measure = score->MeasuresOf(0).at(1);
    const int32_t header = MeasureHeaderWidth(window->GetPort(), measure, ScoreBuilder::kLineSpace);
    // Positions count from the end of the header, so points inside it are negative. With a header
    // of 200 and a usable width of 800, half-way through the header is -(200 * 1000 / 800) / 2 =
    // -125.
    const int32_t usable = measure->GetWidth() - header;
    // Half-way through the header, in thousandths of the usable width (negative).
    const int32_t inHeader = -(header * 1000 / usable) / 2;
    // The last place before the bar line is taken, the bar line itself refused, and the header
    // still counts as inside the measure.
    for (const Case& c : {Case{999, true}, Case{1000, false}, Case{inHeader, true}})
        for (int16_t item : {int16_t(kOttavaFirstItem), int16_t(kTrilloItem)}) {
            SCOPED_TRACE(std::to_string(c.x) + " item " + std::to_string(item));
            // Item numbers have a meaning only together with their palette kind, and the trill
            // sits in another palette than the octave lines.
            const uint8_t kind = item == kTrilloItem ? kToolSymbols1 : kToolSymbols2;
            window->ClearUndo();
            // Exactly at the right end of the system's last measure.
            Point at = AtMeasurePoint(0, 1, 0, c.x, 1000);
            // Taken from the measure's own edge, because a point converted from thousandths could
            // round to just inside it.
            if (c.x == 1000)
                at.h = window->GetPage()->GetLeftMargin() + measure->GetLeft() + measure->GetWidth() -
                       score->SystemAt(0, 0)->GetLeft();
            Click(kind, item, at);
            const Made made = Find(Cell(1, 0));
            EXPECT_EQ(made.anchor != nullptr, c.made);
            if (made.anchor && c.x < 0) {
                EXPECT_LT(made.start.h, 0);
            }
            if (made.anchor) window->Undo();
        }
}

TEST_F(LineMarkInsertionTest, AHairpinInTheFirstMeasuresHeaderStartsBelowZero) {
    Measure* measure = score->MeasuresOf(0).at(0);
    const int32_t left = window->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    // 20 units from the measure's left edge lies within its header, which must be wider than that
    // for the start to come out negative.
    const Point at{left + 20, AtMeasurePoint(0, 0, 0, 0, 2000).v};
    Click(kToolDynamics, kHairpinItem, at);
    const Made made = Find(Cell(0, 0));
    ASSERT_NE(made.anchor, nullptr);
    EXPECT_LT(made.start.h, 0);
}

TEST_F(LineMarkInsertionTest, TheNewMarkGoesToItsSizingDragWithTheClickedPoint) {
    static Hairpin* dragged = nullptr;
    static int32_t dragX = 0;
    static MeasureStaff* dragCell = nullptr;
    // A static keeps its value if the test is repeated in one process; starting from null shows
    // that this click called the drag.
    dragged = nullptr;
    LineMarkDrags drags{};
    drags.hairpin = [](GraphicPort*, WindowSheet*, Hairpin* hairpin, const MeasureStaffCrd& crd, int32_t x,
                       int32_t) {
        dragged = hairpin;
        dragX = x;
        dragCell = crd.GetMeasureStaff();
        // The drag pulls the leg end while the button is held.
        hairpin->SetEndOffset(Point{900, hairpin->GetOffset().v});
    };
    InstallLineMarkDrags(drags);
    const Point at = AtMeasurePoint(0, 0, 1, 200, 4000);
    Click(kToolDynamics, kHairpinItem, at);
    const Made made = Find(Cell(0, 1));
    ASSERT_NE(dragged, nullptr);
    // The drag must receive the very hairpin that is in the score, or its changes would be lost.
    EXPECT_EQ(HairpinMarkHairpinRel::GetHairpin(static_cast<MarkHairpin*>(made.anchor)), dragged);
    // The drag's x is measured from the page's left margin, the click's from the page edge.
    EXPECT_EQ(dragX, at.h - window->GetPage()->GetLeftMargin());
    EXPECT_EQ(dragCell, Cell(0, 1));
    // The end set by the drag survives: nothing after it puts the end back to the click.
    EXPECT_EQ(made.end.h, 900);
    // The drag is part of the click's step: one Undo takes back the sized mark.
    window->Undo();
    EXPECT_EQ(Find(Cell(0, 1)).anchor, nullptr);
}

// These codes run in the same order as the palette's octave items.
TEST(OttavaKindTest, TheFourDescriptorsGiveTheirKindCodes) {
    EXPECT_EQ(OttavaKind("_8vaSu_"), 0);
    EXPECT_EQ(OttavaKind("_8vaGiu_"), 1);
    EXPECT_EQ(OttavaKind("_15maSu_"), 2);
    EXPECT_EQ(OttavaKind("_15maGiu_"), 3);
}

TEST_F(LineMarkInsertionTest, AMeasureWithoutUsableWidthGivesPositionZeroAndNoOctaveOrTrillLine) {
    Measure* measure = score->MeasuresOf(0).at(0);
    const int32_t header = MeasureHeaderWidth(window->GetPort(), measure, ScoreBuilder::kLineSpace);
    measure->SetRight(measure->GetLeft() + header); // the header takes the whole measure
    // Built by hand because the functions are called directly here, past the dispatcher.
    MeasureStaffCrd crd(score->GetDocument(), score->DocStaffAt(0), window->GetPage(), system, measure,
                        score->StaffAt(0, 0), Cell(0, 0));
    // Inside the measure, counted from the system's left edge without the page margin, so a
    // refusal is due to the missing width and not to a point outside.
    const int32_t x = measure->GetLeft() - system->GetLeft() + header / 2;
    const MeasurePoint at = MeasurePosition(window->GetPort(), crd, x, score->StaffAt(0, 0)->GetTop());
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(CreateOttava(window->GetPort(), crd, x, 0, "_8vaSu_"), nullptr);
    EXPECT_EQ(CreateTrillo(window->GetPort(), crd, x, 0, "_Trillo_"), nullptr);
    EXPECT_EQ(Find(Cell(0, 0)).anchor, nullptr);
}
