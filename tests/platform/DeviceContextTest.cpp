#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Bitmap.h"
#include "support/Surface.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using gdi::IntPoint;
using gdi::IntRect;

TEST(DeviceContext, LinesLeaveOutTheirEndPixel) {
    Surface s;
    s.dc.MoveTo(2, 5);
    s.dc.LineTo(10, 5);
    EXPECT_EQ(s.InkBounds(), (IntRect{2, 5, 10, 6}));
    s.Clear();
    s.dc.MoveTo(4, 20);
    s.dc.LineTo(4, 3);
    EXPECT_EQ(s.InkBounds(), (IntRect{4, 4, 5, 21}));
    EXPECT_EQ(s.dc.CurrentPosition(), (IntPoint{4, 3}));
}

// Coordinates across the whole integer range (a damaged document's) cost what
// the surface costs: only the part of the line near the surface is walked.
TEST(DeviceContext, ThinLinesFarBeyondTheSurfaceDrawOnlyTheirVisiblePart) {
    Surface s;
    s.dc.MoveTo(INT_MIN / 2, 5);
    s.dc.LineTo(INT_MAX / 2, 5);
    EXPECT_EQ(s.InkBounds(), (IntRect{0, 5, 64, 6}));
    s.Clear();
    s.dc.SelectPen(gdi::Pen::Cosmetic(gdi::kBlack, gdi::Pen::Style::Dash));
    s.dc.MoveTo(30, INT_MAX);
    s.dc.LineTo(30, INT_MIN + 1);
    EXPECT_EQ(s.InkBounds().left, 30);
    EXPECT_GT(s.InkCount(), 32);
    EXPECT_LT(s.InkCount(), 64) << "dashed";
}

// A window repaints a part of its page in a small tile: a slanted line that
// runs beyond the tile has there the very pixels the whole line has.
TEST(DeviceContext, APartOfAThinLineDrawnInATileHasThePixelsOfTheWholeLine) {
    const IntPoint from{-37, 61}, to{113, 2};
    for (const gdi::Pen::Style style : {gdi::Pen::Style::Solid, gdi::Pen::Style::Dash}) {
        Surface whole(160, 80);
        whole.dc.SetViewportOrigin(40, 0);
        whole.dc.SelectPen(gdi::Pen::Cosmetic(gdi::kBlack, style));
        whole.dc.MoveTo(from.x, from.y);
        whole.dc.LineTo(to.x, to.y);
        for (const int tileLeft : {0, 17, 48}) {
            Surface tile(20, 80);
            tile.dc.SetViewportOrigin(-tileLeft, 0);
            tile.dc.SelectPen(gdi::Pen::Cosmetic(gdi::kBlack, style));
            tile.dc.MoveTo(from.x, from.y);
            tile.dc.LineTo(to.x, to.y);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(tile.Ink(x, y), whole.Ink(x + tileLeft + 40, y))
                        << "tile at " << tileLeft << ", pixel " << x << ", " << y;
        }
    }
}

TEST(DeviceContext, ThickFlatPenCoversItsWidthAroundThePixel) {
    Surface s;
    s.dc.SelectPen(gdi::Pen::Geometric(gdi::kBlack, 3, gdi::Pen::Cap::Flat));
    s.dc.MoveTo(10, 2);
    s.dc.LineTo(10, 12);
    EXPECT_EQ(s.InkBounds(), (IntRect{9, 2, 12, 12}));
}

TEST(DeviceContext, RectangleAndEllipseLeaveOutRightAndBottomEdge) {
    Surface s;
    s.dc.SelectBrush(gdi::Brush::StockHollow());
    s.dc.Rectangle(3, 4, 13, 9);
    EXPECT_EQ(s.InkBounds(), (IntRect{3, 4, 13, 9}));
    EXPECT_FALSE(s.Ink(5, 6)) << "hollow brush leaves the inside";
    s.Clear();
    s.dc.SelectBrush(gdi::Brush::StockBlack());
    s.dc.Ellipse(20, 20, 40, 30);
    EXPECT_EQ(s.InkBounds(), (IntRect{20, 20, 40, 30}));
    EXPECT_TRUE(s.Ink(30, 25));
}

// A window repaints a part of its page in a small tile: a frame that runs
// beyond the tile has there the very pixels the whole frame has, its corners
// included.
TEST(DeviceContext, APartOfAFrameDrawnInATileHasThePixelsOfTheWholeFrame) {
    const auto frame = [](gdi::DeviceContext& dc) {
        dc.SelectBrush(gdi::Brush::StockHollow());
        dc.SelectPen(gdi::Pen::Geometric(gdi::kBlack, 0, gdi::Pen::Cap::Square));
        dc.Rectangle(5, 4, 60, 30);
    };
    Surface whole;
    frame(whole.dc);
    for (const IntPoint tile :
         {IntPoint{50, 20}, IntPoint{59, 29}, IntPoint{0, 0}, IntPoint{52, 0}, IntPoint{0, 25}}) {
        Surface part(12, 12);
        part.dc.SetViewportOrigin(-tile.x, -tile.y);
        frame(part.dc);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const int wx = tile.x + x, wy = tile.y + y;
                EXPECT_EQ(part.Ink(x, y), whole.Ink(wx, wy)) << wx << "," << wy;
            }
    }
    EXPECT_TRUE(whole.Ink(59, 29)) << "the frame's last corner";
}

