// Palettes the user has not placed open beside the music: in columns along
// the right edge of the screen, never over the page, or not moved at all
// when there is no room for them there.
#include "app/PalettePlacement.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PalettePlacementTest, ColumnsStandAlongTheRightEdgeRightOfTheMusic) {
    const QRect screen(0, 0, 1600, 1000);
    const std::vector<QSize> sizes = {{70, 400}, {70, 300}, {70, 400}, {90, 200}};
    const std::vector<QPoint> places = PalettePlacement::BesideTheMusic(screen, 100, 700, sizes);
    ASSERT_EQ(places.size(), sizes.size());
    const int gap = PalettePlacement::kGap;
    // Two stacked in the first column, at the right edge; the third starts the next column.
    EXPECT_EQ(places[0], QPoint(1600 - gap - 70, 100));
    EXPECT_EQ(places[1], QPoint(1600 - gap - 70, 100 + 400 + gap));
    EXPECT_EQ(places[2], QPoint(1600 - gap - 70 - gap - 70, 100));
    EXPECT_EQ(places[3], QPoint(1600 - 2 * gap - 70 - 90, 100 + 400 + gap));
    for (size_t i = 0; i < places.size(); ++i) {
        const QRect palette(places[i], sizes[i]);
        EXPECT_TRUE(screen.contains(palette)) << i;
        EXPECT_GT(palette.left(), 700) << "over the music: " << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(palette.intersects(QRect(places[j], sizes[j]))) << i << " over " << j;
    }
}

TEST(PalettePlacementTest, WithoutRoomBesideTheMusicNothingMoves) {
    const struct {
        QRect screen;
        int musicRight;
        std::vector<QSize> sizes;
    } cases[] = {
        {{0, 0, 800, 600}, 700, {{70, 400}, {70, 300}}}, // the second column would cover the page
        {{0, 0, 1600, 300}, 700, {{70, 400}}},           // taller than the screen below the menus
        {{0, 0, 1600, 1000}, 1550, {{70, 100}}},         // the page reaches the edge
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PalettePlacement::BesideTheMusic(c.screen, 100, c.musicRight, c.sizes).empty());
}
