// Rests, dots and tremolos on a score page: rests of every value at their
// heights with the ledger lines of whole and half rests, durations, the show/
// hide rule, hit tests, dots beside notes and rests in the right spaces,
// tremolo strokes on stems, and bounds that cover the ink on a real surface.
#include "ChordFixture.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Tremolo.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Slack in device units on each side when ink is compared with reported bounds, for rounding
// between page and device coordinates.
constexpr int kRestDotTestTolerance = 2;

// Places rests, dots and tremolos, then checks them in two ways: through the port's log of lines
// and characters, which gives exact positions, and through the pixels left on the surface, which
// show whether reported bounds cover what was drawn.
class RestDotTest : public ChordFixture {
protected:
    void TearDown() override {
        // The switches are program preferences and not part of the score, so a test that sets them
        // must not leave them on for the next one.
        SetPrefGreyRests(0);
        SetPrefNoPrintRests(0);
        ChordFixture::TearDown();
    }
    // Rests go into the first measure, at x 500 unless told otherwise, so several made in one loop
    // lie on top of each other. The checks stay separate because DrawAlone draws a single object.
    Pause* Rest(uint8_t value, int32_t y, int32_t x = 500) {
        RestSpec spec;
        spec.value = value;
        spec.y = y;
        spec.x = x;
        return score->Rest(&port, MeasureAt(0), spec);
    }
    // Returns the Dot object found on the symbol after adding; count is the number of dots that
    // this one object draws.
    Dot* Dots(VoiceSymbol* symbol, int16_t count) {
        score->Dots(&port, symbol, count);
        Dot* dot = nullptr;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* d = dynamic_cast<Dot*>(attribute)) dot = d;
        return dot;
    }
    // Draws the object alone on a cleared surface, its lines logged.
    void DrawAlone(DrawPatch* object, bool printing = false) {
        // Surface and logs are cleared together, so that pixels and logged calls both belong to
        // this one drawing.
        surface.Clear();
        port.lines.clear();
        port.chars.clear();
        object->Draw(&port, score->PageAt(0), printing);
    }
    // The union of the rectangles the object reports, page units.
    Rect Reported(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        // With no rectangles reported the result stays the zero rectangle, which the stray
        // tremolo's check reads as empty.
        Rect all{0, 0, 0, 0};
        for (const Rect& r : rects)
            all = all.RectUnion(r);
        return all;
    }
    void ExpectInkInside(DrawPatch* object, const char* what) {
        DrawAlone(object);
        const Rect r = Reported(object);
        const gdi::IntRect ink = surface.InkBounds();
        // Ink bounds mean nothing on a blank surface, so the helper stops here. The assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_GT(surface.InkCount(), 0) << what;
        EXPECT_TRUE(ink.left >= Device(r.left) - kRestDotTestTolerance &&
                    ink.top >= Device(r.top) - kRestDotTestTolerance &&
                    ink.right <= Device(r.right) + kRestDotTestTolerance &&
                    ink.bottom <= Device(r.bottom) + kRestDotTestTolerance)
            << what << ": bounds {" << Device(r.left) << ", " << Device(r.top) << ", " << Device(r.right)
            << ", " << Device(r.bottom) << "}, ink {" << ink.left << ", " << ink.top << ", " << ink.right
            << ", " << ink.bottom << "}";
    }
    // The ys of the horizontal lines drawn (ledger lines), in drawing order.
    std::vector<int> LedgerYs() const {
        std::vector<int> ys;
        for (const LoggedLine& line : port.lines)
            if (line.y1 == line.y2) ys.push_back(line.y1);
        return ys;
    }
    // The context shared by attributes. Tests call SetVoiceSymbolAttributeContext for their dot or
    // tremolo first; otherwise the values read here would belong to another symbol.
    static const VoiceSymbolContext& Context() { return VoiceSymbolContext::Attribute(); }
};