TEST(DeviceContext, PolygonFillsByTheEvenOddRule) {
    Surface s;
    s.dc.SelectBrush(gdi::Brush::StockBlack());
    s.dc.SelectPen(gdi::Pen::StockNull());
    // A five-pointed star drawn in one stroke: its centre is covered twice.
    const IntPoint star[] = {{32, 2}, {50, 58}, {4, 22}, {60, 22}, {14, 58}};
    ASSERT_TRUE(s.dc.Polygon(star, 5));
    EXPECT_FALSE(s.Ink(32, 32));
    EXPECT_TRUE(s.Ink(32, 10));
}

TEST(DeviceContext, ExclusiveOrTwiceRestoresThePixels) {
    Surface s;
    s.dc.SelectBrush(gdi::Brush::StockBlack());
    s.dc.Rectangle(0, 0, 10, 10);
    QImage before = s.image.copy();
    s.dc.SetMixMode(gdi::MixMode::Xor);
    s.dc.SelectPen(gdi::Pen::Geometric(gdi::kWhite, 1, gdi::Pen::Cap::Flat));
    s.dc.MoveTo(0, 5);
    s.dc.LineTo(30, 5);
    EXPECT_FALSE(s.Ink(5, 5)) << "white xor black is white";
    EXPECT_TRUE(s.Ink(20, 5)) << "white xor white is black";
    s.dc.MoveTo(0, 5);
    s.dc.LineTo(30, 5);
    EXPECT_EQ(s.image, before);
}

TEST(DeviceContext, InvertRegionFollowsTheViewportOrigin) {
    Surface s;
    s.dc.SetViewportOrigin(5, 7);
    s.dc.InvertRegion(gdi::Region(IntRect{0, 0, 4, 2}));
    EXPECT_EQ(s.InkBounds(), (IntRect{5, 7, 9, 9}));
    s.dc.InvertRegion(gdi::Region(IntRect{0, 0, 4, 2}));
    EXPECT_EQ(s.InkCount(), 0);
}

TEST(DeviceContext, ClipSaveAndRestore) {
    Surface s;
    gdi::Region clip(IntRect{0, 0, 5, 64});
    int level = s.dc.Save();
    s.dc.SelectClipRegion(&clip);
    gdi::Region read;
    EXPECT_TRUE(s.dc.GetClipRegion(read));
    EXPECT_EQ(read, clip);
    s.dc.MoveTo(0, 1);
    s.dc.LineTo(20, 1);
    EXPECT_EQ(s.InkBounds(), (IntRect{0, 1, 5, 2}));
    EXPECT_TRUE(s.dc.Restore(level));
    EXPECT_FALSE(s.dc.HasClip());
    EXPECT_FALSE(s.dc.Restore(-1)) << "nothing left to restore";
}

TEST(DeviceContext, CopyBitsBetweenSurfaces) {
    Surface window;
    gdi::Bitmap bitmap(8, 8);
    gdi::DeviceContext memory = gdi::DeviceContext::CreateCompatible(window.dc);
    memory.SelectBitmap(&bitmap);
    memory.MoveTo(0, 0);
    memory.LineTo(8, 0);
    ASSERT_TRUE(window.dc.CopyBits(20, 30, 8, 8, memory, 0, 0));
    EXPECT_EQ(window.InkBounds(), (IntRect{20, 30, 28, 31}));
}

TEST(DeviceContext, TextExtentGrowsByTheExtraSpacing) {
    Surface s;
    gdi::FontDescription d;
    d.height = -20;
    d.faceName = "DejaVu Sans";
    s.dc.SelectFont(gdi::Font(d));
    int plain = s.dc.GetTextExtent("Hello", 5).width;
    s.dc.SetCharacterExtra(3);
    EXPECT_EQ(s.dc.GetTextExtent("Hello", 5).width, plain + 15);
    gdi::TextMetrics m = s.dc.GetTextMetrics();
    EXPECT_GT(m.descent, 0);
    EXPECT_EQ(m.height, m.ascent + m.descent);
}

TEST(DeviceContext, GlyphBoxIsTheDrawnInk) {
    Surface s(128, 128);
    s.dc.SetBackgroundTransparent(true);
    for (int height : {-13, -60, -72})
        for (unsigned char c : {'H', 'g', 'o', '/', '\x94'}) {
            gdi::FontDescription d;
            d.height = height;
            d.faceName = "DejaVu Sans";
            s.dc.SelectFont(gdi::Font(d));
            s.Clear();
            gdi::GlyphBox box;
            ASSERT_TRUE(s.dc.GetGlyphBox(c, box));
            s.dc.TextOut(30, 80, reinterpret_cast<const char*>(&c), 1);
            EXPECT_EQ(s.InkBounds(),
                      (IntRect{30 + box.originX, 80 - box.originY, 30 + box.originX + box.blackBoxX,
                               80 - box.originY + box.blackBoxY}))
                << c << " at " << height;
        }
}

// A glyph of a size no surface holds is measured by its font, not drawn into
// an image of that size.
TEST(DeviceContext, AGlyphOfAHugeFontIsMeasuredWithoutDrawingIt) {
    Surface s;
    gdi::FontDescription d;
    d.height = -12000;
    d.faceName = "DejaVu Sans";
    s.dc.SelectFont(gdi::Font(d));
    gdi::GlyphBox box;
    ASSERT_TRUE(s.dc.GetGlyphBox('H', box));
    EXPECT_GT(box.blackBoxY, 5000);
    EXPECT_GT(box.blackBoxX, 0);
}

