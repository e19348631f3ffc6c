/*
 * Checks that a scrolling view shows what is drawn on its surface and redraws only what a scroll
 * uncovers. The recording view keeps the rectangles it was asked to draw.
 */
#include "FrameworkFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

using ScrollViewTest = FrameworkFixture;

namespace {
RecordingView* OpenView(DocumentTemplate* documentTemplate, MainFrame* frame) {
    documentTemplate->OpenDocumentFile(QString());
    // The cast is unchecked and lets null through, so each test first checks the pointer.
    return static_cast<RecordingView*>(frame->ActiveView());
}
} // namespace

TEST_F(ScrollViewTest, DrawingOnTheSurfaceReachesTheWidget) {
    RecordingView* view = OpenView(documentTemplate, frame);
    ASSERT_NE(view, nullptr);
    view->UpdateNow(); // the first paint draws the whole client area
    ASSERT_FALSE(view->drawn.empty());
    EXPECT_EQ(view->drawn.front(), view->ClientRect());

    QPainter* painter = view->GetDrawContext();
    painter->fillRect(QRect(10, 10, 20, 20), Qt::red);
    // The painter does not report what it touched, so the changed part is marked before the
    // release.
    view->GetSurface().MarkDirty(QRect(10, 10, 20, 20));
    view->ReleaseDrawContext();

    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::yellow));
}

TEST_F(ScrollViewTest, ScrollingMovesTheSurfaceAndRedrawsTheUncoveredStrip) {
    RecordingView* view = OpenView(documentTemplate, frame);
    ASSERT_NE(view, nullptr);
    view->UpdateNow();
    view->SetScrollInfo(Qt::Vertical, {0, 10, 1, 0});
    // One scroll position is worth 7 pixels here.
    view->SetScrollStep(Qt::Vertical, 7);
    view->drawn.clear();

    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view->GetScrollInfo(Qt::Vertical).position, 1);
    view->UpdateNow();
    ASSERT_EQ(view->drawn.size(), 1u);
    const QRect client = view->ClientRect();
    // Moving down by one position shifts the picture up 7 pixels, so only the bottom 7 rows need
    // drawing.
    EXPECT_EQ(view->drawn[0], QRect(0, client.height() - 7, client.width(), 7));

    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(view->GetScrollInfo(Qt::Vertical).position, 0);
}
