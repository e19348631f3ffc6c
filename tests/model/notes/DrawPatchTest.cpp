/*
 * Checks how hidden objects choose whether and in which colour to draw, how stored measure
 * positions become page coordinates, and that the base class's drawing methods stop the program
 * when not overridden. The hidden-object test sets global preference switches through SwitchesOf
 * and SetSwitches, then compares the calls logged by a RecordingPort with the expected ones.
 * Because those switches are shared program state, that test restores the defaults at its end.
 */
#include "model/notes/DrawPatch.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "store/Globals.h"
#include "support/RecordingPort.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using KindInDrawPatchTest = DrawPatch::HiddenKind;

struct Switches {
    void (*grey)(int32_t);
    void (*noPrint)(int32_t);
};

// Maps a kind to its two preference setters. A value outside the four cases yields null pointers,
// which SetSwitches would call unchecked, so a new kind needs its own case here before it joins
// the loops.
Switches SwitchesOf(KindInDrawPatchTest kind) {
    switch (kind) {
    case KindInDrawPatchTest::Notes:
        return {SetPrefGreyNotes, SetPrefNoPrintNotes};
    case KindInDrawPatchTest::Stems:
        return {SetPrefGreyStems, SetPrefNoPrintStems};
    case KindInDrawPatchTest::Rests:
        return {SetPrefGreyRests, SetPrefNoPrintRests};
    case KindInDrawPatchTest::Tuplets:
        return {SetPrefGreyTuplets, SetPrefNoPrintTuplets};
    }
    return {};
}

// Sets one kind's switches and the opposite values for every other kind.
void SetSwitches(KindInDrawPatchTest kind, bool grey, bool noPrint) {
    // Giving the other kinds opposite values exposes a lookup that reads the wrong kind's switch:
    // for most cases the result would then differ from the table.
    for (KindInDrawPatchTest k : {KindInDrawPatchTest::Notes, KindInDrawPatchTest::Stems,
                                  KindInDrawPatchTest::Rests, KindInDrawPatchTest::Tuplets}) {
        Switches s = SwitchesOf(k);
        s.grey(k == kind ? grey : !grey);
        s.noPrint(k == kind ? noPrint : !noPrint);
    }
}

std::string PenInDrawPatchTest(uint32_t color) {
    return "SetPenColor(" + std::to_string(color) + ")";
}

// Overrides nothing, so calls on it reach the base class's own methods.
struct Undrawn : DrawPatch {};

} // namespace

// How a hidden object draws: grey on screen only with the grey switch, black in
// print unless the do-not-print switch is on, and the pen back to black after.
TEST(DrawPatchTest, HiddenObjectsFollowTheirKindsSwitches) {
    const std::string line = "DrawLine(1,2,3,4)";
    const std::vector<std::string> grey{PenInDrawPatchTest(GreyColor), line, PenInDrawPatchTest(BlackColor)};
    const std::vector<std::string> black{PenInDrawPatchTest(BlackColor), line,
                                         PenInDrawPatchTest(BlackColor)};
    const std::vector<std::string> none{};
    // The rows cover all eight combinations of the three flags. They hold references to the
    // vectors above, which must therefore outlive the table.
    struct Case {
        bool printing, grey, noPrint;
        const std::vector<std::string>& drawn;
    } cases[] = {
        {false, true, false, grey}, {false, true, true, grey},   {false, false, false, none},
        {false, false, true, none}, {true, false, false, black}, {true, true, false, black},
        {true, false, true, none},  {true, true, true, none},
    };
    for (KindInDrawPatchTest kind : {KindInDrawPatchTest::Notes, KindInDrawPatchTest::Stems,
                                     KindInDrawPatchTest::Rests, KindInDrawPatchTest::Tuplets}) {
        for (const Case& c : cases) {
            SetSwitches(kind, c.grey, c.noPrint);
            // A fresh port for each case keeps earlier calls out of the compared log.
            RecordingPort port;
            bool drew = DrawPatch::DrawHidden(&port, kind, c.printing, [&] { port.DrawLine(1, 2, 3, 4); });
            EXPECT_EQ(port.Log(), c.drawn) << int(kind) << c.printing << c.grey << c.noPrint;
            EXPECT_EQ(drew, !c.drawn.empty());
            // The pen is null exactly when nothing is to be drawn, in agreement with DrawHidden's
            // result.
            const PortColor* pen = DrawPatch::HiddenPen(kind, c.printing);
            EXPECT_EQ(pen == nullptr, c.drawn.empty());
        }
    }
    SetProgramSettingsDefaults();
}

TEST(DrawPatchTest, MeasurePositionsAreThousandthsOfTheUsableWidthAfterTheHeader) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // For left 1000, width 5000 and header 800 the usable width is 4200, so stored 500 gives 1000
    // + 800 + 2100 = 3900. Stored -1 gives an offset of -4.2, which becomes -4 and so 796;
    // rounding down would give 795. Stored 2000000000 would give an offset of 8400000000, beyond
    // 32 bits, hence the limit.
    struct Case {
        int32_t left, width, header, stored, x;
    } cases[] = {
        {1000, 5000, 800, 0, 1800},
        {1000, 5000, 800, 1000, 6000},
        {1000, 5000, 800, 500, 3900},
        {0, 1001, 0, 1, 1},
        {0, 5000, 800, -1, 796},
        {-4000, 3000, 0, 333, -3001},
        {1000, 5000, 800, 2000000000, kMax}, // a damaged position stops at the end of the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawPatch::MeasurePageX(c.left, c.width, c.header, c.stored), c.x)
            << c.left << " " << c.width << " " << c.header << " " << c.stored;
}

// Each EXPECT_DEATH runs its statement in a child process, so one object serves all four checks.
// The differing method name and number in the expected text show which method stopped.
TEST(DrawPatchDeathTest, AClassWithoutItsDrawingStops) {
    Undrawn object;
    RecordingPort port;
    RectList rects;
    EXPECT_DEATH(object.AddBoundsToRegion(&port, nullptr, rects, nullptr),
                 AssertionText("DrawPatch::AddBoundsToRegion", "DrawPatch", 1));
    EXPECT_DEATH(object.Draw(&port, nullptr, false), AssertionText("DrawPatch::Draw", "DrawPatch", 2));
    EXPECT_DEATH(object.HitTest(&port, nullptr, 0, 0), AssertionText("DrawPatch::HitTest", "DrawPatch", 3));
    EXPECT_DEATH(object.IntersectsRegion(&port, nullptr, nullptr),
                 AssertionText("DrawPatch::IntersectsRegion", "DrawPatch", 4));
}
