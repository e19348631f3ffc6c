// Codas: their texts, place, rectangle and hit test; multi-measure rests:
// the bar, end strokes and count of the rest sign, and its rectangle.
#include "TempoMarkFixture.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CodaMultiPauseTest : public TempoMarkFixture {
protected:
    MultiPause* SignOf(Measure* measure) {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                return dynamic_cast<MultiPause*>(symbol);
        return nullptr;
    }
};

TEST_F(CodaMultiPauseTest, CodaTypesNameTheirTexts) {
    const std::vector<const char*> texts = {"D.C.",         "D.C. al coda", "D.C. al fine", "D.S.",
                                            "D.S. al coda", "D.S. al fine", "Al Coda",      "Coda",
                                            "Segno",        "Fine",         "Fine",         "Fine"};
    for (int type = 1; type <= 12; ++type)
        EXPECT_STREQ(Coda::TextOfType(type), texts[type - 1]);
    EXPECT_EQ(Coda::TextOfType(0), nullptr);
    EXPECT_EQ(Coda::TextOfType(13), nullptr);
}

// The text's baseline 100 units above the system's top at x of the usable
// width; the rectangle follows the drawing, and only its inside hits.
TEST_F(CodaMultiPauseTest, ACodaIsDrawnAtItsPlaceAndHitInsideItsRectangle) {
    Coda* coda = CodaIn(1, 500, -1000, "Segno");
    coda->Draw(&port, score->PageAt(0), false);
    const std::vector<PortCall> drawn = port.CallsNamed("DrawString");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "Segno");
    const int32_t x = drawn[0].args[0];
    EXPECT_EQ(drawn[0].args[1], -100);
    RectList rects;
    coda->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (Rect{x - Dh(), -108 - Dv(), x + 50 - Dh(), -100 - Dv()}));
    EXPECT_TRUE(coda->HitTest(&port, score->PageAt(0), x + 1 - Dh(), -104 - Dv()));
    EXPECT_FALSE(coda->HitTest(&port, score->PageAt(0), x - Dh(), -104 - Dv()));
    EXPECT_EQ(coda->GetX(&port, MeasureCrd(nullptr, nullptr, nullptr, nullptr)), 500);

    Rect text;
    coda->GetTextBounds(&port, text);
    EXPECT_EQ(text, (Rect{0, 0, 50, 8}));
    Coda* copy = coda->CloneToDocument(Doc());
    EXPECT_EQ(copy->GetText(), "Segno");
    EXPECT_EQ(copy->GetOffset().h, 500);
    EXPECT_EQ(copy->GetOffset().v, -1000);
}

// Placed as the insertion places it, a coda ends at the measure's right edge.
TEST_F(CodaMultiPauseTest, AnInsertedCodaEndsAtTheMeasuresRightEdge) {
    Measure* measure = MeasureAt(2);
    Coda* coda = CodaIn(2, 0, -1000, "D.C. al fine");
    coda->Draw(&port, score->PageAt(0), false);
    const int32_t header = MeasureSymbolContext::Current().headerWidth;
    int32_t x = 0;
    ASSERT_TRUE(Coda::RightAlignedX(measure->GetLeft(), measure->GetWidth(), header, 120, x));
    coda->SetOffset(x, -1000);
    RectList rects;
    coda->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].right + Dh(), measure->GetRight(), 1);
    EXPECT_FALSE(Coda::RightAlignedX(0, 100, 100, 10, x));

    // Aligned by itself, a coda measures its text as it draws it; without a
    // text there is nothing to align and it stays where it is.
    Coda* fine = CodaIn(2, 0, -1000, "Fine");
    ASSERT_TRUE(fine->AlignRight(&port));
    EXPECT_EQ(fine->GetOffset().v, -1000);
    rects.clear();
    fine->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].right + Dh(), measure->GetRight(), 1);
    Coda* empty = CodaIn(2, 40, -1000, "");
    EXPECT_FALSE(empty->AlignRight(&port));
    EXPECT_EQ(empty->GetOffset().h, 40);
}