// Heights are in thousandths of a line space, growing downwards from the top staff line, and
// ledger lines are listed from the staff outwards. A half rest sits on the line at its height, a
// whole rest hangs from the line above. At 6000 the half rest needs ledgers at 500 and 600, the
// whole rest only 500; at 5000 the whole rest hangs from the bottom staff line and needs none.
// Values 8 and 11 get none even above the staff.
TEST_F(RestDotTest, RestsStandAtTheirHeightsAndWholeAndHalfRestsGetLedgerLines) {
    struct Case {
        uint8_t value;
        int32_t y;
        std::vector<int> ledgers;
    } cases[] = {
        {11, 2000, {}},     {1, 2000, {}},  {2, 2000, {}},    {4, 2000, {}},         {8, 2000, {}},
        {16, 2000, {}},     {32, 2000, {}}, {64, 2000, {}},   {128, 2000, {}},       {1, -1000, {-100, -200}},
        {2, -1000, {-100}}, {1, 5000, {}},  {1, 6000, {500}}, {2, 6000, {500, 600}}, {8, -1000, {}},
        {11, -2000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << int(c.value) << " at " << c.y);
        Pause* rest = Rest(c.value, c.y);
        DrawAlone(rest);
        EXPECT_EQ(LedgerYs(), c.ledgers);
        // One character per rest: the symbol is a single glyph, and ledger lines go through the
        // line log.
        ASSERT_EQ(port.chars.size(), 1u);
        ExpectInkInside(rest, "rest");
    }
}

