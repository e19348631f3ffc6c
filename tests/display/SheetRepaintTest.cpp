#include "PageWorld.h"

#include "display/ObjList.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/SimpleStaff.h"
#include "platform/gdi/Printer.h"
#include "port/Pixmap.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "support/RecordingPort.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A rectangle framed with the pen, two pixels wide, that can be moved: what a
// drag tool drags, for the test.
class Block : public DrawPatch {
public:
    explicit Block(Rect r) : rect(r) {}
    void AddBoundsToRegion(GraphicPort*, Page*, RectList& out, WindowSheet*) override { out.push_back(rect); }
    void Draw(GraphicPort* port, Page*, bool) override {
        port->SetPenSize(2, 2);
        port->FrameRect(rect.left, rect.top, rect.right, rect.bottom, true);
        port->SetPenSize(1, 1);
    }
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }
    void Move(int32_t dh, int32_t dv) {
        rect = Rect{rect.left + dh, rect.top + dv, rect.right + dh, rect.bottom + dv};
    }
    Rect rect;
};

// Page 1 drawn on a window surface at zoom 100 (1500 page units to 72 pixels).
class SheetRepaint : public PageWorld {
protected:
    void SetUp() override {
        PageWorld::SetUp();
        TestApplication();
        gShowMargins = 1;
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
    }