TEST(DeviceContext, CosmeticDashPatterns) {
    struct Case {
        gdi::Pen::Style style;
        const char* pixels;
    };
    const Case cases[] = {{gdi::Pen::Style::Dash, "##################......######"},
                          {gdi::Pen::Style::DashDot, "#########......###......######"}};
    for (const Case& c : cases) {
        Surface s;
        s.dc.SelectPen(gdi::Pen::Cosmetic(gdi::kBlack, c.style));
        s.dc.MoveTo(30, 3); // drawn right to left: the pattern starts at the start point
        s.dc.LineTo(0, 3);
        std::string row;
        for (int x = 30; x > 0; --x)
            row += s.Ink(x, 3) ? '#' : '.';
        EXPECT_EQ(row, c.pixels);
    }
}

// A context drawing through a painter held open on its surface leaves the same
// pixels as one with painters of its own, stays inside the holder's clip, and
// reports every pixel it changes.
TEST(DeviceContext, DrawingThroughAHeldPainter) {
    auto draw = [](gdi::DeviceContext& dc) {
        dc.SetViewportOrigin(3, 2);
        dc.MoveTo(2, 5);
        dc.LineTo(40, 9);
        dc.SelectPen(gdi::Pen::Geometric(gdi::MakeColor(200, 0, 0), 3, gdi::Pen::Cap::Flat));
        dc.MoveTo(50, 4);
        dc.LineTo(50, 30);
        dc.SelectBrush(gdi::Brush::Solid(gdi::MakeColor(0, 90, 0)));
        dc.Rectangle(5, 12, 20, 25);
        dc.SelectPen(gdi::Pen::StockBlack());
        dc.Ellipse(22, 12, 40, 26);
        const IntPoint triangle[] = {{5, 40}, {30, 28}, {25, 55}};
        dc.Polygon(triangle, 3);
        const IntPoint curve[] = {{35, 40}, {40, 20}, {55, 60}, {60, 35}};
        dc.PolyBezier(curve, 4);
        gdi::Region region(IntRect{42, 42, 58, 50});
        dc.InvertRegion(region);
        dc.SetMixMode(gdi::MixMode::Xor);
        dc.FillRect(IntRect{44, 44, 60, 60}, gdi::Brush::Solid(gdi::MakeColor(255, 255, 0)));
        dc.SetMixMode(gdi::MixMode::Copy);
        gdi::Font font(gdi::FontDescription{-14, 0, 200, 0, 0, false, false, false, "DejaVu Sans"});
        dc.SelectFont(font);
        dc.SetBackgroundTransparent(true);
        dc.TextOut(8, 60, "Wg\xE9", 3);
    };
    Surface own;
    draw(own.dc);
    ASSERT_GT(own.InkCount(), 300);

    Surface held;
    QRegion reported;
    held.dc.SetChangeListener(
        [&](const IntRect& r) { reported += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); });
    QPainter painter(&held.image);
    painter.setPen(Qt::blue); // the holder's own state does not leak into the context's drawing
    held.dc.SetPainter(&painter);
    draw(held.dc);
    painter.end();
    EXPECT_EQ(held.image, own.image);
    for (int y = 0; y < own.image.height(); ++y)
        for (int x = 0; x < own.image.width(); ++x)
            if (own.Ink(x, y)) {
                ASSERT_TRUE(reported.contains(QPoint(x, y))) << x << "," << y;
            }

    // The holder's clip bounds the context's drawing, under the context's own clip.
    Surface clipped;
    QPainter holder(&clipped.image);
    holder.setClipRect(QRect(0, 0, 32, 64));
    clipped.dc.SetPainter(&holder);
    gdi::Region lower(IntRect{0, 20, 64, 64});
    clipped.dc.SelectClipRegion(&lower);
    clipped.dc.FillRect(IntRect{0, 0, 64, 64}, gdi::Brush::StockBlack());
    holder.end();
    EXPECT_EQ(clipped.InkBounds(), (IntRect{0, 20, 32, 64}));
}

namespace {
// A paint device of shapes that counts how often a painter hands its engine a
// changed clip, transform or pen, as a printer's engine writes each of them
// out again.
class StateCountingEngine : public QPaintEngine {
public:
    StateCountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) ++clips;
        if ((flags & (DirtyClipRegion | DirtyClipPath)) && state.clipOperation() != Qt::NoClip)
            ++clipOutlines;
        if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            clipPenWidths.push_back(state.pen().widthF());
        if (flags & DirtyTransform) ++transforms;
        if (flags & DirtyPen) ++pens;
    }
    // What is drawn is written down by kind: S a shape, T a text item.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        drawn += 'S';
        polygon.assign(points, points + count);
    }
    void drawPath(const QPainterPath& path) override {
        drawn += 'S';
        pathCurves = 0;
        pathShapes = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            if (path.elementAt(i).type == QPainterPath::CurveToElement) ++pathCurves;
            if (path.elementAt(i).type == QPainterPath::MoveToElement) ++pathShapes;
        }
    }
    void drawLines(const QLineF*, int count) override {
        drawn += 'S';
        lineCounts.push_back(count);
    }
    void drawTextItem(const QPointF&, const QTextItem&) override { drawn += 'T'; }
    Type type() const override { return QPaintEngine::User; }

    int clips = 0;
    int clipOutlines = 0;             // the clip changes that hand over a region or path
    std::vector<qreal> clipPenWidths; // the pen held at each clip change
    int transforms = 0;
    int pens = 0;
    std::string drawn;
    std::vector<int> lineCounts;
    std::vector<QPointF> polygon; // the last one drawn
    int pathCurves = 0;           // the curves of the last path drawn
    int pathShapes = 0;           // the closed shapes of the last path drawn
};

class StateCountingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 600;
        case PdmHeight:
            return 800;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    mutable StateCountingEngine engine;
};

// Lines and glyphs, with the origin changing once and fills and the clip
// twice along the way, as a page's symbols draw themselves.
void DrawManySymbolsInDeviceContextTest(gdi::DeviceContext& dc, int symbols) {
    gdi::Font font(gdi::FontDescription{-12, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    gdi::Region page(IntRect{0, 0, 64, 64});
    gdi::Region band(IntRect{0, 24, 64, 40});
    dc.SelectClipRegion(&page);
    dc.SetBackgroundTransparent(true);
    for (int i = 0; i < symbols; ++i) {
        const int x = i % 48, y = (i * 7) % 48;
        dc.SetViewportOrigin(i < 10 ? 0 : 2, 1);
        dc.SelectPen(gdi::Pen::StockBlack());
        dc.MoveTo(x, y);
        dc.LineTo(x + 9, y + 3);
        dc.SelectFont(font);
        dc.TextOut(x, y + 12, "x", 1);
        if (i == 5 || i == 15) {
            dc.FillRect(IntRect{y, x, y + 2, x + 3}, gdi::Brush::StockBlack());
            dc.SelectClipRegion(&band);
            dc.InvertRegion(gdi::Region(IntRect{x, 20, x + 4, 44}));
            dc.SelectClipRegion(&page);
        }
    }
}

// How often the painter handed the device a changed clip, transform and pen
// while the context drew that many symbols on a device of shapes.
std::array<int, 3> StateChangesInDeviceContextTest(int symbols) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    DrawManySymbolsInDeviceContextTest(dc, symbols);
    painter.end();
    return {device.engine.clips, device.engine.transforms, device.engine.pens};
}
} // namespace

// A context that alone draws through a held painter (a print job's) leaves
// the painter its state from call to call: it draws the pixels a context with
// painters of its own draws, and hands the device a clip, an origin or a pen
// when they change, not once for each call.
TEST(DeviceContext, TheSoleUserOfAHeldPainterSetsOnlyWhatChanges) {
    constexpr int kSymbols = 40;
    Surface own;
    DrawManySymbolsInDeviceContextTest(own.dc, kSymbols);
    ASSERT_GT(own.InkCount(), 300);
    Surface sole;
    {
        QPainter painter(&sole.image);
        sole.dc.SetPainter(&painter);
        sole.dc.SetSolePainterUser(true);
        DrawManySymbolsInDeviceContextTest(sole.dc, kSymbols);
    }
    EXPECT_EQ(sole.image, own.image);

    const std::array<int, 3> some = StateChangesInDeviceContextTest(kSymbols);
    EXPECT_EQ(StateChangesInDeviceContextTest(2 * kSymbols), some) << "clip, transform, pen";
    EXPECT_GT(some[0], 0);
}

// A printer paints past its printable area, up to the paper's edge: a clip
// holding only the printable area still cuts what reaches past it (ink in
// the paper's margin), while a clip holding the whole sheet cuts nothing.
TEST(DeviceContext, APrintersPageClipCutsWhatReachesPastItsPrintableArea) {
    // The printable area lies within the paper's margins.
    const QRect sheet(0, 0, 700, 900);
    const QRect printable(50, 50, 600, 800);
    for (bool sheetClipped : {false, true}) {
        SCOPED_TRACE(sheetClipped ? "clip holding the sheet" : "clip holding the printable area");
        QImage paper(sheet.size(), QImage::Format_ARGB32);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            gdi::DeviceContext dc;
            dc.SetPainter(&painter);
            dc.SetSolePainterUser(true);
            dc.SetDeviceBounds(printable);
            dc.SetSheetBounds(sheet);
            dc.SetVectorDevice(true);
            const gdi::Region clip(sheetClipped ? IntRect{0, 0, 700, 900} : IntRect{50, 50, 650, 850});
            dc.SelectClipRegion(&clip);
            dc.FillRect(IntRect{10, 10, 70, 70}, gdi::Brush::StockBlack());
            dc.FlushGathered();
        }
        EXPECT_EQ(paper.pixelColor(60, 60), QColor(Qt::black));
        EXPECT_EQ(paper.pixelColor(30, 30) == QColor(Qt::white), !sheetClipped);
    }
}