// Durations are thousandths of a whole note. Two dots on an eighth give 125 * 1.75 = 218.75; a
// dotted quarter in a 3:2 tuplet gives 375 * 2 / 3 = 250. Value 11 lasts as long as a whole rest,
// and 3, which is no note value, gives 0.
TEST_F(RestDotTest, ARestLastsItsValueWithDotsAndTuplets) {
    struct Case {
        uint8_t value;
        int16_t dots;
        int16_t tupletN, tupletM; // n in the time of m; 0 none
        double duration;
    } cases[] = {
        {11, 0, 0, 0, 1000},  {1, 0, 0, 0, 1000}, {4, 0, 0, 0, 250}, {128, 0, 0, 0, 7.8125},
        {8, 2, 0, 0, 218.75}, {4, 1, 3, 2, 250},  {3, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Pause* rest = Rest(c.value, 2000);
        if (c.dots) Dots(AsVoiceSymbol(rest), c.dots);
        // The rest reaches its ratio in two steps, from its attribute to the mark and from the
        // mark to the tuplet, so both links are needed.
        if (c.tupletN) {
            auto* tuplet = New<Irregular>();
            tuplet->_n = c.tupletN;
            tuplet->_m = c.tupletM;
            auto* mark = New<MarkIrreg>();
            VoiceSymbolAttributeRel::Link(AsVoiceSymbol(rest), mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
        EXPECT_DOUBLE_EQ(rest->GetDuration(), c.duration) << int(c.value);
        // Also covers rests without a Dot object, which must report 0.
        EXPECT_EQ(rest->GetDotCount(), c.dots);
    }
}

TEST_F(RestDotTest, AHiddenRestAndItsDotsFollowTheSwitchesOfRests) {
    Pause* rest = Rest(4, 2000);
    Dot* dot = Dots(AsVoiceSymbol(rest), 1);
    // Any nonzero value hides the rest, so 7 reads back as true.
    rest->SetHidden(7);
    EXPECT_TRUE(rest->IsHidden());
    // On screen a hidden rest is drawn only with the grey switch on; in print it is drawn unless
    // the no-print switch is on. The dot has no hidden flag set here and must follow its rest.
    struct Case {
        int grey, noPrint;
        bool printing;
        bool drawn;
    } cases[] = {{0, 0, false, false}, {1, 0, false, true}, {0, 0, true, true}, {0, 1, true, false}};
    for (const Case& c : cases) {
        SetPrefGreyRests(c.grey);
        SetPrefNoPrintRests(c.noPrint);
        DrawAlone(rest, c.printing);
        EXPECT_EQ(surface.InkCount() > 0, c.drawn) << "rest " << c.grey << c.noPrint << c.printing;
        DrawAlone(dot, c.printing);
        EXPECT_EQ(surface.InkCount() > 0, c.drawn) << "dot " << c.grey << c.noPrint << c.printing;
    }
}

TEST_F(RestDotTest, AClickOnTheEdgeOfARestMissesIt) {
    Pause* rest = Rest(4, 2000);
    const Rect r = rest->GetPageBounds(&port);
    const int32_t middle = (r.top + r.bottom) / 2;
    Page* page = score->PageAt(0);
    // The left and bottom edges lie outside the hit area, and one unit in from the left is inside.
    // The last check keeps the x that just hit, so only the bottom edge can cause the miss.
    EXPECT_FALSE(rest->HitTest(&port, page, r.left, middle));
    EXPECT_TRUE(rest->HitTest(&port, page, r.left + 1, middle));
    EXPECT_FALSE(rest->HitTest(&port, page, r.left + 1, r.bottom));
}

// Compares a normal drawing with DrawAt, which gets its geometry as arguments. A whole rest at
// -1000 is used because its two ledger lines give positions to compare.
TEST_F(RestDotTest, DragFeedbackDrawsAtTheGivenGeometryWhateverContextWasSetBefore) {
    Pause* rest = Rest(1, -1000, 0);
    // Another symbol's context, of another measure, is left over from before.
    RestSpec other;
    other.x = 900;
    other.docStaff = 2;
    SetVoiceSymbolContext(AsVoiceSymbol(score->Rest(&port, MeasureAt(3), other)), &port);
    DrawAlone(rest); // the place the rest takes in its own measure
    const std::vector<LoggedLine> placed = port.lines;
    const VoiceSymbolContext& own = VoiceSymbolContext::Current();
    ASSERT_TRUE(SetVoiceSymbolContext(AsVoiceSymbol(rest), &port));
    // Copied into plain numbers, because own refers to the shared current context, which the next
    // call overwrites with another measure's.
    const int32_t left = own.measureLeft, width = own.measureWidth, header = own.headerWidth;
    SetVoiceSymbolContext(AsVoiceSymbol(score->Rest(&port, MeasureAt(3), other)), &port);
    port.lines.clear();
    rest->DrawAt(&port, left, width, header, 0, 4 * kLineSpace, kLineSpace);
    EXPECT_EQ(port.lines, placed);
    // Guards against two empty logs, which would also compare equal.
    ASSERT_EQ(port.lines.size(), 2u);
}

// A step is half a line space, so step 5 is the middle line at 200 and step 6 the space at 150. A
// head on a line sends its dot up by 50: steps 3, 5 and 7 at 300, 200 and 100 give 250, 150 and
// 50. For the second 6 and 5 both would land on 150, so the lower one moves down to 250.
TEST_F(RestDotTest, DotsStandInTheSpaceOfTheirNoteOrAboveALine) {
    const int32_t gap = kLineSpace * gNoteLayout.dotNoteGap / 100;
    struct Case {
        std::vector<int16_t> steps;
        uint8_t direction;
        std::vector<int> ys; // of the dot rows, top down
        bool afterHead;      // right of a head beside the stem line
    } cases[] = {
        {{5}, Stem::kUp, {150}, false},        // on the middle line: the space above
        {{6}, Stem::kUp, {150}, false},        // in a space: that space
        {{9}, Stem::kDown, {-50}, true},       // on the top line: above the staff
        {{6, 5}, Stem::kUp, {150, 250}, true}, // a second: the lower row a space down, clear of the heads
        {{3, 5, 7}, Stem::kDown, {50, 150, 250}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.size());
        ChordSpec spec;
        spec.steps = c.steps;
        spec.direction = c.direction;
        ChordSymbol* chord = Chord(spec);
        Dot* dot = Dots(ScoreBuilder::ChordOf(chord), 2);
        // Must come before DotPoints and before Context(), as both work from the measure geometry
        // set here.
        ASSERT_TRUE(SetVoiceSymbolAttributeContext(dot, &port));
        const std::vector<Point> points = dot->DotPoints(&port);
        ASSERT_EQ(points.size(), 2 * c.ys.size());
        Stem* stem = chord->FirstStem();
        int32_t x = Context().PageX(stem->ComputeOrigin(&port).h) + gap;
        // A head to the right of the stem line would cover the dots, so they start past its right
        // edge; otherwise the gap is counted from the stem itself.
        if (c.afterHead) {
            Rect head;
            AcquireFontSymbol(&port, score->GetDocument(), "Quarto")->GetBounds(head, &port, kLineSpace, 100);
            x += head.right;
        }
        // Points come row by row, two to a row for a count of 2, the second half a line space
        // after the first.
        for (size_t i = 0; i < c.ys.size(); ++i) {
            EXPECT_EQ(points[2 * i], (Point{x, c.ys[i]}));
            EXPECT_EQ(points[2 * i + 1], (Point{x + kLineSpace / 2, c.ys[i]}));
        }
        ExpectInkInside(dot, "dots");
    }
}

TEST_F(RestDotTest, ARestsDotsStandRightOfItInASpace) {
    // A rest at 2000 stands on the middle line, so its dot moves up to 150; at 2500 it is already
    // in a space, and the dot stays at 250.
    for (auto [y, dotY] : {std::pair<int32_t, int32_t>{2000, 150}, {2500, 250}}) {
        Pause* rest = Rest(8, y);
        Dot* dot = Dots(AsVoiceSymbol(rest), 1);
        ASSERT_TRUE(SetVoiceSymbolAttributeContext(dot, &port));
        const std::vector<Point> points = dot->DotPoints(&port);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].v, dotY);
        EXPECT_GT(points[0].h, rest->GetGlyphRect(&port, Context().measureLeft, Context().measureWidth,
                                                  Context().headerWidth)
                                   .right);
        ExpectInkInside(dot, "rest dot");
    }
}

TEST_F(RestDotTest, ATremoloCrossesTheMiddleOfEveryStemAndNothingElse) {
    for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
        ChordSpec spec;
        spec.direction = direction;
        ChordSymbol* chord = Chord(spec);
        auto* tremolo = new Tremolo(AcquireFontSymbol(&port, score->GetDocument(), "TremoloTre"));
        VoiceSymbolAttributeRel::Link(ScoreBuilder::ChordOf(chord), tremolo);
        ASSERT_TRUE(SetVoiceSymbolAttributeContext(tremolo, &port));
        const std::vector<Point> points = tremolo->StrokePoints(&port);
        ASSERT_EQ(points.size(), 1u);
        Stem* stem = chord->FirstStem();
        const Point origin = stem->ComputeOrigin(&port);
        const int32_t length = stem->GetLength() * kLineSpace / 100;
        Rect glyph;
        tremolo->GetGlyph()->GetBounds(glyph, &port, kLineSpace, 100);
        // Page y grows downwards, so half the length is added for an up stem and subtracted for a
        // down stem. The expected point then lies half a glyph height below this middle, which
        // centres the strokes on the stem.
        const int32_t middle = origin.v + (stem->IsUp() ? length / 2 : -length / 2);
        EXPECT_EQ(points[0], (Point{Context().PageX(origin.h) - kLineSpace / 2,
                                    middle + (glyph.bottom - glyph.top) / 2}));
        ExpectInkInside(tremolo, "tremolo");
    }
    // On a rest (only a damaged file holds one) it draws and reports nothing.
    auto* stray = new Tremolo(AcquireFontSymbol(&port, score->GetDocument(), "TremoloUno"));
    VoiceSymbolAttributeRel::Link(AsVoiceSymbol(Rest(4, 2000)), stray);
    // Only the tremolo is drawn, so ink from the rest it hangs on cannot spoil the count.
    DrawAlone(stray);
    EXPECT_EQ(surface.InkCount(), 0);
    EXPECT_TRUE(Reported(stray).EmptyRect());
}

} // namespace
