// The play cursor on the example minuet: its bar reaches from above the
// system's top line to below its lowest line (the piano's bass staff), it
// moves by beats and is taken off without a trace, and the window scrolls so
// that the bar stands in view wherever it goes on the page.
#include "MinuetPlayback.h"

#include "midi/PlayCursor.h"
#include "midi/PlayPosition.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <cstdlib>

class PlayCursorTest : public MinuetPlayback {
protected:
    void SetUp() override {
        MinuetPlayback::SetUp();
        SetPrefFollowPlayback(1);
    }
    void TearDown() override {
        PlayCursor::Destroy();
        PlayPosition::Clear();
        MinuetPlayback::TearDown();
    }
    // The lowest staff line of a system, page units from the system's top,
    // found through the score's staves rather than the system's entries.
    int32_t LowestLine(System* system) {
        int32_t lowest = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            for (Staff* staff : Children<DocStaffStaffRel>(docStaff))
                if (staff->GetSystem() == system) lowest = std::max(lowest, staff->GetBottom());
        return lowest;
    }
    int32_t LargestLineSpace() {
        int32_t size = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            size = std::max(size, Children<DocStaffStaffRel>(docStaff).Next()->GetLineSpace());
        return size;
    }
    int32_t Device(int32_t pageUnits) {
        window->GetPort()->ScaleToDevice(pageUnits);
        return pageUnits;
    }
    std::vector<Measure*> FirstPageMeasures() {
        std::vector<Measure*> measures;
        for (System* system : Children<PageSystemRel>(window->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.push_back(measure);
        return measures;
    }
};

TEST_F(PlayCursorTest, TheBarSpansTheSystemAndMovesByBeatsWithoutATrace) {
    Measure* first = Measures().front();
    System* system = SystemMeasureRel::GetSystem(first);
    PlayCursor* cursor = PlayCursor::Instance(window.get());
    ASSERT_NE(cursor, nullptr);
    surface.Clear();
    PlayPosition::MoveTo(first, 0);
    cursor->Update();
    const gdi::IntRect atFirstBeat = surface.InkBounds();
    // A line space above the top line, a square of one more above that; the
    // same below the piano's bass staff, the gap between its staves counted.
    const int32_t size = LargestLineSpace();
    EXPECT_NEAR(atFirstBeat.top, Device(system->GetTop() - 2 * size), 1);
    EXPECT_NEAR(atFirstBeat.bottom, Device(system->GetTop() + LowestLine(system) + 2 * size), 1);
    const PlayCursor::Bar bar = cursor->BarAt(first, 0);
    EXPECT_EQ(bar.bottom - bar.top, LowestLine(system));

    PlayPosition::MoveTo(first, 1);
    cursor->Update();
    const gdi::IntRect atSecondBeat = surface.InkBounds();
    EXPECT_GT(atSecondBeat.left, atFirstBeat.right) << "a beat further, the old bar erased";
    EXPECT_EQ(atSecondBeat.top, atFirstBeat.top);
    int left = 0;
    for (int y = atFirstBeat.top; y < atFirstBeat.bottom; ++y)
        for (int x = atFirstBeat.left; x < atFirstBeat.right; ++x)
            left += surface.Ink(x, y) ? 1 : 0;
    EXPECT_EQ(left, 0) << "nothing left where the bar stood";
    PlayCursor::Destroy();
    EXPECT_EQ(surface.InkCount(), 0) << "drawn twice at one place: the page as it was";

    SetPrefFollowPlayback(0);
    EXPECT_EQ(PlayCursor::Instance(window.get()), nullptr) << "no cursor without the setting";
}

// In a window smaller than the page, every beat of every measure of the page
// ends up in view: left of the right edge and above the bottom edge by the
// margin, with its top below the window's top. A bar already in view does not
// scroll the window, and a window as large as the page never scrolls.
TEST_F(PlayCursorTest, TheWindowScrollsSoThatTheBarStandsInView) {
    const struct {
        int width;
        int height;
        bool scrolls;
    } windows[] = {{260, 180, true}, {2000, 2000, false}};
    for (const auto& size : windows) {
        window->client = {0, 0, size.width, size.height};
        window->ResetScroll();
        PlayCursor::Destroy();
        surface.Clear();
        PlayCursor* cursor = PlayCursor::Instance(window.get());
        int scrolls = 0;
        for (Measure* measure : FirstPageMeasures())
            for (int16_t beat = 0; beat < measure->GetBeats(); ++beat) {
                PlayPosition::MoveTo(measure, beat);
                scrolls += cursor->ScrollIntoView() ? 1 : 0;
                const PlayCursor::Bar bar = cursor->BarAt(measure, beat);
                const Point origin = window->GetPort()->GetDeviceOffset();
                const int x = Device(bar.x) - std::abs(origin.h);
                const int top = Device(bar.top) - std::abs(origin.v);
                const int bottom = Device(bar.bottom) - std::abs(origin.v);
                const std::string where =
                    "measure " + std::to_string(measure->GetNumber()) + " beat " + std::to_string(beat);
                EXPECT_GE(x, 0) << where;
                EXPECT_LE(x, size.width - PlayCursor::kEdgeMargin) << where;
                EXPECT_GE(top, 0) << where;
                EXPECT_LE(bottom, size.height - PlayCursor::kEdgeMargin) << where;
                EXPECT_FALSE(cursor->ScrollIntoView()) << where << ": in view, it stays";
                // Drawn where it stands in the window, the old bar gone.
                cursor->Update();
                const gdi::IntRect ink = surface.InkBounds();
                EXPECT_GE(ink.left, x - Device(LargestLineSpace()) - 1) << where;
                EXPECT_LE(ink.right, x + Device(LargestLineSpace()) + 1) << where;
                EXPECT_GE(ink.top, 0) << where;
                EXPECT_LE(ink.bottom, size.height) << where;
            }
        EXPECT_EQ(scrolls > 0, size.scrolls) << size.width << " x " << size.height;
    }
}