// A printed page's origin stays where it is: clips changing from line to line
// (a clipped beam's, then the page's) reach the printer without a transform,
// which its engine would write out with its whole graphics state again. The
// page's clip holds the whole device: it reaches the printer as no clip, not
// as the page's outline written again after every beam.
TEST(DeviceContext, ClipsChangingAtThePageOriginHandThePrinterNoTransform) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    gdi::Region page(IntRect{0, 0, 600, 800});
    for (int i = 0; i < 10; ++i) {
        gdi::Region beam(IntRect{10 * i, 0, 10 * i + 8, 50});
        dc.SelectClipRegion(&beam);
        dc.MoveTo(10 * i, 20);
        dc.LineTo(10 * i + 20, 25);
        dc.SelectClipRegion(&page);
        dc.MoveTo(10 * i, 60);
        dc.LineTo(10 * i, 90);
    }
    painter.end();
    EXPECT_EQ(device.engine.clips, 20);
    EXPECT_EQ(device.engine.clipOutlines, 10) << "the beams' alone";
    EXPECT_LE(device.engine.transforms, 2) << "the first drawing's only";
}

// A printer's engine writes the pen it holds with each clip change: a glyph
// drawn after a clipped beam, and the thin stem after it, hand the printer the
// page's clip with the stem's pen, not the beam's pen first and then the stem's.
TEST(DeviceContext, AClipChangedForGlyphsReachesThePrinterWithThePenOfTheLinesAfterThem) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetBackgroundTransparent(true);
    gdi::Font font(gdi::FontDescription{-40, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    dc.SelectFont(font);
    gdi::Region page(IntRect{0, 0, 600, 800});
    gdi::Region beam(IntRect{100, 0, 140, 40});
    dc.SelectClipRegion(&beam);
    dc.SelectPen(gdi::Pen::Geometric(gdi::MakeColor(0, 0, 0), 9, gdi::Pen::Cap::Square));
    dc.MoveTo(100, 20);
    dc.LineTo(140, 25);
    dc.SelectClipRegion(&page);
    dc.SelectPen(gdi::Pen::StockBlack());
    dc.TextOut(10, 300, "x", 1);
    dc.MoveTo(100, 20);
    dc.LineTo(100, 200);
    dc.FlushGathered();
    painter.end();
    ASSERT_EQ(device.engine.clipPenWidths.size(), 2u);
    EXPECT_EQ(device.engine.clipPenWidths[0], 9) << "the beam's";
    EXPECT_LE(device.engine.clipPenWidths[1], 1) << "the stem's";
    EXPECT_EQ(device.engine.drawn, "STS");
}

// A print job's glyphs drawn one after another in one font and colour reach
// the printer as one run (its engine writes each run as a text object of its
// own); any other drawing (a line only when a glyph is drawn over it, see
// below), a change of font, colour or clip, and the end of the page draw the
// glyphs gathered so far first, so that the order stays.
TEST(DeviceContext, GlyphsInARowReachAPrinterAsOneRun) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetBackgroundTransparent(true);
    gdi::Font font(gdi::FontDescription{-40, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    gdi::Font larger(gdi::FontDescription{-60, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    dc.SelectFont(font);
    dc.TextOut(10, 50, "x", 1);
    dc.TextOut(40, 50, "y", 1);
    dc.TextOut(70, 50, "12", 2);
    EXPECT_EQ(device.engine.drawn, "") << "gathered, not drawn yet";
    dc.Rectangle(0, 0, 100, 4);
    dc.TextOut(10, 90, "x", 1);
    dc.SelectFont(larger);
    dc.TextOut(40, 90, "x", 1);
    dc.SetTextColor(gdi::MakeColor(255, 0, 0));
    dc.TextOut(80, 90, "x", 1);
    gdi::Region band(IntRect{0, 0, 600, 400});
    dc.SelectClipRegion(&band);
    dc.TextOut(120, 90, "x", 1);
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "TSTTTT");
}

// A print job's texts are laid out once for each font and then reach the
// printer as glyphs where the layout puts them, gathered with the glyphs
// around them: a staff's name drawn on every system is not laid out again,
// and its ink is the text's.
TEST(DeviceContext, TextsReachAPrinterAsGlyphsWhereTheirLayoutPutsThem) {
    gdi::Font font(gdi::FontDescription{-40, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetBackgroundTransparent(true);
    dc.SelectFont(font);
    for (int y : {50, 150}) {
        dc.TextOut(10, y, "AVAWAY Violin", 13);
        dc.TextOut(300, y, "x", 1);
    }
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "T");

    Surface asText(400, 64), asGlyphs(400, 64);
    {
        QPainter text(&asText.image);
        text.setFont(font.ForDrawing(false, 0));
        text.setPen(Qt::black);
        text.drawText(QPoint(10, 50), QStringLiteral("AVAWAY Violin"));
    }
    {
        QPainter glyphs(&asGlyphs.image);
        asGlyphs.dc.SetPainter(&glyphs);
        asGlyphs.dc.SetSolePainterUser(true);
        asGlyphs.dc.SetVectorDevice(true);
        asGlyphs.dc.SetBackgroundTransparent(true);
        asGlyphs.dc.SelectFont(font);
        asGlyphs.dc.TextOut(10, 50, "AVAWAY Violin", 13);
        asGlyphs.dc.FlushGathered();
    }
    ASSERT_GT(asText.InkCount(), 500);
    EXPECT_EQ(asGlyphs.image, asText.image);
}

// A print job's lines drawn one after another with one pen reach the printer
// as one path while they keep apart (strokes of one path touching the same
// pixels would be shaded as one shape there) or cover whole pixels only (a
// staff's lines and the stems and bar lines across them); a slanted line
// near one gathered, a change of pen or clip, other drawing and the end of
// the page draw the lines gathered so far first.
TEST(DeviceContext, LinesApartInARowReachAPrinterAsOnePath) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetLeastLineWidth(3);
    for (int y : {10, 30, 50}) {
        dc.MoveTo(0, y);
        dc.LineTo(100, y);
    }
    dc.MoveTo(60, 0);
    dc.LineTo(60, 60);
    EXPECT_EQ(device.engine.drawn, "") << "gathered, not drawn yet";
    // Five pixels wide through a pixel's corner: its edges fall between pixels.
    dc.SelectPen(gdi::Pen(gdi::Pen::Style::Solid, gdi::Pen::Cap::Flat, true, 5, gdi::kBlack));
    dc.MoveTo(200, 0);
    dc.LineTo(200, 60);
    dc.MoveTo(204, 0);
    dc.LineTo(204, 60);
    dc.MoveTo(300, 0);
    dc.LineTo(300, 60);
    gdi::Region band(IntRect{0, 0, 600, 400});
    dc.SelectClipRegion(&band);
    dc.MoveTo(400, 0);
    dc.LineTo(400, 60);
    dc.Rectangle(500, 0, 520, 20);
    dc.MoveTo(400, 100);
    dc.LineTo(400, 160);
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "SSSSSS");
    // The wide lines cut by the band are filled as what the band leaves of them.
    EXPECT_EQ(device.engine.lineCounts, (std::vector<int>{4, 1, 2, 1}));
}

// A print job's glyphs and lines drawn in turn (noteheads and their stems)
// reach the printer as one run and one path, the glyphs first, while each
// glyph keeps apart from the lines drawn before it whose edges fall between
// pixels: a glyph drawn over such a gathered line draws the run and the path
// first, so that it shades over it. A glyph over a line that covers whole
// pixels only (a stem) is gathered: its pixels are the same drawn before it.
TEST(DeviceContext, GlyphsAndLinesInTurnReachAPrinterAsOneRunAndOnePath) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetLeastLineWidth(3);
    dc.SetBackgroundTransparent(true);
    dc.SelectFont(gdi::Font(gdi::FontDescription{-40, 0, 0, 0, 0, false, false, false, "DejaVu Sans"}));
    for (int x : {10, 110, 210}) {
        dc.TextOut(x, 50, "o", 1);
        dc.MoveTo(x + 22, 40);
        dc.LineTo(x + 22, 0);
    }
    dc.TextOut(225, 30, "o", 1);
    EXPECT_EQ(device.engine.drawn, "") << "gathered, not drawn yet";
    // Five pixels wide through a pixel's corner: its edges fall between pixels.
    dc.SelectPen(gdi::Pen(gdi::Pen::Style::Solid, gdi::Pen::Cap::Flat, true, 5, gdi::kBlack));
    dc.MoveTo(422, 40);
    dc.LineTo(422, 0);
    EXPECT_EQ(device.engine.drawn, "TS") << "a line of another pen";
    dc.TextOut(410, 30, "o", 1);
    EXPECT_EQ(device.engine.drawn, "TSS") << "a glyph over a gathered line whose edges fall between pixels";
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "TSST");
    EXPECT_EQ(device.engine.lineCounts, (std::vector<int>{3, 1}));
}

