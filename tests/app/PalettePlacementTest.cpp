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

// The graphics palette, wider than the switch palette it opens under, stands
// in the switch palette's column on a large screen and stays inside it.
TEST(PalettePlacementTest, AWiderPaletteUnderANarrowOneStaysInsideTheLargeScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const std::vector<QSize> sizes = {{90, 250}, {190, 95}, {70, 300}};
    const std::vector<QPoint> places = PalettePlacement::BesideTheMusic(screen, 100, 900, sizes);
    ASSERT_EQ(places.size(), sizes.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const QRect palette(places[i], sizes[i]);
        EXPECT_TRUE(screen.contains(palette)) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(palette.intersects(QRect(places[j], sizes[j]))) << i << " over " << j;
    }
    EXPECT_GT(places[1].y(), places[0].y() + sizes[0].height()) << "under the switch palette";
}

// Where the palettes keep their first places (no room beside the music), the
// graphics palette stands next to the switch palette, inside the screen and
// over no other palette.
TEST(PalettePlacementTest, NextToItsOwnerInsideASmallScreenAndOverNoOtherPalette) {
    const struct {
        QRect screen;
        QRect owner;
        std::vector<QRect> others;
    } cases[] = {
        {{0, 0, 800, 600}, {650, 100, 90, 250}, {{140, 100, 90, 300}}},  // near the right edge
        {{0, 0, 800, 600}, {564, 300, 90, 250}, {}},                     // no room below
        {{0, 0, 800, 600}, {564, 100, 90, 250}, {{500, 358, 300, 200}}}, // another palette below
        {{0, 0, 1280, 1024}, {564, 100, 90, 250}, {{511, 100, 60, 200}, {300, 474, 200, 60}}},
    };
    const QSize size(190, 95);
    for (const auto& c : cases) {
        const QRect placed(PalettePlacement::NextTo(c.screen, c.owner, size, c.others), size);
        EXPECT_TRUE(c.screen.contains(placed)) << placed.x() << "," << placed.y();
        EXPECT_FALSE(placed.intersects(c.owner)) << placed.x() << "," << placed.y();
        for (const QRect& other : c.others)
            EXPECT_FALSE(placed.intersects(other)) << placed.x() << "," << placed.y();
    }
}

// The playback palettes stack in the bottom right corner, moved left past
// palettes standing there, but never over the music.
TEST(PalettePlacementTest, ThePlaybackPalettesStackInTheBottomRightCorner) {
    const QRect screen(0, 0, 1600, 1000);
    const std::vector<QSize> sizes = {{308, 49}, {273, 40}};
    const int gap = PalettePlacement::kGap;
    const QPoint corner(1600 - gap - 308, 1000 - gap - 40 - gap - 49);
    const struct {
        int musicRight;
        std::vector<QRect> others;
        QPoint audio; // the counter right-aligned under it
    } cases[] = {
        {700, {}, corner},
        {700, {{1434, 368, 158, 700}}, QPoint(1434 - gap - 308, corner.y())},
        {1200, {{1434, 368, 158, 700}}, corner}, // no room left of it
    };
    for (const auto& c : cases) {
        const std::vector<QPoint> places =
            PalettePlacement::InTheBottomCorner(screen, c.musicRight, sizes, c.others);
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[0], c.audio);
        EXPECT_EQ(places[1], QPoint(c.audio.x() + 308 - 273, c.audio.y() + 49 + gap));
    }
}
