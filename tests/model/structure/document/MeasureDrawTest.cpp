/*
 * Draws measures on a recording port and compares the logged calls, in order, with the expected
 * ones. A drawing falls into three parts, each under its own origin shift: part 0 is the left
 * barline, part 1 the right barline and part 2 the measure number. The tests vary the measure's
 * own barline kinds and reaches on one side and the program-wide gMeasureDrawing settings on the
 * other. Barline kind 4 draws no line, so it is used to silence the parts a test does not look at.
 * Bounds, stops on bad input and multi-measure rests are checked on the same small system.
 */
#include "model/structure/document/MeasureWorld.h"

#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using CallsInMeasureDrawTest = std::vector<std::string>;

// Two five-line staves at 0 and 800 (bottom lines 400 and 1200), each with a
// document staff, and two measures: m1 (first of the system) from 2000 to 4000
// and m2 from 4000 to 6000, each with its two measure staves.
class MeasureDrawTest : public MeasureWorld {
protected:
    // The order matters: a measure staff joins a document staff, a measure and a staff, so all
    // three must exist before the last loop. m1 is added first, which makes it the first measure
    // of the system; the left reach and numbering mode 5 depend on that.
    void SetUp() override {
        MeasureWorld::SetUp();
        for (int32_t top : {0, 800}) {
            DocStaff* docStaff = AddDocStaff();
            staves.push_back(AddStaff(top, 5, docStaff));
            docStaves.push_back(docStaff);
        }
        m1 = AddMeasure(2000, 4000);
        m2 = AddMeasure(4000, 6000);
        for (Measure* measure : {m1, m2})
            for (int i = 0; i < 2; ++i)
                DocMeasureStaffRel::NewMeasureStaff(docStaves[i], measure, staves[i]);
    }
    // Draws the measure with the given barline kinds and reaches.
    void DrawBarlines(Measure* measure, uint8_t left, uint8_t right, uint8_t leftReach = 0,
                      uint8_t rightReach = 0) {
        // All four values are set on every call, so nothing is left over from an earlier case, and
        // the log is cleared so that it holds this drawing only.
        measure->SetLeftBarline(left);
        measure->SetRightBarline(right);
        measure->SetLeftBarConnection(leftReach);
        measure->SetRightBarConnection(rightReach);
        port.Clear();
        measure->Draw(&port, page, false);
    }

    std::vector<SimpleStaff*> staves;
    std::vector<DocStaff*> docStaves;
    Measure* m1 = nullptr;
    Measure* m2 = nullptr;
};

// The dots stand at 4114, which is 64 after the thin line at 4050: two gaps of 30 and the line's
// width of 4. Each staff gets two, half a line space of 100 above and below its middle line: 200 -
// 50 and 200 + 50, then 1000 - 50 and 1000 + 50.
const CallsInMeasureDrawTest kLeftDots = {
    "SetFontName(\"Brunatelo\")", "SetTextSize(200)",          "SetTextStyle(0)",
    "DrawChar(46,4114,150,108)",  "DrawChar(46,4114,250,108)", "DrawChar(46,4114,950,108)",
    "DrawChar(46,4114,1050,108)"};