// A print job's beams (wide lines cut by a clip of one rectangle), drawn in
// turn with the heads and stems of their chords, are gathered with them and
// filled after them, the pen put away once for all of them: the printer's
// engine writes its whole graphics state out again at each change of pen.
// A glyph or a slanted line over a gathered beam draws what is gathered
// first, so that it shades over the beam.
TEST(DeviceContext, BeamsDrawnInTurnWithHeadsAndStemsReachAPrinterAfterThem) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetLeastLineWidth(3);
    dc.SetBackgroundTransparent(true);
    dc.SelectFont(gdi::Font(gdi::FontDescription{-40, 0, 0, 0, 0, false, false, false, "DejaVu Sans"}));
    gdi::Region page(IntRect{0, 0, 600, 800});
    dc.SelectClipRegion(&page);
    for (int x : {10, 210}) {
        for (int head : {0, 100}) {
            dc.TextOut(x + head, 250, "o", 1);
            dc.MoveTo(x + head + 22, 240);
            dc.LineTo(x + head + 22, 100 + head / 10);
        }
        gdi::Region cut(IntRect{x + 22, 0, x + 123, 300});
        dc.SelectClipRegion(&cut);
        dc.SelectPen(gdi::Pen::Geometric(gdi::kBlack, 9, gdi::Pen::Cap::Square));
        dc.MoveTo(x + 22, 100);
        dc.LineTo(x + 122, 110);
        dc.SelectClipRegion(&page);
        dc.SelectPen(gdi::Pen::StockBlack());
    }
    EXPECT_EQ(device.engine.drawn, "") << "gathered, not drawn yet";
    const int pensBefore = device.engine.pens;
    dc.TextOut(100, 125, "o", 1);
    EXPECT_EQ(device.engine.drawn, "TSS") << "a glyph over a gathered beam";
    EXPECT_EQ(device.engine.pens - pensBefore, 2) << "the stems' pen, then none for both beams";
    EXPECT_EQ(device.engine.pathShapes, 2) << "both beams, apart, in one fill";
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "TSST");
    EXPECT_EQ(device.engine.lineCounts, (std::vector<int>{4}));
}

