// The staff-measure family's two symbols of this subsystem, the arpeggio and
// the dynamics mark: their records, placement, rectangles, drawing, copies
// and the order they take in their measure staff.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Tests how an arpeggio and a dynamics mark behave inside a measure staff, from the stored record
// to the ink on the page. The helpers build a symbol, put it into a cell of the first staff, and
// then either draw it alone on a cleared surface or fetch the rectangle it files. Stored positions
// are mostly thousandths, vertically of the line space and, for a dynamics mark, horizontally of
// the measure's usable width, so expected values are converted before comparing. Drawing and
// placing go through one shared drawing context, which must be filled for the symbol before a test
// reads it.
class StaffMeasureSymbolTest : public ChordFixture {
protected:
    void TearDown() override {
        // The extraction flag is global and one test clears it. Setting it here, and not at the
        // end of that test, also restores it when an assertion stops the test early.
        gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 1;
        ChordFixture::TearDown();
    }
    MeasureStaff* Cell(int measure = 0) { return score->MeasureStaffAt(MeasureAt(measure), 0); }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, score->GetDocument(), name); }
    Arpeggio* NewArpeggio(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int measure = 0) {
        auto* arpeggio = new Arpeggio(Glyph("_Arpeggio_"), x1, y1, x2, y2);
        // Link appends without looking at x, unlike the ordered insertion used for dynamics marks,
        // so an arpeggio made here stands last at that moment.
        MeasureStaffMeasStaffSymRel::Link(Cell(measure), arpeggio);
        return arpeggio;
    }
    Dinamiche* NewDynamics(int kind, int32_t x, int32_t y, int measure = 0) {
        auto* mark = new Dinamiche(Glyph(DynamicsKinds::GlyphName(kind)), x, y);
        // The mark must already have its x when it is inserted, because its place among the cell's
        // symbols is chosen from it.
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(measure), mark);
        return mark;
    }
    int32_t GlyphHeight(const char* name) {
        Rect box;
        Glyph(name)->GetBounds(box, &port, kLineSpace, 100);
        // The box is relative to the glyph's origin, so only the difference of its edges is a
        // height.
        return box.bottom - box.top;
    }
    // The page rectangle that the symbol files in the window sheet.
    Rect Filed(StaffMeasureSymbol* symbol) {
        RectList rects;
        symbol->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        // A symbol that files nothing yields an empty rectangle, not an out-of-range access, so
        // callers can test for it with EmptyRect.
        return rects.empty() ? Rect{0, 0, 0, 0} : rects[0];
    }
    void DrawSymbolAlone(StaffMeasureSymbol* symbol) {
        surface.Clear();
        // Both the ink and the recorded characters are dropped, so counts and indices afterwards
        // belong to this one drawing.
        port.chars.clear();
        symbol->Draw(&port, score->PageAt(0), false);
    }
    // The page point of a context point of the first system.
    int32_t PageX(int32_t x) { return x - TheSystem()->GetLeft() + score->PageAt(0)->GetLeftMargin(); }
    int32_t PageY(int32_t y) { return y + TheSystem()->GetTop(); }
};

TEST_F(StaffMeasureSymbolTest, RecordsAreRegisteredWithTheirPointersAndSwaps) {
    struct Case {
        const ClassRegistration& record;
        const char* name;
        int size;
        int id;
        std::vector<int> pointers;
        std::vector<FieldSwap> swaps;
    } cases[] = {
        {Arpeggio::Record,
         "Arpeggio",
         42,
         89,
         {4, 8, 20},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28), Word32(32), Word32(36)}},
        {Dinamiche::Record,
         "Dinamiche",
         34,
         81,
         {4, 8, 20},
         {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)}},
    };
    for (const Case& c : cases)
        ExpectRecord({c.record, c.name, c.size, c.id, c.pointers, c.swaps, {0}});
}

