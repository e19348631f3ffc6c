// Lines, rectangles, rounded rectangles and ellipses keep their line type and
// thickness wherever they are drawn: the port receives the pen of each before
// its stroke, and the printed PDF (rasterised by pdftoppm, an independent
// reader) shows the dashes and the pen's width.
#include "GraphicWindow.h"
#include "model/notes/StaffSymbolPlace.h"
#include "platform/gdi/Printer.h"
#include "port/WinPrinter.h"
#include "support/RecordingPort.h"
#include "support/StrokeProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

enum class GraphicPrintKind { Line, Rectangle, RoundRectangle, Ellipse };

struct GraphicPrintCase {
    GraphicPrintKind kind;
    uint8_t lineType;
    uint8_t thickness;
};

// Each kind dashed and thick, and dash-dotted at the thinnest.
constexpr GraphicPrintCase kGraphicPrintCases[] = {
    {GraphicPrintKind::Line, GraphicObj::kDashed, 50},
    {GraphicPrintKind::Line, GraphicObj::kDashDot, 1},
    {GraphicPrintKind::Rectangle, GraphicObj::kDashed, 50},
    {GraphicPrintKind::Rectangle, GraphicObj::kDashDot, 1},
    {GraphicPrintKind::RoundRectangle, GraphicObj::kDashed, 50},
    {GraphicPrintKind::RoundRectangle, GraphicObj::kDashDot, 1},
    {GraphicPrintKind::Ellipse, GraphicObj::kDashed, 50},
    {GraphicPrintKind::Ellipse, GraphicObj::kDashDot, 1},
};

// Where the objects stand on the page, one under the other, in page units.
constexpr int32_t kGraphicPrintLeft = 2000, kGraphicPrintWidth = 4000, kGraphicPrintTop = 1500,
                  kGraphicPrintStep = 1400, kGraphicPrintHeight = 600;

const char* GraphicPrintStroke(GraphicPrintKind kind) {
    switch (kind) {
    case GraphicPrintKind::Line:
        return "DrawLine";
    case GraphicPrintKind::Rectangle:
        return "FrameRect";
    case GraphicPrintKind::RoundRectangle:
        return "FrameRoundRect";
    case GraphicPrintKind::Ellipse:
        return "FrameOval";
    }
    return "";
}

class GraphicPrintTest : public GraphicWindowTest {
protected:
    // Draws the object alone and expects every pixel it paints inside the
    // bounds the window files it by, scaled to the device as the cells hold them.
    void ExpectInkInsideBounds(GraphicObj* object) {
        surface.Clear();
        object->Draw(window->GetPort(), window->GetPage(), false);
        ASSERT_GT(surface.InkCount(), 0);
        const gdi::IntRect drawn = surface.InkBounds();
        RectList rects;
        object->AddBoundsToRegion(window->GetPort(), window->GetPage(), rects, window->GetSheet());
        ASSERT_EQ(rects.size(), 1u);
        GraphicPort* port = window->GetPort();
        int left = rects[0].left, top = rects[0].top, right = rects[0].right, bottom = rects[0].bottom;
        for (int* edge : {&left, &top, &right, &bottom})
            port->ScaleToDevice(*edge);
        EXPECT_LE(left, drawn.left);
        EXPECT_LE(top, drawn.top);
        EXPECT_GE(right, drawn.right);
        EXPECT_GE(bottom, drawn.bottom);
    }

    // The objects of kGraphicPrintCases, made with their tools in the first measure and
    // then given their places, line types and thicknesses.
    std::vector<GraphicObj*> MakeAll() {
        std::vector<GraphicObj*> made;
        const Point a = AtMeasurePoint(0, 0, 0, 200, 1000), b = AtMeasurePoint(0, 0, 0, 800, 3000);
        for (const GraphicPrintCase& d : kGraphicPrintCases) {
            switch (d.kind) {
            case GraphicPrintKind::Line:
                Tool(1, a);
                Tool(1, b);
                made.push_back(On<Linea>(0, 0).back());
                break;
            case GraphicPrintKind::Rectangle:
                Pull(2, a, b.h - a.h, b.v - a.v);
                made.push_back(On<QuadratoObj>(0, 0).back());
                break;
            case GraphicPrintKind::RoundRectangle:
                Pull(4, a, b.h - a.h, b.v - a.v);
                made.push_back(On<QuadratoObj>(0, 0).back());
                break;
            case GraphicPrintKind::Ellipse:
                Pull(3, a, b.h - a.h, b.v - a.v);
                made.push_back(On<Cerchio>(0, 0).back());
                break;
            }
        }
        InStep([&] {
            for (size_t i = 0; i < made.size(); ++i) {
                GraphicObj* object = made[i];
                const int32_t top = kGraphicPrintTop + int32_t(i) * kGraphicPrintStep;
                const bool line = kGraphicPrintCases[i].kind == GraphicPrintKind::Line;
                object->SetFirst(Stored(object, Point{kGraphicPrintLeft, top}));
                object->SetSecond(Stored(object, Point{kGraphicPrintLeft + kGraphicPrintWidth,
                                                       line ? top : top + kGraphicPrintHeight}));
                object->SetLineType(kGraphicPrintCases[i].lineType);
                object->SetThickness(kGraphicPrintCases[i].thickness);
            }
        });
        return made;
    }
    // The stored point of a page point, in the object's measure staff.
    Point Stored(GraphicObj* object, Point page) {
        StaffSymbolPlace place(window->GetPort(), object);
        Point stored{0, 0};
        EXPECT_TRUE(
            GraphicObj::StoredOf(place, Point{page.h + place.originH, page.v + place.originV}, stored));
        return stored;
    }
};