// A print job's beams gathered one after another are filled together as one
// shape where they are of one colour and keep apart from each other (a
// printer's engine writes each fill with its own words, and each shades the
// pixels it would shade alone); beams that meet, or of another colour, are
// filled each by itself, in the order drawn, and so is a level beam, which
// a reader may shade otherwise among others.
TEST(DeviceContext, BeamsApartOfOneColourReachAPrinterAsOneShape) {
    struct Case {
        const char* name;
        int secondX;     // where the second beam starts
        int secondGreen; // the second beam's green
        int rise;        // how far each beam rises from its start to its end
        std::string drawn;
        int shapes; // the closed shapes of the last path
    };
    const Case cases[] = {
        {"apart, of one colour", 210, 0, 10, "SS", 2},
        {"meeting", 100, 0, 10, "SSS", 0},
        {"apart, of two colours", 210, 200, 10, "SSS", 0},
        {"level, apart, of one colour", 210, 0, 0, "SSS", 0},
    };
    for (const Case& c : cases) {
        StateCountingDevice device;
        QPainter painter(&device);
        gdi::DeviceContext dc;
        dc.SetPainter(&painter);
        dc.SetSolePainterUser(true);
        dc.SetDeviceBounds(QRect(0, 0, 600, 800));
        dc.SetVectorDevice(true);
        dc.SetLeastLineWidth(3);
        gdi::Region page(IntRect{0, 0, 600, 800});
        dc.SelectClipRegion(&page);
        dc.MoveTo(32, 240);
        dc.LineTo(32, 100);
        for (const auto& [x, green] : {std::pair{10, 0}, std::pair{c.secondX, c.secondGreen}}) {
            gdi::Region cut(IntRect{x + 22, 0, x + 123, 300});
            dc.SelectClipRegion(&cut);
            dc.SelectPen(gdi::Pen::Geometric(gdi::MakeColor(0, green, 0), 9, gdi::Pen::Cap::Square));
            dc.MoveTo(x + 22, 100);
            dc.LineTo(x + 122, 100 + c.rise);
            dc.SelectClipRegion(&page);
            dc.SelectPen(gdi::Pen::StockBlack());
        }
        dc.FlushGathered();
        painter.end();
        EXPECT_EQ(device.engine.drawn, c.drawn) << c.name;
        EXPECT_EQ(device.engine.pathShapes, c.shapes) << c.name;
    }
}

// A stem of another colour than a gathered beam it meets is not drawn before
// the beam: the beam is filled first, so that the stem stands over it.
TEST(DeviceContext, AStemOfAnotherColourOverAGatheredBeamDrawsTheBeamFirst) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SetLeastLineWidth(3);
    gdi::Region page(IntRect{0, 0, 600, 800});
    dc.SelectClipRegion(&page);
    dc.MoveTo(32, 240);
    dc.LineTo(32, 100);
    gdi::Region cut(IntRect{32, 0, 133, 300});
    dc.SelectClipRegion(&cut);
    dc.SelectPen(gdi::Pen::Geometric(gdi::MakeColor(200, 0, 0), 9, gdi::Pen::Cap::Square));
    dc.MoveTo(32, 100);
    dc.LineTo(132, 110);
    dc.SelectClipRegion(&page);
    dc.SelectPen(gdi::Pen::StockBlack());
    EXPECT_EQ(device.engine.drawn, "") << "gathered, not drawn yet";
    dc.MoveTo(82, 240);
    dc.LineTo(82, 100);
    EXPECT_EQ(device.engine.drawn, "SS") << "a black stem over a red beam";
    dc.FlushGathered();
    painter.end();
    EXPECT_EQ(device.engine.drawn, "SSS");
}

// A printer is handed a polygon without the points inside its level and
// upright runs (a flattened curve's steps along one row), which its engine
// would write out one by one: the outline is the same. Corners, turns back
// and the closing point stay.
TEST(DeviceContext, APrintersPolygonLeavesOutThePointsInsideStraightRuns) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    const IntPoint outline[] = {{0, 0},   {10, 0},  {20, 0},  {30, 0},  {30, 10}, {30, 20}, {30, 15},
                                {20, 25}, {21, 26}, {22, 27}, {10, 20}, {0, 20},  {0, 0}};
    dc.Polygon(outline, int(std::size(outline)));
    painter.end();
    EXPECT_EQ(
        device.engine.polygon,
        (std::vector<QPointF>{
            {0, 0}, {30, 0}, {30, 20}, {30, 15}, {20, 25}, {21, 26}, {22, 27}, {10, 20}, {0, 20}, {0, 0}}));
}

// A printer's polygon under a rectangular clip (a tie running on into the next
// system) keeps of each run of points beyond one side of the clip, past the
// reach of its stroke, only the first and the last: what the clip lets
// through stays the same, without the points the engine would write out.
TEST(DeviceContext, APrintersClippedPolygonLeavesOutThePointsItsClipCutsOff) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    gdi::Region clip(IntRect{0, 0, 100, 100});
    dc.SelectClipRegion(&clip);
    const IntPoint outline[] = {{10, 10},  {150, 10}, {160, 20}, {170, 30}, {101, 50},
                                {170, 60}, {160, 70}, {150, 90}, {10, 90}};
    dc.Polygon(outline, int(std::size(outline)));
    painter.end();
    EXPECT_EQ(
        device.engine.polygon,
        (std::vector<QPointF>{{10, 10}, {150, 10}, {170, 30}, {101, 50}, {170, 60}, {150, 90}, {10, 90}}));
}

