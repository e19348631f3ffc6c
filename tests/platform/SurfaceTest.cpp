/*
 * Checks the off-screen surface: nested use of its painter, the change reports sent to a listener,
 * and which pixels survive scrolling and resizing.
 */
#include "platform/ui/Surface.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(SurfaceTest, AcquireNestsAndTheLastReleaseReportsTheDirtyPart) {
    Surface surface(QSize(40, 30));
    std::vector<QRegion> changes;
    surface.SetChangeListener([&changes](const QRegion& region) { changes.push_back(region); });

    QPainter* outer = surface.Acquire();
    QPainter* inner = surface.Acquire();
    EXPECT_EQ(outer, inner);
    inner->fillRect(QRect(2, 3, 4, 5), Qt::red);
    surface.MarkDirty(QRect(2, 3, 4, 5));
    surface.Release();
    // The inner release reports nothing, because the outer user may still be drawing; the listener
    // is called once, when the last one lets go.
    EXPECT_TRUE(changes.empty());
    surface.Release();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], QRegion(2, 3, 4, 5));
    EXPECT_EQ(surface.Image().pixelColor(3, 4), QColor(Qt::red));
    EXPECT_FALSE(surface.IsAcquired());

    surface.Acquire();
    surface.Release(); // nothing marked: the whole surface counts as changed
    EXPECT_EQ(changes.back(), QRegion(0, 0, 40, 30));
}

TEST(SurfaceTest, ScrollMovesPixelsAndReturnsTheUncoveredStrip) {
    Surface surface(QSize(20, 10));
    surface.Acquire()->fillRect(QRect(0, 0, 1, 10), Qt::blue);
    surface.Release();
    // A positive x moves the picture right: the blue column goes from 0 to 5, and columns 0 to 4
    // are returned for redrawing.
    const QRegion uncovered = surface.Scroll(5, 0);
    EXPECT_EQ(uncovered, QRegion(0, 0, 5, 10));
    EXPECT_EQ(surface.Image().pixelColor(5, 3), QColor(Qt::blue));
}

TEST(SurfaceTest, ResizeKeepsPixelsAndReportsTheExposedPart) {
    Surface surface(QSize(10, 10));
    surface.Acquire()->fillRect(QRect(0, 0, 10, 10), Qt::green);
    surface.Release();
    // Growing from 10 to 15 columns exposes only the 5 new ones, which start out white.
    const QRegion exposed = surface.Resize(QSize(15, 10));
    EXPECT_EQ(exposed, QRegion(10, 0, 5, 10));
    EXPECT_EQ(surface.Image().pixelColor(9, 9), QColor(Qt::green));
    EXPECT_EQ(surface.Image().pixelColor(12, 5), QColor(Qt::white));
}