    std::unique_ptr<WindowSheet> DrawPageOn(Surface& on, WinPort& with) {
        auto sheet =
            std::make_unique<WindowSheet>(&with, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(page1);
        SetDrawContext(&with, doc, page1, sheet.get());
        on.Clear();
        DrawPage();
        return sheet;
    }

    // The device rectangle of a page rectangle on the window.
    gdi::IntRect Device(const Rect& page) {
        Rect r = page;
        port.ScaleRect(r);
        return gdi::IntRect{r.left, r.top, r.right, r.bottom};
    }

    static bool Inside(const gdi::IntRect& r, int x, int y) {
        return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
    }

    Surface surface{600, 820};
    WinPort port{nullptr, 1500, 1500, 72, 72};
};

// Every cell repainted through its own off-screen bitmap gives, pixel for
// pixel, the page that the full pass drew; so does painting the whole window.
TEST_F(SheetRepaint, DirtyCellRepaintAndWindowPaintEqualTheFullDraw) {
    auto sheet = DrawPageOn(surface, port);
    const QImage full = surface.image.copy();
    ASSERT_GT(surface.InkCount(), 1000);
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    full.save(QString(ZUNA_TEST_ARTIFACTS) + "/page-passes.png");

    for (int i = 0; i < sheet->CellCount(); ++i)
        sheet->Cell(i).dirty = 1;
    surface.Clear();
    sheet->RedrawDirty();
    EXPECT_TRUE(surface.image == full);
    for (int i = 0; i < sheet->CellCount(); ++i)
        EXPECT_EQ(sheet->Cell(i).dirty, 0);

    surface.Clear();
    sheet->Paint(gdi::Region(gdi::IntRect{0, 0, 600, 820}));
    EXPECT_TRUE(surface.image == full);
}

// Only the dirty cells are repainted: a cell's stale pixels are replaced and
// every other pixel stays as it was; an empty dirty cell comes out white.
TEST_F(SheetRepaint, RepaintTouchesOnlyDirtyCells) {
    auto sheet = DrawPageOn(surface, port);
    const QImage full = surface.image.copy();
    const gdi::IntRect everything{0, 0, 600, 820};
    surface.dc.FillRect(everything, gdi::Brush::Solid(gdi::MakeColor(0, 0, 255)));
    int filled = 0, empty = -1;
    for (int i = 0; i < sheet->CellCount(); ++i) {
        if (!sheet->Cell(i).entries.empty() && filled == 0) filled = i;
        if (sheet->Cell(i).entries.empty() && empty < 0) empty = i;
    }
    ASSERT_GE(empty, 0);
    sheet->Cell(filled).dirty = 1;
    sheet->Cell(empty).dirty = 1;
    sheet->RedrawDirty();

    const gdi::IntRect a = Device(sheet->Cell(filled).rectangle), b = Device(sheet->Cell(empty).rectangle);
    int mismatches = 0;
    for (int y = 0; y < 820; y += 3)
        for (int x = 0; x < 600; x += 3) {
            QRgb pixel = surface.image.pixel(x, y);
            if (Inside(b, x, y))
                mismatches += pixel != full.pixel(x, y) || pixel != qRgb(255, 255, 255);
            else if (Inside(a, x, y))
                mismatches += pixel != full.pixel(x, y);
            else if (pixel != qRgb(0, 0, 255) && pixel != qRgb(255, 0, 0)) // the frame is drawn again
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
}

// Painting a region draws only the objects of the cells that meet it: the
// first system's staves come back, the second system's do not.
TEST_F(SheetRepaint, PaintDrawsTheCellsThatMeetTheRegion) {
    auto sheet = DrawPageOn(surface, port);
    const QImage full = surface.image.copy();
    surface.Clear();
    Rect firstSystem{4100, 500, 4300, 600}; // around the start of system 1's staves
    sheet->Paint(gdi::Region(Device(firstSystem)));
    const gdi::IntRect top = Device(Rect{0, 400, Document::_pageWidth, 2600});
    const gdi::IntRect second = Device(Rect{0, 2900, Document::_pageWidth, 5000});
    int topInk = 0, secondInk = 0;
    for (int y = 0; y < 820; ++y)
        for (int x = 60; x < 560; ++x) {
            bool ink = surface.Ink(x, y);
            topInk += ink && Inside(top, x, y);
            secondInk += ink && Inside(second, x, y);
        }
    EXPECT_GT(topInk, 100);
    EXPECT_EQ(secondInk, 0);
}

// A drag saves the pixels under the dragged object, puts them back as it
// moves on, and at its end the object is filed where it stands and the cells
// it left are repainted: the window then shows what a full draw shows.
TEST_F(SheetRepaint, DragRestoresTheSavedPixelsExactly) {
    auto sheet = DrawPageOn(surface, port);
    const QImage page = surface.image.copy();
    Block block{Rect{3000, 450, 3600, 900}}; // over system 1's violin staff
    sheet->Insert(page1, &block, true);
    const Rect start = block.rect;

    ObjList dragged;
    dragged.Add(&block);
    sheet->BeginDrag(&dragged, true);
    EXPECT_EQ(WindowSheet::SaveUnderList().size(), 1u);
    EXPECT_FALSE(sheet->Contains(&block));

    block.Move(2000, 2500); // over system 2's violin staff
    sheet->DragUpdate();
    // The pen straddles the frame by a pixel.
    auto Grown = [](gdi::IntRect r) {
        return gdi::IntRect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
    };
    const gdi::IntRect was = Grown(Device(start)), now = Grown(Device(block.rect));
    int mismatches = 0;
    for (int y = 0; y < 820; ++y)
        for (int x = 0; x < 600; ++x) {
            QRgb pixel = surface.image.pixel(x, y);
            if (Inside(now, x, y)) continue;
            if (Inside(was, x, y)) // erased when the drag began: no ink but the page's
                mismatches += pixel != page.pixel(x, y) && pixel != qRgb(255, 255, 255);
            else
                mismatches += pixel != page.pixel(x, y);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(surface.image.pixel(now.left + 2, now.top + 2), qRgb(0, 0, 0));
    EXPECT_EQ(surface.image.pixel(was.left + 7, was.top + 2), qRgb(255, 255, 255));

    const QImage moved = surface.image.copy();
    sheet->DragUpdate(); // no move: the same rectangles restored and saved again
    EXPECT_TRUE(surface.image == moved);

    sheet->EndDrag();
    EXPECT_TRUE(WindowSheet::SaveUnderList().empty());
    EXPECT_TRUE(sheet->Contains(&block));
    Surface reference{600, 820};
    WinPort referencePort{nullptr, 1500, 1500, 72, 72};
    referencePort._zoomRatio = 100;
    referencePort.SetHDC(&reference.dc);
    auto referenceSheet = DrawPageOn(reference, referencePort);
    referenceSheet->Insert(page1, &block, true);
    EXPECT_TRUE(surface.image == reference.image);
    SetDrawContext(&port, doc, page1, sheet.get());
}

// Two overlapping objects are saved under one merged rectangle; moved apart,
// under two.
TEST_F(SheetRepaint, OverlappingDraggedObjectsShareOneSavedRectangle) {
    auto sheet = DrawPageOn(surface, port);
    Block a{Rect{3000, 450, 3600, 900}}, b{Rect{3500, 800, 4000, 1200}};
    sheet->Insert(page1, &a, true);
    sheet->Insert(page1, &b, true);
    ObjList dragged;
    dragged.Add(&a);
    dragged.Add(&b);
    sheet->BeginDrag(&dragged, true);
    EXPECT_EQ(WindowSheet::SaveUnderList().size(), 1u);
    b.Move(3000, 3000);
    sheet->DragUpdate();
    EXPECT_EQ(WindowSheet::SaveUnderList().size(), 2u);
    sheet->EndDrag();
}

TEST(MergeRects, EachRectangleSwallowsTheOnesItMeetsInOnePass) {
    std::vector<Rect> rects{{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 5, 25, 8}, {100, 100, 110, 110}};
    WindowSheet::MergeRects(rects);
    EXPECT_EQ(rects, (std::vector<Rect>{{0, 0, 30, 10}, {100, 100, 110, 110}}));

    std::vector<Rect> out;
    WindowSheet::UnionRects({{0, 0, 10, 10}}, {{5, 5, 15, 15}, {50, 50, 60, 60}}, out);
    EXPECT_EQ(out, (std::vector<Rect>{{0, 0, 15, 15}, {50, 50, 60, 60}}));
    EXPECT_DEATH(WindowSheet::UnionRects({}, {}, out),
                 "unionRectVect.begin\\(\\) == unionRectVect.end\\(\\)");
}

TEST(SheetDrag, UpdateAndEndNeedADragInProgress) {
    RecordingPort port;
    WindowSheet sheet(&port, 1000, 1000, 10, 10);
    EXPECT_DEATH(sheet.DragUpdate(), "_objVector, file NewWindowSheet");
    EXPECT_DEATH(sheet.EndDrag(), "_objVector, file NewWindowSheet");
    ObjList empty;
    sheet.BeginDrag(&empty, true);
    EXPECT_DEATH(sheet.BeginDrag(&empty, true), "!_objVector, file NewWindowSheet");
    EXPECT_DEATH(sheet.DragUpdate(), "objVectRef.begin\\(\\) != objVectRef.end\\(\\)");
}

// The page drawn through the printer port at 1512 page units to the inch,
// onto what a printer receives: the staves print at their place; the margin
// frame, a guide of the screen only, does not; nothing is drawn in white, as
// erasing on the screen does, since on a printer's page of shapes and texts
// that leaves hidden copies (text found twice in a PDF).
TEST_F(SheetRepaint, PagePrintsWithoutTheScreensMarginFrameOrErasing) {
    const int dpi = gdi::Printer::kDotsPerInch;
    const int right = int(int64_t(Document::_pageWidth) * dpi / 1512);
    const int bottom = int(int64_t(Document::_pageHeight) * dpi / 1512);
    QImage image(right + 20, bottom + 20, QImage::Format_RGB32);
    auto printer = gdi::Printer::OnImage(&image, dpi);
    ASSERT_TRUE(printer->StartDoc("Partition"));
    ASSERT_TRUE(printer->StartPage());
    gdi::DeviceContext* dc = printer->Context();
    const gdi::Color white = gdi::MakeColor(255, 255, 255);
    int whiteCalls = 0;
    dc->SetChangeListener([&](const gdi::IntRect&) {
        whiteCalls += dc->CurrentPen().GetColor() == white && dc->TextColor() == white;
    });
    {
        WinPrinter printerPort(printer->Context(), 1512, 1512, printer->LogPixelsX(), printer->LogPixelsY());
        printerPort.SetHDC(printer->Context());
        WindowSheet sheet(&printerPort, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page1);
        SetDrawContext(&printerPort, doc, page1, &sheet);
        DrawPage();
        SetDrawContext(&port, doc, page1, nullptr);
    }
    ASSERT_TRUE(printer->EndPage());
    ASSERT_TRUE(printer->EndDoc());
    int red = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += image.pixel(x, y) == qRgb(255, 0, 0);
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(whiteCalls, 0);
}

} // namespace
