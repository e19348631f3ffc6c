/*
 * Tests font glyph symbols by building them against the fixture's recording port and comparing
 * stored values, logged port calls and pool memory. Constructing a glyph already measures it
 * through that port, so tests set the port's character box and zoom before construction and clear
 * the log before checking what a later call sends. Drawing, bounds and points scale the stored
 * size and offsets by line unit and percentage. The run-time font is shared between glyphs of one
 * face and is rebuilt after loading.
 */
#include "GlyphFixture.h"
#include "support/PersistentFrameChecks.h"

#include "port/WinFont.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SimpleFontTest : public GlyphFixture {
public:
    // The style is fixed at 0 and the caller owns the result. The default code 207 is the one the
    // drawing test expects back in DrawChar.
    SimpleFont* Make(int32_t size, int32_t x, int32_t y, unsigned char glyph = 207) {
        return new SimpleFont("Quarto", glyph, "Brunatelo", size, 0, x, y, &port);
    }
};

// Both symbol classes: registered name and size, pointer table, restore and byte-order swap.
TEST_F(SimpleFontTest, TheRecordsOfTheTwoSymbolClasses) {
    // CompositeSymbol's swap list is the start of SimpleFont's, whose further fields begin at 28.
    // The word at 44 is swapped but is not in the pointer table, so loading has to rebuild it
    // separately.
    struct Case {
        const ClassRegistration& record;
        const char* name;
        int size;
        std::vector<uint8_t> swapped;
    } cases[] = {
        {SimpleFont::Record, "SimpleFont", 64,
         ExpectedSwapImage(64,
                           {Word32(4), Word32(8), Word32(16), Word16(20), Word32(22), Word32(28), Word32(32),
                            Word32(36), Word32(40), Word32(44), Word32(48), Word32(54), Word32(58)})},
        {CompositeSymbol::Record, "CompositeSymbol", 26,
         ExpectedSwapImage(26, {Word32(4), Word32(8), Word32(16), Word16(20), Word32(22)})},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size);
        const PointerFieldList* pointers = c.record.PointerFields();
        // The count must stop the test on failure, because the next check reads entries 0 to 3.
        // Their order counts too: 22 comes before 16.
        ASSERT_EQ(pointers->Size(), 4);
        EXPECT_EQ((std::vector<int>{pointers->At(0), pointers->At(1), pointers->At(2), pointers->At(3)}),
                  (std::vector<int>{4, 8, 22, 16}));
        EXPECT_EQ(BytesWrittenByRestore(*c.record.Creator(), c.size), WordBytes({0})) << c.name;
        EXPECT_EQ(SwappedImage(*c.record.Creator(), c.size), c.swapped) << c.name;
    }
}

TEST_F(SimpleFontTest, ConstructionStoresTheValuesAndTheGlyphText) {
    SimpleFont* glyph = new SimpleFont("Croce", 192, "Brunatelo", 385, 2, -7, 50, &port);
    EXPECT_EQ(glyph->GetName(), "Croce");
    EXPECT_EQ(glyph->GetFace(), "Brunatelo");
    EXPECT_EQ(glyph->GetSize(), 385);
    EXPECT_EQ(glyph->GetStyle(), 2);
    EXPECT_EQ(glyph->GetXOffset(), -7);
    EXPECT_EQ(glyph->GetYOffset(), 50);
    EXPECT_STREQ(glyph->GetGlyphText(), "\xC0");
    // Construction takes no reference; the count starts at zero.
    EXPECT_EQ(glyph->GetRefCount(), 0);
    EXPECT_TRUE(glyph->BoundsStale()) << "measured once more on the first GetBounds";
    delete glyph;
}

// The text size is size × unit × percentage / 10000, cut once: 285 × 7 × 50 gives 9.975, so 9.
// Offsets are cut after the percentage and again after the unit: -33 becomes -16, then -1.12, so
// -1, where rounding down would give -2. In the last row size × unit alone exceeds 32 bits, yet
// the result must be 32000.
TEST_F(SimpleFontTest, DrawScalesSizeAndOffsetsInTruncatingSteps) {
    struct Case {
        int32_t size, x, y;
        int unit, percentage;
        int textSize, dx, dy;
    } cases[] = {
        {400, 0, 0, 20, 100, 80, 0, 0},
        {400, 0, 0, 20, 75, 60, 0, 0},
        {400, 33, 0, 7, 50, 14, 1, 0},       // trunc(7 × trunc(16.5) × 0.01) = trunc(1.12) = 1
        {385, 0, -330, 20, 100, 77, 0, -66}, // a flag: negative offsets truncate toward zero
        {285, -33, 33, 7, 50, 9, -1, 1},     // trunc(9.975)
        {400, 100, 150, 25, 80, 80, 20, 30},
        {2000000000, 0, 0, 20, 100, 32000, 0, 0}, // a damaged size: kept to the largest text size
    };
    for (const Case& c : cases) {
        SimpleFont* glyph = Make(c.size, c.x, c.y);
        // Drops the calls logged while the constructor measured, so the log holds the drawing
        // alone. The closing 108 is the character code of the 'l' passed to Draw.
        port.Clear();
        glyph->Draw(&port, 1000, 2000, c.unit, c.percentage, 'l');
        EXPECT_EQ(port.Log(), (std::vector<std::string>{"SetFont(\"Brunatelo\")",
                                                        "SetTextSize(" + std::to_string(c.textSize) + ")",
                                                        "SetTextStyle(0)",
                                                        "DrawChar(207," + std::to_string(1000 + c.dx) + "," +
                                                            std::to_string(2000 + c.dy) + ",108)"}))
            << c.size << " " << c.unit << " " << c.percentage;
        delete glyph;
    }
}

