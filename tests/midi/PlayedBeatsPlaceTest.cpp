// Where a time falls, as the player, the export, the recordings and the ramp
// count it: measures laid end to end, each lasting every beat it plays, so a
// 3/4 measure holding four quarters lasts four beats and the next measure's
// downbeat comes after its fourth.
#include "TimelineScore.h"
#include "midi/PlayedBeats.h"

#include "model/structure/document/Measure.h"

namespace {

constexpr int32_t kQuarter = 240; // ticks a quarter

class PlayedBeatsPlaceTest : public TimelineScore {
protected:
    int MeasureCount() const override { return 3; }
};

} // namespace

TEST_F(PlayedBeatsPlaceTest, ATimeFallsInTheMeasureAndBeatThePlayerCounts) {
    // Measure 1 set to 3/4 over its four quarters; measure 2 in 4/4; measure 3 in 6/8.
    InStep([&] { At(0)->SetBeats(3); });
    Run(0, kTreble, 4, 4);
    InStep([&] {
        At(2)->SetBeats(6);
        At(2)->SetBeatUnit(8);
    });
    Rebuild();
    const std::vector<Measure*> measures = {At(0), At(1), At(2)};
    ASSERT_EQ(PlayedBeats::Of(At(0)), 4);
    const struct {
        int64_t ticks;
        int32_t index, beat;
    } cases[] = {
        {-kQuarter, 0, 1},                   // before the start: the first beat
        {0, 0, 1},                           //
        {3 * kQuarter - 1, 0, 3},            //
        {3 * kQuarter, 0, 4},                // the fourth beat the measure plays
        {4 * kQuarter, 1, 1},                // the next downbeat
        {7 * kQuarter + kQuarter / 2, 1, 4}, //
        {8 * kQuarter, 2, 1},                // 6/8: eighths are its beats
        {8 * kQuarter + kQuarter / 2, 2, 2}, //
        {11 * kQuarter - 1, 2, 6},           //
        {20 * kQuarter, 2, 6},               // past the last measure: its last beat
    };
    for (const auto& c : cases) {
        const PlayedBeats::Place place = PlayedBeats::PlaceOf(measures, c.ticks, kQuarter);
        EXPECT_EQ(place.index, c.index) << c.ticks;
        EXPECT_EQ(place.beat, c.beat) << c.ticks;
    }
}