TEST_F(StaffMeasureSymbolTest, DynamicsKindsNameTheirGlyphsAndVelocities) {
    const char* const names[] = {"Dpppp", "Dppp", "Dpp", "Dp",  "DP",   "DF",   "Df",    "Dff",  "Dfff",
                                 "Dffff", "DS",   "Dfz", "Dfp", "Dfpp", "Dsfz", "Dsffz", "Dsfpp"};
    // The entry of the dynamic each glyph shows: "DP" mp (5), "DF" mf (7), "Df" f (8), "DS" sf (6), "Dfz" rf
    // (12).
    const int entries[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 6, 12, 0, 0, 0, 0, 0};
    // Kinds count from 1 while the arrays count from 0, hence kind - 1. Kind 6 reads names[5],
    // "DF", and entry 7. Kinds 13 to 17 have entry 0.
    for (int kind = 1; kind <= 17; ++kind) {
        EXPECT_STREQ(DynamicsKinds::GlyphName(kind), names[kind - 1]);
        EXPECT_EQ(DynamicsKinds::VelocityEntry(kind), entries[kind - 1]);
    }
    // The kinds just outside 1 to 17 give a null name, so a caller must check the kind or the
    // result before using it.
    EXPECT_EQ(DynamicsKinds::GlyphName(0), nullptr);
    EXPECT_EQ(DynamicsKinds::GlyphName(18), nullptr);
}

TEST_F(StaffMeasureSymbolTest, AnArpeggioDrawsTheCopiesThatFitBelowItsTopPoint) {
    const int32_t h = GlyphHeight("_Arpeggio_");
    // A glyph without height would make the span zero and the expected count of copies
    // meaningless, so the test stops here.
    ASSERT_GT(h, 0);
    // Thousandths of the line space: 3.5 glyph heights between the points.
    const int32_t span = h * 7 / 2 * 1000 / kLineSpace;
    // The span is converted to stored units. With a line space of 100 and a glyph 40 high, 3.5
    // heights are 140 page units, stored as 1400. Three whole copies fit and the remaining half is
    // left blank.
    Arpeggio* arpeggio = NewArpeggio(100, -500, 100, -500 + span);
    DrawSymbolAlone(arpeggio);
    ASSERT_EQ(port.chars.size(), 3u);
    EXPECT_EQ(port.chars[1].y1 - port.chars[0].y1, h);
    EXPECT_EQ(port.chars[2].y1 - port.chars[1].y1, h);
    // The first copy stands where a glyph drawn one glyph height below the top point stands.
    SetStaffMeasureSymbolContext(&port, arpeggio);
    // The stored y of -500 is half a line space above the staff's top line, which is 50 units at a
    // line space of 100.
    const int32_t topY = StaffOf(0)->GetTop() - 500 * kLineSpace / 1000;
    port.chars.clear();
    // This reference glyph is drawn at x 0, since only its vertical position is compared with the
    // arpeggio's first copy.
    arpeggio->GetGlyph()->Draw(&port, 0, topY + h, kLineSpace, 100, 'l');
    const int32_t expected = port.chars.at(0).y1;
    DrawSymbolAlone(arpeggio);
    EXPECT_EQ(port.chars.at(0).y1, expected);
    // All of the ink lies inside the filed rectangle.
    const Rect r = Filed(arpeggio);
    const gdi::IntRect ink = surface.InkBounds();
    // Two device units of slack on each side absorb the rounding between page and device
    // coordinates.
    EXPECT_TRUE(ink.left >= Device(r.left) - 2 && ink.right <= Device(r.right) + 2 &&
                ink.top >= Device(r.top) - 2 && ink.bottom <= Device(r.bottom) + 2);
}

