// A page with every kind of graphic object drawn over the music, kept as a
// picture of the build (graphic-objects.png), and the geometry of arrowheads
// and of the line's hit test.
#include "GraphicWindow.h"
#include "display/WindowSheet.h"
#include "model/graphics/GraphicObj.h"
#include "tools/drag/graphics/GraphicCommands.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class GraphicPictureTest : public GraphicWindowTest {};

TEST(LineaGeometry, ArrowheadsPointBackAlongTheLine) {
    struct Case {
        Point tip, base, barb1, barb2;
    };
    const Case cases[] = {
        {{5000, 0}, {0, 0}, {4714, 88}, {4714, -88}},
        {{0, 0}, {5000, 0}, {286, -88}, {286, 88}},
        // At most 10 units wide: vertical, barbs 100 aside and 300 back.
        {{0, 0}, {10, 4000}, {-100, 300}, {100, 300}},
    };
    for (const Case& c : cases) {
        const Linea::Arrowhead head = Linea::ArrowheadAt(c.tip, c.base);
        EXPECT_EQ(head.barb1, c.barb1);
        EXPECT_EQ(head.barb2, c.barb2);
    }
}

TEST_F(GraphicPictureTest, ASlantedLineIsHitWithin50UnitsAndEveryKindIsDrawnOnThePage) {
    const Point a = AtMeasurePoint(0, 0, 0, 50, -3000), b = AtMeasurePoint(0, 0, 0, 950, 5000);
    Tool(1, a);
    Tool(1, b);
    Linea* line = On<Linea>(0, 0).front();
    // The line's y at a point halfway along, from the drawn ends.
    const int32_t x = (a.h + b.h) / 2;
    const double y = a.v + double(b.v - a.v) * (x - a.h) / (b.h - a.h);
    EXPECT_TRUE(line->HitTest(window->GetPort(), window->GetPage(), x, int32_t(y) - 45));
    EXPECT_FALSE(line->HitTest(window->GetPort(), window->GetPage(), x, int32_t(y) - 60));

    // Arrowheads and a dashed stroke; a dotted-end line; a trill line.
    InStep([&] {
        line->SetSpecialKind(5);
        line->SetLineType(GraphicObj::kDashed);
    });
    Tool(1, AtMeasurePoint(0, 1, 0, 100, -2000));
    Tool(1, AtMeasurePoint(0, 1, 0, 900, -2000));
    Tool(1, AtMeasurePoint(0, 1, 2, 100, 6000));
    Tool(1, AtMeasurePoint(0, 1, 2, 900, 6000));
    InStep([&] {
        On<Linea>(1, 0).front()->SetSpecialKind(12);
        On<Linea>(1, 2).front()->SetSpecialKind(13);
    });
    Pull(2, AtMeasurePoint(0, 0, 1, 100, 0), 1500, 600);
    Pull(4, AtMeasurePoint(0, 1, 1, 100, 0), 1500, 600);
    Pull(3, AtMeasurePoint(1, 0, 0, 100, -2000), 2500, 1200);
    InStep([&] { On<QuadratoObj>(0, 1).front()->SetThickness(50); });
    window->Redraw();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/graphic-objects.png"));
    // The document too, for printing it with the editor (zuna -p).
    const std::vector<uint8_t> bytes = SaveBytes();
    QFile file(QString(ZUNA_TEST_ARTIFACTS) + "/graphic-objects.zun");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
              qint64(bytes.size()));
}

} // namespace