CallsInMeasureDrawTest Join(std::initializer_list<CallsInMeasureDrawTest> parts) {
    CallsInMeasureDrawTest all;
    for (const CallsInMeasureDrawTest& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(MeasureDrawTest, LeftBarlineOfEveryKind) {
    const CallsInMeasureDrawTest thickThin = {"SetPenSize(40,1)", "DrawLine(4000,0,4000,1200)",
                                              "SetPenSize(4,1)", "DrawLine(4050,0,4050,1200)"};
    // Kind 0 is a single line, 1 a thick and a thin line with dots, 2 the same without dots, 3 a
    // double line, 4 nothing and 5 a dashed line. The pen goes back to (1,1) in every case, even
    // when no line was drawn.
    const struct {
        uint8_t kind;
        CallsInMeasureDrawTest calls;
    } cases[] = {
        {0, {"SetPenSize(4,1)", "DrawLine(4000,0,4000,1200)", "SetPenSize(1,1)"}},
        {1, Join({thickThin, kLeftDots, {"SetPenSize(1,1)"}})},
        {2, Join({thickThin, {"SetPenSize(1,1)"}})},
        {3,
         {"SetPenSize(4,1)", "DrawLine(4000,0,4000,1200)", "DrawLine(4034,0,4034,1200)", "SetPenSize(1,1)"}},
        {4, {"SetPenSize(1,1)"}},
        {5, {"SetPenSize(4,1)", "DrawDashedLine(4000,0,4000,1200,60,60)", "SetPenSize(1,1)"}},
    };
    for (const auto& c : cases) {
        DrawBarlines(m2, c.kind, 4);
        EXPECT_EQ(Part(0), c.calls) << int(c.kind);
        EXPECT_EQ(Part(1), CallsInMeasureDrawTest{"SetPenSize(1,1)"});
    }
}

TEST_F(MeasureDrawTest, RightBarlineOfEveryKind) {
    // This mirrors the left side: the thick line stays on the measure's edge and the thin one
    // stands inside it, at 6000 - 30 - 4 = 5966.
    const CallsInMeasureDrawTest thinThick = {"SetPenSize(40,1)", "DrawLine(6000,0,6000,1200)",
                                              "SetPenSize(4,1)", "DrawLine(5966,0,5966,1200)"};
    // These calls are expected twice for kind 1 on this side, where the place of the dots depends
    // on the width of "."; on the left, where it does not, they come once.
    const CallsInMeasureDrawTest font = {"SetFontName(\"Brunatelo\")", "SetTextSize(200)", "SetTextStyle(0)"};
    // The dots stand 2 gaps and the width of "." (10 on the recording port) before the thin line.
    const CallsInMeasureDrawTest dots = {"DrawChar(46,5896,150,108)", "DrawChar(46,5896,250,108)",
                                         "DrawChar(46,5896,950,108)", "DrawChar(46,5896,1050,108)"};
    const struct {
        uint8_t kind;
        CallsInMeasureDrawTest calls;
    } cases[] = {
        {0, {"SetPenSize(4,1)", "DrawLine(6000,0,6000,1200)", "SetPenSize(1,1)"}},
        {1, Join({thinThick, font, font, dots, {"SetPenSize(1,1)"}})},
        {2, Join({thinThick, {"SetPenSize(1,1)"}})},
        {3,
         {"SetPenSize(4,1)", "DrawLine(6000,0,6000,1200)", "DrawLine(5966,0,5966,1200)", "SetPenSize(1,1)"}},
        {4, {"SetPenSize(1,1)"}},
        {5, {"SetPenSize(4,1)", "DrawDashedLine(6000,0,6000,1200,60,60)", "SetPenSize(1,1)"}},
    };
    for (const auto& c : cases) {
        DrawBarlines(m2, 4, c.kind);
        EXPECT_EQ(Part(1), c.calls) << int(c.kind);
    }
}

TEST_F(MeasureDrawTest, ReachesAndTheFirstMeasureOfASystem) {
    // Reach 0 draws one line from the top staff to the bottom one, 1 a line on each staff, 2 only
    // the stretch between the staves (400 to 800), and 3 no line at all, though the pen is still
    // set.
    const struct {
        bool first;
        uint8_t reach;
        CallsInMeasureDrawTest lines;
    } cases[] = {
        {false, 0, {"DrawLine(4000,0,4000,1200)"}},
        {false, 1, {"DrawLine(4000,0,4000,400)", "DrawLine(4000,800,4000,1200)"}},
        {false, 2, {"DrawLine(4000,400,4000,800)"}},
        {false, 3, {}},
        // The first measure of a system always reaches through all staves on the left.
        {true, 1, {"DrawLine(2000,0,2000,1200)"}},
        {true, 2, {"DrawLine(2000,0,2000,1200)"}},
    };
    for (const auto& c : cases) {
        DrawBarlines(c.first ? m1 : m2, 0, 4, c.reach);
        EXPECT_EQ(Part(0), Join({{"SetPenSize(4,1)"}, c.lines, {"SetPenSize(1,1)"}})) << int(c.reach);
    }
    // The right barline keeps its reach in the first measure too.
    DrawBarlines(m1, 4, 0, 0, 2);
    EXPECT_EQ(Part(1),
              (CallsInMeasureDrawTest{"SetPenSize(4,1)", "DrawLine(4000,400,4000,800)", "SetPenSize(1,1)"}));
}

TEST_F(MeasureDrawTest, DrawingBracketsEachPartWithTheSystemShift) {
    // Mode 5 shows the number at the first measure of a system, so m1 also logs its third part.
    // The number is 0 because none was set, and with a width of 10 it starts at 2000 - 5 = 1995.
    gMeasureDrawing.numberingMode = 5;
    DrawBarlines(m1, 4, 4);
    // Every part sets the shift (1500,-1000) anew and ends by setting the origin back to (0,0), so
    // a part can be left out or added without moving the others.
    EXPECT_EQ(port.Log(), (CallsInMeasureDrawTest{
                              "SetOrigin(0,0)", "SetOrigin(1500,-1000)", "SetPenSize(1,1)", "SetOrigin(0,0)",
                              "SetOrigin(1500,-1000)", "SetPenSize(1,1)", "SetOrigin(0,0)",
                              "SetOrigin(1500,-1000)", "SetFont(\"Courier New\")", "SetTextSize(189)",
                              "SetTextStyle(0)", "DrawString(\"0\",1995,-300)", "SetOrigin(0,0)"}));
    // The double-barline gap is the program-wide spacing, whatever was applied.
    EXPECT_EQ(gMeasureDrawing.doubleBarlineGap, 30);
}

TEST_F(MeasureDrawTest, BoundsCoverBothBarlinesAndTheNumber) {
    gMeasureDrawing.numberingMode = 5;
    port.charBounds = Rect{0, -7, 5, 0};
    RectList rects;
    m1->AddBoundsToRegion(&port, page, rects, nullptr);
    // The number "0" (width 10) centred at 2000 with its baseline at -300: ellipse
    // around (2000, -303) of radius 1.8 x 7, each edge truncated toward zero.
    ASSERT_EQ(rects.size(), 3u);
    // A barline's bounds reach 100 to each side of it, and the shift is taken off: 2000 - 100 -
    // 1500 = 400 and 2000 + 100 - 1500 = 600. From top to bottom, 0 to 1200 becomes 1000 to 2200.
    EXPECT_EQ(rects[0], (Rect{400, 1000, 600, 2200}));
    EXPECT_EQ(rects[1], (Rect{2400, 1000, 2600, 2200}));
    // 1.8 x 7 = 12.6, so the edges are 1987.4, -315.6, 2012.6 and -290.4 before they are
    // truncated.
    EXPECT_EQ(rects[2], (Rect{1987 - 1500, -315 + 1000, 2012 - 1500, -290 + 1000}));
    EXPECT_EQ(port.CallsNamed("SetOrigin").size(), 3u);
    EXPECT_EQ(port.GetOrigin().h, 0);

    RectList second;
    m2->AddBoundsToRegion(&port, page, second, nullptr);
    // m2 is not the first of its system, so in mode 5 it has no number and adds the two barlines
    // only.
    EXPECT_EQ(second.size(), 2u);
}

TEST_F(MeasureDrawTest, WhichMeasuresShowTheirNumber) {
    // In mode 4 the cases fit this rule: the number is at least first, and number - base is a
    // multiple of step. 11 - 1 = 10 is a multiple of 5 and shows; 6 - 1 = 5 is too, but 6 lies
    // below a first of 7. Mode 5 looks only at the place in the system, and modes 6 and 0 show
    // nothing here.
    const struct {
        uint8_t mode;
        int16_t first, base, step, number;
        bool firstMeasure;
        bool shown;
    } cases[] = {
        {4, 1, 1, 5, 1, false, true},  {4, 1, 1, 5, 6, false, true},  {4, 1, 1, 5, 11, false, true},
        {4, 1, 1, 5, 0, false, false}, {4, 1, 1, 5, 3, false, false}, {4, 7, 1, 5, 6, false, false},
        {4, 1, 0, 2, 4, false, true},  {4, 1, 1, 0, 1, false, false}, // a step of 0 numbers nothing
        {5, 1, 1, 1, 3, true, true},   {5, 1, 1, 1, 3, false, false}, {6, 1, 1, 1, 1, true, false},
        {0, 1, 1, 1, 1, true, false},
    };
    for (const auto& c : cases) {
        MeasureDrawingSettings& s = gMeasureDrawing;
        s.numberingMode = c.mode;
        s.firstNumberedMeasure = c.first;
        s.numberingBase = c.base;
        s.numberingStep = c.step;
        Measure* measure = c.firstMeasure ? m1 : m2;
        measure->SetNumber(c.number);
        DrawBarlines(measure, 4, 4);
        EXPECT_EQ(port.CallsNamed("DrawString").size(), c.shown ? 1u : 0u)
            << int(c.mode) << " " << c.number << " " << c.step;
    }
}

TEST_F(MeasureDrawTest, NumberFramesAndAlignment) {
    MeasureDrawingSettings& s = gMeasureDrawing;
    s.numberingMode = 4;
    s.numberXOffset = 40;
    m1->SetNumber(12);
    // The offset moves the anchor to 2000 + 40 = 2040. Alignment 1 centres the text, 20 wide, so
    // it starts at 2030, while 0 starts it at the anchor. The rectangle leaves 5 around the text:
    // 2030 - 5 to 2050 + 5 across, -310 - 5 to -300 + 5 down.
    const struct {
        uint8_t frame, alignment;
        CallsInMeasureDrawTest tail;
    } cases[] = {
        {1, 1, {"DrawString(\"12\",2030,-300)"}},
        {1, 0, {"DrawString(\"12\",2040,-300)"}},
        // digit height 10: ellipse around (2040, -305) of radius 18.
        {2, 1, {"DrawString(\"12\",2030,-300)", "FrameOval(2022,-323,2058,-287)"}},
        {3, 1, {"DrawString(\"12\",2030,-300)", "FrameRect(2025,-315,2055,-295,0)"}},
    };
    for (const auto& c : cases) {
        s.frame = c.frame;
        s.alignment = c.alignment;
        DrawBarlines(m1, 4, 4);
        CallsInMeasureDrawTest number = Part(2);
        // The first three calls of the number's part set font, size and style; only the text and
        // its frame are compared.
        EXPECT_EQ(CallsInMeasureDrawTest(number.begin() + 3, number.end()), c.tail)
            << int(c.frame) << int(c.alignment);
    }
    s.frame = 4;
    EXPECT_DEATH(m1->Draw(&port, page, false), AssertionText("0", "Measure", 326));
}

TEST_F(MeasureDrawTest, TheDigitHeightIsMeasuredOnceUntilCleared) {
    gMeasureDrawing.numberingMode = 5;
    gMeasureDrawing.frame = 2;
    DrawBarlines(m1, 4, 4);
    EXPECT_EQ(gMeasureDrawing.digitHeight, 10);
    // A digit is now 20 high, yet the next drawing keeps the 10 it stored. 0 is what marks the
    // height as not measured, so whoever changes the number font has to clear it.
    port.charBounds = Rect{0, -20, 5, 0};
    DrawBarlines(m1, 4, 4);
    EXPECT_EQ(gMeasureDrawing.digitHeight, 10);
    gMeasureDrawing.digitHeight = 0; // as applying the preferences does
    DrawBarlines(m1, 4, 4);
    EXPECT_EQ(gMeasureDrawing.digitHeight, 20);
}

TEST_F(MeasureDrawTest, TheAppliedMeasurePreferencesDriveTheDrawing) {
    // The class is registered before a record of it is made in the pool.
    MemoryManager::Instance()->RegisterClass(&MeasurePreferences::Record);
    MeasurePreferencesValues values = MeasurePreferences::NewDocumentValues(numberFont);
    values.numberingMode = 5;
    values.frame = 3;
    values.thinBarlineWidth = 3;
    values.thickBarlineWidth = 10;
    values.doubleBarlineGap = 77;
    values.numberDistance = 250;
    auto* preferences = new MeasurePreferences(values);
    preferences->Apply();
    DrawBarlines(m1, 3, 1);
    // The double barline takes the program-wide spacing (30), not the record's 77.
    EXPECT_EQ(Part(0), (CallsInMeasureDrawTest{"SetPenSize(3,1)", "DrawLine(2000,0,2000,1200)",
                                               "DrawLine(2033,0,2033,1200)", "SetPenSize(1,1)"}));
    // The thick line is drawn with a pen of twice its width, here 2 x 10. Entry 5 follows the two
    // lines, their pens and the font name; the dots shrink with the thick line, from 200 at a pen
    // of 40 to 100 at a pen of 20.
    EXPECT_EQ(Part(1)[0], "SetPenSize(20,1)");
    EXPECT_EQ(Part(1)[5], "SetTextSize(100)");
    // A distance of 250 puts the baseline at -250. The text spans 1995 to 2005 and -260 to -250,
    // and the frame stands 5 outside it.
    EXPECT_EQ(Part(2).back(), "FrameRect(1990,-265,2010,-245,0)");
}

TEST_F(MeasureDrawTest, AOneLineStaffGetsTwoLineSpacesAboveAndBelow) {
    // Both five-line staves go, so that the one-line staff alone decides the barline's ends. Its
    // only line lies at 0, and two spaces of 100 each way give -200 to 200, with reach 1 on the
    // left as with reach 0 on the right.
    SystemStaffRel::Unlink(staves[0]);
    SystemStaffRel::Unlink(staves[1]);
    AddStaff(0, 1);
    DrawBarlines(m2, 0, 0, 1, 0);
    EXPECT_EQ(Part(0),
              (CallsInMeasureDrawTest{"SetPenSize(4,1)", "DrawLine(4000,-200,4000,200)", "SetPenSize(1,1)"}));
    EXPECT_EQ(Part(1),
              (CallsInMeasureDrawTest{"SetPenSize(4,1)", "DrawLine(6000,-200,6000,200)", "SetPenSize(1,1)"}));
}

TEST_F(MeasureDrawTest, UnorderedStavesOrAnUnknownKindStop) {
    m2->SetLeftBarline(9);
    // IsLoadable already answers false for the unknown kind, so a caller can find out without
    // drawing; Draw itself stops the program.
    ASSERT_FALSE(m2->IsLoadable());
    EXPECT_DEATH(m2->Draw(&port, page, false), AssertionText("0", "Measure", 198));
    // A known kind is set again so that the next stop comes from the staves: with its top at -900
    // the second staff ends at -500, above the first one's bottom at 400.
    m2->SetLeftBarline(0);
    staves[1]->SetTop(-900);
    EXPECT_DEATH(m2->Draw(&port, page, false), "staffBottom >= bottom, file Measure, line [0-9]+");
    SystemMeasureRel::Unlink(m2);
    EXPECT_DEATH(m2->Draw(&port, page, false), "system, file Measure, line [0-9]+");
}

TEST_F(MeasureDrawTest, AMultiMeasureRestDrawsAsAMeasure) {
    m2->SetLeftBarline(2);
    m2->SetRightBarline(1);
    port.Clear();
    m2->Draw(&port, page, false);
    const CallsInMeasureDrawTest measureCalls = port.Log();
    auto* rest = new MultiMeasure(m2, 4);
    // The rest goes in while m2 is still linked, since m2 marks the place, and it takes over that
    // place once m2 is unlinked. It needs its own measure staves, as every measure here does.
    SystemMeasureRel::InsertAfter(system, rest, m2);
    for (int i = 0; i < 2; ++i)
        DocMeasureStaffRel::NewMeasureStaff(docStaves[i], rest, staves[i]);
    SystemMeasureRel::Unlink(m2);
    port.Clear();
    static_cast<DrawPatch*>(rest)->Draw(&port, page, false);
    EXPECT_EQ(port.Log(), measureCalls);
    // The point lies on the left barline that was just drawn, at 4000, and still the rest reports
    // no hit.
    EXPECT_FALSE(rest->HitTest(&port, page, 4000, 0));
    EXPECT_FALSE(rest->IntersectsRegion(&port, page, nullptr));
}

} // namespace