TEST_F(StaffMeasureSymbolTest, AnArpeggioOfTwoEqualPointsDrawsNothingButCanBePicked) {
    Arpeggio* arpeggio = NewArpeggio(500, 1000, 500, 1000);
    DrawSymbolAlone(arpeggio);
    EXPECT_EQ(surface.InkCount(), 0);
    const Rect r = Filed(arpeggio);
    // The points span nothing, so the whole rectangle is margin: two line spaces wide and four
    // high. That margin is what leaves something to click on.
    EXPECT_EQ(r.right - r.left, 2 * kLineSpace);
    EXPECT_EQ(r.bottom - r.top, 4 * kLineSpace);
    EXPECT_TRUE(arpeggio->HitTest(&port, score->PageAt(0), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // A point exactly on the left edge misses, so the hit area is narrower than the filed
    // rectangle.
    EXPECT_FALSE(arpeggio->HitTest(&port, score->PageAt(0), r.left, (r.top + r.bottom) / 2));
}

TEST_F(StaffMeasureSymbolTest, AnArpeggioWhoseBottomWasDraggedAboveItsTopStillHasARectangle) {
    Arpeggio* arpeggio = NewArpeggio(500, 3000, 500, 0);
    // The bottom point moves from y 0 to -3000 while the top stays at 3000, which reverses the
    // order of the two.
    arpeggio->SetBottomPoint(Point{500, -3000});
    const Rect r = Filed(arpeggio);
    EXPECT_FALSE(r.EmptyRect());
    // The points lie 6000 thousandths apart, or six line spaces, and the usual four line spaces of
    // margin are added. The height is therefore taken from the ordered points and does not turn
    // negative.
    EXPECT_EQ(r.bottom - r.top, 6 * kLineSpace + 4 * kLineSpace);
    DrawSymbolAlone(arpeggio);
    // No copy fits below the top point when the bottom lies above it, so the reversed arpeggio
    // leaves no ink.
    EXPECT_EQ(surface.InkCount(), 0);
}

TEST_F(StaffMeasureSymbolTest, AnArpeggioWithoutAGlyphDrawsNothing) {
    auto* arpeggio = new Arpeggio(nullptr, 100, 0, 100, 8000);
    MeasureStaffMeasStaffSymRel::Link(Cell(), arpeggio);
    DrawSymbolAlone(arpeggio);
    EXPECT_EQ(surface.InkCount(), 0);
    // The rectangle comes from the two points and not from the glyph, so it exists even when the
    // glyph is null.
    EXPECT_FALSE(Filed(arpeggio).EmptyRect());
}

TEST_F(StaffMeasureSymbolTest, ADynamicsMarkStandsAtItsPlaceAndIsPickedInsideItsBox) {
    Dinamiche* mark = NewDynamics(8, 250, 6000);
    DrawSymbolAlone(mark);
    EXPECT_GT(surface.InkCount(), 0);
    const Rect r = Filed(mark);
    const gdi::IntRect ink = surface.InkBounds();
    EXPECT_TRUE(ink.left >= Device(r.left) - 2 && ink.right <= Device(r.right) + 2 &&
                ink.top >= Device(r.top) - 2 && ink.bottom <= Device(r.bottom) + 2);
    // Its origin: x from the usable width, y six line spaces below the top line.
    SetStaffMeasureSymbolContext(&port, mark);
    const StaffMeasureSymbolContext& c = StaffMeasureSymbolContext::Current();
    // The header width comes from the context just filled for this mark. The 250 is a quarter of
    // the way across the usable width.
    const int32_t x =
        DrawPatch::MeasurePageX(MeasureAt(0)->GetLeft(), MeasureAt(0)->GetWidth(), c.headerWidth, 250);
    Rect box;
    mark->GetGlyph()->GetBounds(box, &port, kLineSpace, 100);
    // The glyph's box is added to the origin because its left and top edges need not coincide with
    // it.
    EXPECT_EQ(r.left, PageX(x + box.left));
    EXPECT_EQ(r.top, PageY(StaffOf(0)->GetTop() + 600 + box.top));
    Page* page = score->PageAt(0);
    EXPECT_TRUE(mark->HitTest(&port, page, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // Its edges do not hit.
    EXPECT_FALSE(mark->HitTest(&port, page, r.left, (r.top + r.bottom) / 2));
    EXPECT_FALSE(mark->HitTest(&port, page, (r.left + r.right) / 2, r.bottom));
}

TEST_F(StaffMeasureSymbolTest, ADynamicsMarkDrawnForAnotherPageDrawsNothing) {
    Dinamiche* mark = NewDynamics(4, 250, 6000);
    surface.Clear();
    // The mark's system lies on page 0, so a null page cannot match it.
    mark->Draw(&port, nullptr, false);
    EXPECT_EQ(surface.InkCount(), 0);
}

TEST_F(StaffMeasureSymbolTest, MarksTakeTheirPlaceInTheMeasureStaffByTheirX) {
    Dinamiche* late = NewDynamics(1, 800, 6000);
    Dinamiche* early = NewDynamics(2, 100, 6000);
    Arpeggio* arpeggio = NewArpeggio(300, 0, 300, 4000); // appended
    Dinamiche* middle = NewDynamics(3, 500, 6000);
    Dinamiche* same = NewDynamics(4, 500, 7000); // after the one of equal x
    std::vector<StaffMeasureSymbol*> order;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell()))
        order.push_back(symbol);
    // The arpeggio has x 300 but was appended after 800. The mark at 500 still lands before 800,
    // so insertion stops at the first larger x and does not pass on to the arpeggio behind it.
    EXPECT_EQ(order, (std::vector<StaffMeasureSymbol*>{early, middle, same, late, arpeggio}));
    Point top{0, 0};
    // For an arpeggio the general offset is its top point.
    arpeggio->GetOffset(top);
    EXPECT_EQ(top, (Point{300, 0}));
}

TEST_F(StaffMeasureSymbolTest, CopiesForAnExtractedPartFollowTheSymbolFlag) {
    Arpeggio* arpeggio = NewArpeggio(300, 0, 300, 4000);
    Dinamiche* mark = NewDynamics(6, 250, 6000);
    // The target names no measure, staff or other place; the copies below are made without one.
    const MeasureStaffCrd target(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 0;
    EXPECT_EQ(arpeggio->CloneToDocument(&port, score->GetDocument(), target), nullptr);
    EXPECT_EQ(mark->CloneToDocument(&port, score->GetDocument(), target), nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 1;
    auto* arpeggioCopy =
        dynamic_cast<Arpeggio*>(arpeggio->CloneToDocument(&port, score->GetDocument(), target));
    ASSERT_NE(arpeggioCopy, nullptr);
    EXPECT_EQ(arpeggioCopy->GetBottomPoint(), (Point{300, 4000}));
    // Within the same document the copy shares the glyph object.
    EXPECT_EQ(arpeggioCopy->GetGlyph(), arpeggio->GetGlyph());
    auto* markCopy = dynamic_cast<Dinamiche*>(mark->CloneToDocument(&port, score->GetDocument(), target));
    ASSERT_NE(markCopy, nullptr);
    Point offset{0, 0};
    markCopy->GetOffset(offset);
    EXPECT_EQ(offset, (Point{250, 6000}));
    // The mark and its copy each hold the glyph once. The refused copy made with the flag cleared
    // left no extra count behind.
    EXPECT_EQ(markCopy->GetGlyph()->GetRefCount(), 2);
}

TEST_F(StaffMeasureSymbolTest, SettersAreUndone) {
    Arpeggio* arpeggio = NewArpeggio(300, 0, 300, 4000);
    Dinamiche* mark = NewDynamics(6, 250, 6000);
    // All three changes fall into one edit, so the single Undo below has to restore both symbols
    // together.
    Manager().BeginEdit();
    arpeggio->SetTopPoint(Point{10, 20});
    arpeggio->SetBottomPoint(Point{30, 40});
    mark->SetOffset(50, 60);
    Manager().EndEdit();
    Manager().Undo();
    EXPECT_EQ(arpeggio->GetTopPoint(), (Point{300, 0}));
    EXPECT_EQ(arpeggio->GetBottomPoint(), (Point{300, 4000}));
    Point offset{0, 0};
    mark->GetOffset(offset);
    EXPECT_EQ(offset, (Point{250, 6000}));
}

} // namespace

namespace {

TEST_F(StaffMeasureSymbolTest, AClickedPointBecomesTheStoredPositionOfANewSymbol) {
    Dinamiche* mark = NewDynamics(7, 0, 0);
    StaffSymbolPlace place(&port, mark);
    for (Point stored : {Point{250, 6000}, Point{0, -1500}, Point{1000, 500}}) {
        Point back{0, 0};
        ASSERT_TRUE(place.StoredPointAt(Point{place.X(stored.h), place.Y(stored.v)}, back));
        // Going through whole page units can lose a fraction of a thousandth in x. The y values
        // survive exactly because, at a line space of 100, each is a multiple of 10: -1500 becomes
        // -150 and returns as -1500.
        EXPECT_NEAR(back.h, stored.h, 1);
        EXPECT_EQ(back.v, stored.v);
    }
    // A measure without usable width takes nothing.
    place.measureWidth = place.headerWidth;
    Point back{0, 0};
    EXPECT_FALSE(place.StoredPointAt(Point{place.measureLeft, 0}, back));
}

} // namespace