TEST_F(CodaMultiPauseTest, SettersAreUndone) {
    Coda* coda = CodaIn(0, 10, -1000, "Fine");
    auto* mark = new Time(Time::Values{nullptr, nullptr, 60, 72, 1, 3, 0, 1, 1, 0, 0});
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int()> value;
    };
    const std::vector<Case> cases = {
        {"Coda::SetOffset", [&] { coda->SetOffset(20, -900); },
         [&] { return coda->GetOffset().h * 10000 + coda->GetOffset().v; }},
        {"Time::SetBeat", [&] { mark->SetBeat(3); }, [&] { return mark->GetBeat(); }},
        {"Time::SetTempo", [&] { mark->SetTempo(90); },
         [&] { return mark->GetTempo() * 1000 + mark->GetTempoMax(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.value();
        Manager().BeginEdit();
        c.set();
        Manager().EndEdit();
        EXPECT_NE(c.value(), before);
        Manager().Undo();
        EXPECT_EQ(c.value(), before);
    }
}

// Without the coda font (a damaged document) nothing is drawn or reported.
TEST_F(CodaMultiPauseTest, ACodaWithoutItsFontDrawsNothing) {
    Coda* coda = CodaIn(0, 0, -1000, "Fine");
    gScoreSymbols.codaFont = nullptr;
    coda->Draw(&port, score->PageAt(0), false);
    RectList rects;
    coda->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    EXPECT_TRUE(port.CallsNamed("DrawString").empty());
    EXPECT_TRUE(rects.empty());
    EXPECT_FALSE(coda->HitTest(&port, score->PageAt(0), 0, 0));
}

// On the five-line violin staff: the bar a quarter space above the middle
// line across the middle 40 per cent of the usable width, the end strokes a
// space above to half a space below the middle line, the count's baseline a
// space above the top line, centred; the same bar for every count.
TEST_F(CodaMultiPauseTest, AMultiMeasureRestShowsItsBarAndCount) {
    for (int32_t count : {12, 2}) {
        SCOPED_TRACE(count);
        MultiMeasure* rest = MultiRest(count == 12 ? 1 : 2, count);
        MultiPause* sign = SignOf(rest);
        ASSERT_NE(sign, nullptr);
        port.Clear();
        sign->Draw(&port, score->PageAt(0), false);
        const int32_t header = StaffMeasureSymbolContext::Current().headerWidth;
        const int32_t usable = rest->GetWidth() - header;
        const int32_t xl = rest->GetLeft() + header - Dh() + usable * 60 / 100 / 2;
        const int32_t xr = xl + usable * 40 / 100;
        const int32_t middle = -Dv() + 200;
        const std::string text = std::to_string(count);
        const int32_t width = static_cast<int32_t>(text.size()) * 10;
        auto line = [](int a, int b, int c, int d) {
            return "DrawLine(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                   std::to_string(d) + ")";
        };
        std::vector<std::string> drawing;
        for (const std::string& call : port.Log())
            if (call.rfind("Draw", 0) == 0 || call.rfind("SetPen", 0) == 0) drawing.push_back(call);
        EXPECT_EQ(drawing,
                  (std::vector<std::string>{
                      "SetPenSize(1,50)", line(xl, middle - 25, xr, middle - 25),
                      line(xl, middle - 100, xl, middle + 50), line(xr, middle - 100, xr, middle + 50),
                      "DrawString(\"" + text + "\"," + std::to_string(xl + (xr - xl) / 2 - width / 2) + "," +
                          std::to_string(middle - 300) + ")",
                      "SetPenSize(1,1)"}));
        RectList rects;
        sign->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_LE(rects[0].left, xl);
        EXPECT_GT(rects[0].right, xr);
        EXPECT_LE(rects[0].top, std::min(middle - 500, middle - 300 - 8));
        EXPECT_GT(rects[0].bottom, middle + 50);
        EXPECT_FALSE(sign->HitTest(&port, score->PageAt(0), (xl + xr) / 2, middle));
    }
}

// A count wider than the bar in a narrow measure is still covered.
TEST_F(CodaMultiPauseTest, TheRectangleCoversACountWiderThanTheBar) {
    MultiMeasure* rest = MultiRest(0, 123456789);
    MultiPause* sign = SignOf(rest);
    sign->Draw(&port, score->PageAt(0), false);
    rest->SetRight(rest->GetLeft() + StaffMeasureSymbolContext::Current().headerWidth + 150);
    port.Clear();
    sign->Draw(&port, score->PageAt(0), false);
    RectList rects;
    sign->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    ASSERT_EQ(rects.size(), 1u);
    const PortCall count = port.CallsNamed("DrawString").at(0);
    EXPECT_LE(rects[0].left, count.args[0]);
    EXPECT_GE(rects[0].right, count.args[0] + 90);
}

// Outside a multi-measure rest the sign draws nothing; its staff-measure slots
// answer defined values: no glyph, the point (0, 0), size 100.
TEST_F(CodaMultiPauseTest, ASignOutsideAMultiMeasureRestDrawsNothing) {
    auto* sign = new MultiPause();
    MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(MeasureAt(0), 0), sign);
    sign->Draw(&port, score->PageAt(0), false);
    RectList rects;
    sign->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
    EXPECT_TRUE(port.CallsNamed("DrawLine").empty());
    EXPECT_TRUE(rects.empty());
    Point point{77, 77};
    sign->GetOffset(point);
    EXPECT_EQ(point, (Point{0, 0}));
    EXPECT_EQ(sign->GetGlyph(), nullptr);
    EXPECT_EQ(sign->GetScale(), 100);
    EXPECT_NE(
        dynamic_cast<MultiPause*>(sign->CloneToDocument(
            &port, Doc(), MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))),
        nullptr);
}

} // namespace