TEST_F(SimpleFontTest, BoundsAreMeasuredAtZoom416WithOffsetsAndScaledInIntegers) {
    port.charBounds = Rect{3, -150, 97, 20};
    port._zoomRatio = 105;
    SimpleFont* glyph = Make(400, 10, 100);
    ASSERT_EQ(port.zooms, (std::vector<int>{416}));
    EXPECT_EQ(port._zoomRatio, 105) << "the zoom is restored";
    EXPECT_EQ(port.CallsNamed("SetTextSize")[0].args[0], 400) << "measured at the stored size";

    Rect r;
    glyph->GetBounds(r, &port, 100, 100);
    // Unit 100 at 100 percent is a factor of 1, so this is the measured box moved by (10, 100):
    // left 3 + 10, top -150 + 100.
    EXPECT_EQ(r, (Rect{13, -50, 107, 120}));
    // The factor is 0.15: 13 gives 1.95, so 1, and -50 gives -7.5, so -7.
    glyph->GetBounds(r, &port, 20, 75); // v × 20 × 75 / 10000, truncated toward zero
    EXPECT_EQ(r, (Rect{1, -7, 16, 18}));
    delete glyph;
}

TEST_F(SimpleFontTest, BoundsAreCachedAndMeasuredOnceMoreAfterAChangeOfTheVerticalOffset) {
    SimpleFont* glyph = Make(400, 0, 0);
    Rect r;
    glyph->GetBounds(r, &port, 100, 100);
    glyph->GetBounds(r, &port, 20, 100);
    EXPECT_EQ(port.Measures(), 2) << "at construction and on the first GetBounds";
    EXPECT_FALSE(glyph->BoundsStale());

    // The edit step encloses the change so that the Undo below has something to take back.
    MemoryManager::Instance()->BeginEdit();
    glyph->SetYOffset(200);
    MemoryManager::Instance()->EndEdit();
    EXPECT_TRUE(glyph->BoundsStale());
    glyph->GetBounds(r, &port, 100, 100);
    glyph->GetBounds(r, &port, 100, 100);
    EXPECT_EQ(port.Measures(), 3);
    // The offset of 200 moves top and bottom alike; left and right stay.
    EXPECT_EQ(r, (Rect{0, 190, 8, 200}));

    MemoryManager::Instance()->Undo(); // the change is recorded: the offset comes back
    EXPECT_EQ(glyph->GetYOffset(), 0);
    delete glyph;
}

TEST_F(SimpleFontTest, PointComesFromThePortAtTheScaledSize) {
    SimpleFont* glyph = Make(400, 0, 0);
    port.Clear();
    // Starts away from zero, so the expected (0, 0) shows that GetPoint wrote the result.
    Point p{5, 5};
    glyph->GetPoint(p, &port, 10, 20, 75, 20);
    EXPECT_EQ(p, (Point{0, 0}));
    // 400 × 20 × 75 / 10000 = 60. Without the Clear above, entry 0 would be the 400 set during
    // construction.
    EXPECT_EQ(port.CallsNamed("SetTextSize")[0].args[0], 60);
    delete glyph;
}

TEST_F(SimpleFontTest, TheRunTimeFontIsOneSharedFontOfTheFaceAndIsMadeAgainAfterLoading) {
    SimpleFont* glyph = Make(400, 0, 0);
    SimpleFont* other = new SimpleFont("Varentolo glyph", 85, "Varentolo", 400, 0, 0, 0, &port);
    auto* font = dynamic_cast<WinFont*>(glyph->GetRunTimeFont());
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->FaceName(), "Brunatelo");
    EXPECT_EQ(Make(300, 0, 0)->GetRunTimeFont(), font);
    EXPECT_NE(other->GetRunTimeFont(), font);

    // As after loading: the word holds an address of another run.
    std::memset(reinterpret_cast<char*>(glyph) + 44, 0xEE, 4);
    // AfterLoad must replace the overwritten word without reading through it, and arrive at the
    // same shared font.
    SimpleFont::Record.Creator()->AfterLoad(glyph);
    EXPECT_EQ(glyph->GetRunTimeFont(), font);
    port.Clear();
    glyph->Draw(&port, 0, 0, 20, 100, 'l');
    EXPECT_EQ(port.CallsNamed("SetFont")[0].text, "Brunatelo");
}

TEST_F(SimpleFontTest, DeletingGivesBackTheRecordTheNameAndTheFace) {
    // Taken before Make, so the record and its strings count as used until the delete, which goes
    // through the base class and must still free what SimpleFont added.
    const uint32_t freeBytes = Pool().FreeBytes();
    delete static_cast<FontSymbol*>(Make(400, 0, 0));
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

} // namespace
