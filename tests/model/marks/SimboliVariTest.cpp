// Free music-font symbols: their record, place, rectangle and hit test, the
// stored place of a click, copies for an extracted part and the glyph's
// release.
#include "TextScoreFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SimboliVariTest : public TextScoreFixture {
protected:
    // The drawing calls of the glyph drawn by itself at (x, y) with the origin given.
    std::vector<std::string> GlyphAt(FontSymbol* glyph, int32_t x, int32_t y, int32_t ls, Point origin) {
        const bool moved = origin.h != 0 || origin.v != 0;
        port.Clear();
        if (moved) port.SetOrigin(origin.h, origin.v);
        glyph->Draw(&port, x, y, ls, 100, 'l');
        if (moved) port.SetOrigin(0, 0);
        return port.Log();
    }
};

TEST_F(SimboliVariTest, TheClassIsRegisteredWithItsRecordPointersAndSwaps) {
    ExpectRecord({SimboliVari::Record,
                  "SimboliVari",
                  34,
                  82,
                  {4, 8, 20},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
                  {0}});
}

// At (0, 0) the glyph's left edge stands at the start of the usable width
// and its baseline on the top line; y 2000 is two line spaces lower.
TEST_F(SimboliVariTest, TheGlyphStandsAtItsPlaceInTheMeasure) {
    for (int32_t y : {0, 2000}) {
        SCOPED_TRACE(y);
        SimboliVari* symbol = Symbol(1, "_Pedale_", 0, y);
        port.Clear();
        symbol->Draw(&port, nullptr, false);
        const std::vector<std::string> drawn = port.Log();
        const StaffSymbolPlace place(&port, symbol);
        const int32_t x = MeasureAt(1)->GetLeft() + place.headerWidth;
        EXPECT_EQ(place.X(0), x);
        EXPECT_EQ(drawn, GlyphAt(symbol->GetGlyph(), x, place.staffTop + y * kLineSpace / 1000, kLineSpace,
                                 Point{place.originH, place.originV}));
    }
    // At line space 10, y 2000 is 20 units below the top line.
    SimboliVari* symbol = Symbol(2, "_FreccaSu_", 500, 2000);
    port.Clear();
    symbol->DrawAt(&port, 100, 1100, 100, 300, 10);
    const std::vector<std::string> drawn = port.Log();
    EXPECT_EQ(drawn, GlyphAt(symbol->GetGlyph(), 700, 320, 10, Point{0, 0}));
}

TEST_F(SimboliVariTest, TheRectangleIsTheGlyphsBoxAndItsInsideHits) {
    SimboliVari* symbol = Symbol(0, "_SimboloCoda_", 250, -1000);
    const StaffSymbolPlace place(&port, symbol);
    Rect box;
    symbol->GetGlyph()->GetBounds(box, &port, kLineSpace, 100);
    ASSERT_FALSE(box.EmptyRect());
    const int32_t x = place.X(250), y = place.Y(-1000);
    const Rect r = Filed(symbol);
    EXPECT_EQ(r, place.ToPage(Rect{x + box.left, y + box.top, x + box.right, y + box.bottom}));
    EXPECT_TRUE(symbol->HitTest(&port, nullptr, r.left + 1, r.top + 1));
    EXPECT_FALSE(symbol->HitTest(&port, nullptr, r.left, r.top + 1));
    EXPECT_FALSE(symbol->HitTest(&port, nullptr, r.left + 1, r.bottom));
    Point offset{0, 0};
    symbol->GetOffset(offset);
    EXPECT_EQ(offset, (Point{250, -1000}));
    EXPECT_EQ(symbol->GetScale(), 100);
}

// The symbol tool's stored place of a click: x truncated, not rounded;
// nothing in a measure without usable width or a staff without line space.
TEST_F(SimboliVariTest, AClickBecomesATruncatedStoredPlace) {
    SimboliVari* symbol = Symbol(0, "_Glissando_", 0, 0);
    StaffSymbolPlace place(&port, symbol);
    place.measureLeft = 100;
    place.measureWidth = 400;
    place.headerWidth = 100;
    place.staffTop = 300;
    place.lineSpace = 30;
    Point stored{0, 0};
    // 1000 / 300 × 2 = 6.67: 6, where rounding would give 7.
    ASSERT_TRUE(SimboliVari::StoredPointAt(place, Point{200 + 2, 300 + 45}, stored));
    EXPECT_EQ(stored, (Point{6, 1500}));
    ASSERT_TRUE(SimboliVari::StoredPointAt(place, Point{200 - 2, 300 - 10}, stored));
    EXPECT_EQ(stored, (Point{-6, -333}));
    place.headerWidth = 400;
    EXPECT_FALSE(SimboliVari::StoredPointAt(place, Point{0, 0}, stored));
    place.headerWidth = 100;
    place.lineSpace = 1;
    EXPECT_FALSE(SimboliVari::StoredPointAt(place, Point{0, 0}, stored));
}

// Part extraction copies a symbol only with the symbol flag, its glyph taken
// again by name; deleting gives the glyph's reference back first.
TEST_F(SimboliVariTest, CopiesFollowTheSymbolFlagAndTheGlyphIsReleased) {
    SimboliVari* symbol = Symbol(0, "_Mazza1_", 400, 500);
    FontSymbol* glyph = symbol->GetGlyph();
    const MeasureStaffCrd target(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 0;
    EXPECT_EQ(symbol->CloneToDocument(&port, Doc(), target), nullptr);
    gScoreSymbols.extractionFlags[ExtractionPref::kSymbolFlag] = 1;
    auto* copy = dynamic_cast<SimboliVari*>(symbol->CloneToDocument(&port, Doc(), target));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGlyph(), glyph);
    EXPECT_EQ(glyph->GetRefCount(), 2);
    Point offset{0, 0};
    copy->GetOffset(offset);
    EXPECT_EQ(offset, (Point{400, 500}));

    copy->ReleaseGlyph(Doc());
    EXPECT_EQ(copy->GetGlyph(), nullptr);
    EXPECT_EQ(glyph->GetRefCount(), 1);
    copy->ReleaseGlyph(Doc()); // nothing more to give back
    EXPECT_EQ(glyph->GetRefCount(), 1);
    delete copy;

    Manager().BeginEdit();
    symbol->SetOffset(1, 2);
    Manager().EndEdit();
    Manager().Undo();
    symbol->GetOffset(offset);
    EXPECT_EQ(offset, (Point{400, 500}));
}

// Without its glyph (a damaged file) a symbol draws nothing and is never hit.
TEST_F(SimboliVariTest, ASymbolWithoutItsGlyphDrawsNothing) {
    auto* symbol = new SimboliVari(nullptr, 0, 0);
    MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(0), symbol);
    port.Clear();
    symbol->Draw(&port, nullptr, false);
    EXPECT_TRUE(port.CallsNamed("DrawChar").empty());
    EXPECT_TRUE(Filed(symbol).EmptyRect());
    EXPECT_FALSE(symbol->HitTest(&port, nullptr, 0, 0));
}

} // namespace