// A printer's engine writes a clip out with its whole graphics state again
// before and after the line it cuts: a wide line cut by a clip of one
// rectangle (a beam, its ends cut upright) reaches a printer as the shape
// the clip leaves of its stroke, filled without a clip, and inks what the
// clipped stroke inks.
TEST(DeviceContext, APrintersWideLineCutByARectangleIsFilledWithoutAClip) {
    const QRect cut(20, 10, 41, 30);
    const QLineF beam(20, 30, 60, 22);
    constexpr int kBeamWidth = 9;
    constexpr int kEdgeShadeRounding = 8;
    QImage stroked(80, 50, QImage::Format_ARGB32);
    stroked.fill(Qt::white);
    {
        QPainter painter(&stroked);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(0, 45, 5, 1), Qt::black);
        painter.setClipRect(cut);
        QPen pen(Qt::black, kBeamWidth);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(beam);
    }
    // The page's first drawing under its clip, which holds the whole device;
    // then the beam under its own clip, and the page's clip again.
    const auto drawBeam = [&](gdi::DeviceContext& dc, const QRect& device) {
        dc.SetDeviceBounds(device);
        dc.SetVectorDevice(true);
        dc.SetAntialiasing(true);
        gdi::Region page(IntRect{0, 0, device.width(), device.height()});
        gdi::Region clip(IntRect{cut.left(), cut.top(), cut.right() + 1, cut.bottom() + 1});
        dc.SelectClipRegion(&page);
        dc.FillRect(IntRect{0, 45, 5, 46}, gdi::Brush::StockBlack());
        dc.SelectClipRegion(&clip);
        dc.SelectPen(gdi::Pen::Geometric(gdi::MakeColor(0, 0, 0), kBeamWidth, gdi::Pen::Cap::Square));
        dc.MoveTo(int(beam.x1()), int(beam.y1()));
        dc.LineTo(int(beam.x2()), int(beam.y2()));
        dc.SelectClipRegion(&page);
        dc.SelectPen(gdi::Pen::StockBlack());
        dc.FlushGathered();
    };
    QImage filled(80, 50, QImage::Format_ARGB32);
    filled.fill(Qt::white);
    {
        QPainter painter(&filled);
        gdi::DeviceContext dc;
        dc.SetPainter(&painter);
        dc.SetSolePainterUser(true);
        drawBeam(dc, QRect(0, 0, 80, 50));
    }
    // The same shape, its edges shaded alike: a pixel differs by no more
    // than the rounding of where an edge crosses it.
    int inked = 0;
    for (int y = 0; y < stroked.height(); ++y)
        for (int x = 0; x < stroked.width(); ++x) {
            if (qGray(stroked.pixel(x, y)) < 128) ++inked;
            EXPECT_LE(std::abs(qGray(filled.pixel(x, y)) - qGray(stroked.pixel(x, y))), kEdgeShadeRounding)
                << x << "," << y;
        }
    EXPECT_GT(inked, 300);

    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    drawBeam(dc, QRect(0, 0, 600, 800));
    painter.end();
    EXPECT_EQ(device.engine.clipOutlines, 0);
    EXPECT_EQ(device.engine.drawn, "SS");
    // The square ends reach half the width past the end points, which the
    // clip cuts upright.
    ASSERT_EQ(device.engine.polygon.size(), 4u);
    for (const QPointF& corner : device.engine.polygon)
        EXPECT_TRUE(corner.x() == cut.left() || corner.x() == cut.left() + cut.width()) << corner.x();
}

// A closed outline of curves (a printed tie's) reaches a printer as its
// curves, not as the many points of their flattened outline.
TEST(DeviceContext, APrintersClosedCurvesReachItAsCurves) {
    StateCountingDevice device;
    QPainter painter(&device);
    gdi::DeviceContext dc;
    dc.SetPainter(&painter);
    dc.SetSolePainterUser(true);
    dc.SetDeviceBounds(QRect(0, 0, 600, 800));
    dc.SetVectorDevice(true);
    dc.SelectBrush(gdi::Brush::StockBlack());
    const IntPoint tie[] = {{10, 50}, {30, 30}, {70, 30}, {90, 50}, {70, 36}, {30, 36}, {10, 50}};
    EXPECT_TRUE(dc.PolyBezierShape(tie, int(std::size(tie))));
    painter.end();
    EXPECT_EQ(device.engine.drawn, "S");
    EXPECT_EQ(device.engine.pathCurves, 2);
}

// Numbers are measured as wide as their text is laid out, with and without
// extra spacing between the characters.
TEST(DeviceContext, NumbersMeasureAsWideAsTheirLaidOutText) {
    Surface s;
    gdi::Font font(gdi::FontDescription{-17, 0, 0, 0, 0, false, false, false, "DejaVu Sans"});
    s.dc.SelectFont(font);
    for (int extra : {0, 3}) {
        s.dc.SetCharacterExtra(extra);
        const QFontMetrics metrics(font.ForDrawing(false, extra));
        for (const char* number : {"7", "12", "1111", "2048", "90817", "12a"})
            EXPECT_EQ(s.dc.GetTextExtent(number, int(std::strlen(number))).width,
                      metrics.horizontalAdvance(QString::fromLatin1(number)))
                << number << " extra " << extra;
    }
}