TEST_F(GraphicPrintTest, EachKindHandsItsPortThePenOfItsLineTypeAndThicknessBeforeItsStroke) {
    const std::vector<GraphicObj*> made = MakeAll();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        RecordingPort port;
        made[i]->Draw(&port, window->GetPage(), true);
        const std::vector<std::string> log = port.Log();
        const std::string size = "SetPenSize(" + std::to_string(kGraphicPrintCases[i].thickness) + "," +
                                 std::to_string(kGraphicPrintCases[i].thickness) + ")";
        const std::string pattern = "SetPenPattern(" + std::to_string(kGraphicPrintCases[i].lineType) + ")";
        const auto sizeAt = std::find(log.begin(), log.end(), size);
        const auto patternAt = std::find(log.begin(), log.end(), pattern);
        const auto strokeAt = std::find_if(log.begin(), log.end(), [&](const std::string& call) {
            return call.rfind(GraphicPrintStroke(kGraphicPrintCases[i].kind), 0) == 0;
        });
        ASSERT_NE(strokeAt, log.end());
        EXPECT_LT(sizeAt, patternAt) << "the pattern keeps the size's width";
        EXPECT_LT(patternAt, strokeAt);
    }
}

TEST_F(GraphicPrintTest, ThePrintedPdfShowsTheDashesAndTheThicknessOfEveryKind) {
    const std::vector<GraphicObj*> made = MakeAll();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath("graphics.pdf");
    {
        auto printer = gdi::Printer::ToPdf(pdf);
        ASSERT_TRUE(printer->StartDoc("Graphiques"));
        ASSERT_TRUE(printer->StartPage());
        {
            WinPrinter port(printer->Context(), WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                            printer->LogPixelsX(), printer->LogPixelsY());
            port.SetHDC(printer->Context());
            for (GraphicObj* object : made)
                object->Draw(&port, window->GetPage(), true);
        }
        ASSERT_TRUE(printer->EndPage());
        ASSERT_TRUE(printer->EndDoc());
    }
    const int dpi = gdi::Printer::kDotsPerInch;
    // Through the shell, as the other independent readers of the tests run.
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" +
                                pdf.toStdString() + "' '" + folder.filePath("page").toStdString() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "pdftoppm (poppler-utils) reads the PDF";
    const QImage page(folder.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    page.save(QString(ZUNA_TEST_ARTIFACTS) + "/printed-graphic-objects.png");

    // The thickness in printer dots; the thinnest pen prints as wide as a
    // screen pixel (three dots at 300 dpi).
    const int least = dpi / gdi::Printer::kScreenDotsPerInch;
    const std::vector<QRect> shapes = StrokeProbe::Shapes(page, 60);
    ASSERT_EQ(shapes.size(), std::size(kGraphicPrintCases));
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kGraphicPrintCases[i].kind) << ", line type "
                                        << int(kGraphicPrintCases[i].lineType) << ", thickness "
                                        << int(kGraphicPrintCases[i].thickness));
        const StrokeProbe::TopEdge edge = StrokeProbe::MeasureTopEdge(page, shapes[i]);
        EXPECT_GE(edge.segments, 3) << "dashes";
        const int dots =
            std::max(least, kGraphicPrintCases[i].thickness * dpi / WinPrinter::kPageUnitsPerInch);
        EXPECT_GE(edge.thickness, dots - 1);
        EXPECT_LE(edge.thickness, dots + 2);
    }
}

} // namespace

// Every kind paints only inside the bounds the window files it by, dashed or
// dash-dotted, thin and thick: a repaint of the cells it is filed in covers
// all it showed (the pen's half width lies outside its box).
TEST_F(GraphicPrintTest, EachKindPaintsOnlyInsideItsBounds) {
    const std::vector<GraphicObj*> made = MakeAll();
    constexpr uint8_t kThick = 150;
    for (size_t i = 0; i < made.size(); ++i)
        for (bool thick : {false, true}) {
            GraphicObj* object = made[i];
            SCOPED_TRACE(std::string(GraphicPrintStroke(kGraphicPrintCases[i].kind)) +
                         (thick ? " thick" : ""));
            if (thick) InStep([&] { object->SetThickness(kThick); });
            ExpectInkInsideBounds(object);
        }
}

// A line paints only inside its bounds with each kind of end (arrowheads of
// each kind, dots, the trill line's glyphs), lying flat, slanted or upright,
// thin and thick, at small and large zooms: its ends reach past the box of
// its two points, and its bounds take them in.
TEST_F(GraphicPrintTest, ALineOfEachEndKindPaintsOnlyInsideItsBounds) {
    GraphicObj* line = MakeAll().front();
    const struct {
        const char* name;
        Point to; // from the first point, in page units
    } slants[] = {{"flat", {3000, 0}}, {"slanted", {2500, -1500}}, {"upright", {0, 2000}}};
    constexpr uint8_t kLastSpecialKind = 13;
    for (int zoom : {50, 400})
        for (const auto& slant : slants)
            for (uint8_t kind = 0; kind <= kLastSpecialKind; ++kind)
                for (uint8_t thickness : {uint8_t(1), uint8_t(80)}) {
                    SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", " << slant.name << ", kind "
                                                    << int(kind) << ", thickness " << int(thickness));
                    window->SetZoom(zoom);
                    InStep([&] {
                        line->SetFirst(Stored(line, Point{kGraphicPrintLeft, kGraphicPrintTop}));
                        line->SetSecond(Stored(
                            line, Point{kGraphicPrintLeft + slant.to.h, kGraphicPrintTop + slant.to.v}));
                        line->SetLineType(GraphicObj::kSolid);
                        line->SetThickness(thickness);
                        static_cast<Linea*>(line)->SetSpecialKind(kind);
                    });
                    ExpectInkInsideBounds(line);
                }
}
