#include "HandleWindow.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"

#include <vector>

namespace {

class PointHandlesTest : public HandleWindow {
protected:
    // The bar-line handles of system s as the showing command makes them:
    // the left edge of every measure, then the right edge of the last.
    std::vector<MeasureCP*> ShowBarLines(int s) {
        std::vector<MeasureCP*> handles;
        const auto& measures = score->MeasuresOf(s);
        for (size_t m = 0; m <= measures.size(); ++m) {
            const bool right = m == measures.size();
            const MeasureStaffCrd crd = MeasureStaffAt(s, int(right ? m - 1 : m), 0);
            const Point at = MeasureCP::PlaceFor(crd, right);
            handles.push_back(TrackedCreate<MeasureCP>("PointHandlesTest", __LINE__, at.h, at.v, crd, right));
            window->AddControlPoint(handles.back());
        }
        return handles;
    }
    StemCP* ShowStem(ChordSymbol* chordSymbol, int m = 0) {
        const StemCrd crd = StemAt(0, m, chordSymbol);
        const Point at = StemCP::PlaceFor(port(), crd);
        auto* handle = TrackedCreate<StemCP>("PointHandlesTest", __LINE__, at.h, at.v, crd);
        window->AddControlPoint(handle);
        return handle;
    }
    int RingSize() {
        int count = 0;
        WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(),
                                              [&count](ControlPoint*) { ++count; });
        return count;
    }
};

TEST_F(PointHandlesTest, BarLineHandlesStandCentredOnEveryBarLineAboveTheFirstStaff) {
    const std::vector<MeasureCP*> handles = ShowBarLines(0);
    ASSERT_EQ(handles.size(), 3u);
    const int32_t systemLeft = system(0)->GetLeft();
    const int32_t edges[] = {measure(0, 0)->_left, measure(0, 1)->_left, measure(0, 1)->_right};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handles[i]->GetX(), edges[i] - systemLeft - 50);
        EXPECT_EQ(handles[i]->GetY(), ScoreBuilder::kViolinTop - 100);
        EXPECT_EQ(handles[i]->IsRightEnd(), i == 2);
        EXPECT_EQ(handles[i]->GetStaff(), score->StaffAt(0, 0));
        EXPECT_EQ(handles[i]->GetSide(), ScoreBuilder::kLineSpace);
        EXPECT_TRUE(sheet()->Contains(handles[i]));
    }
    EXPECT_EQ(RingSize(), 3);
}

TEST_F(PointHandlesTest, StaffHandlesStandLeftOfAndAboveTheirStaff) {
    for (int docStaff = 0; docStaff < ScoreBuilder::kStaffCount; ++docStaff) {
        SCOPED_TRACE(docStaff);
        const StaffCrd crd = StaffAt(0, docStaff);
        const Point at = StaffCP::PlaceFor(crd);
        Staff* staff = score->StaffAt(0, docStaff);
        EXPECT_EQ(at.h, staff->GetLeft() - system(0)->GetLeft() - 100);
        EXPECT_EQ(at.v, staff->GetTop() - 100);
        StaffCP handle(at.h, at.v, crd);
        EXPECT_EQ(handle.GetStaff(), staff);
        EXPECT_EQ(handle.GetSystemCrd()->GetSystem(), system(0));
    }
}

TEST_F(PointHandlesTest, AStemHandleStandsCentredOnTheStemBeyondItsFreeEnd) {
    ChordSpec upSpec, downSpec;
    upSpec.x = 300;
    downSpec.x = 700;
    downSpec.steps = {9};
    downSpec.direction = 0;
    ChordSymbol* up = score->Chord(port(), measure(0, 0), upSpec);
    ChordSymbol* down = score->Chord(port(), measure(0, 0), downSpec);
    const int32_t ls = ScoreBuilder::kLineSpace;
    const Rect upBounds = StemOf(up)->GetBounds(port(), StemAt(0, 0, up));
    const Rect downBounds = StemOf(down)->GetBounds(port(), StemAt(0, 0, down));
    StemCP* upHandle = ShowStem(up);
    StemCP* downHandle = ShowStem(down);
    EXPECT_EQ(upHandle->GetX(), upBounds.left + ls / 2);
    EXPECT_EQ(upHandle->GetY(), upBounds.top - ls);
    EXPECT_EQ(downHandle->GetX(), downBounds.left - ls / 2);
    EXPECT_EQ(downHandle->GetY(), downBounds.bottom);
    EXPECT_EQ(upHandle->GetStaff(), score->StaffAt(0, 0));
    EXPECT_EQ(upHandle->GetStemCrd()->GetStem(), StemOf(up));
}

TEST_F(PointHandlesTest, ShownHandlesAreDrawnAndHitThroughTheSheet) {
    const std::vector<MeasureCP*> handles = ShowBarLines(0);
    window->Update();
    for (MeasureCP* handle : handles) {
        EXPECT_TRUE(Ink(Corner(handle)));
        const Rect b = handle->GetBounds(port());
        EXPECT_EQ(sheet()->HitTest((b.left + b.right) / 2, b.top + 1, nullptr), handle);
    }
    // Not on the second page, which the window does not show.
    const MeasureStaffCrd elsewhere = MeasureStaffAt(1, 0, 0);
    auto* other = TrackedCreate<MeasureCP>("PointHandlesTest", __LINE__, 0, -100, elsewhere, 0);
    window->AddControlPoint(other);
    EXPECT_FALSE(sheet()->Contains(other));
}

TEST_F(PointHandlesTest, SelectingFillsTheSquareAndDeselectingEmptiesItAgain) {
    MeasureCP* handle = ShowBarLines(0).back();
    window->Update();
    EXPECT_TRUE(Ink(Corner(handle)));
    EXPECT_FALSE(Ink(Middle(handle)));

    handle->SetSelected(true, window.get());
    EXPECT_TRUE(handle->IsSelected());
    EXPECT_TRUE(Ink(Middle(handle)));
    window->Update();
    EXPECT_TRUE(Ink(Middle(handle)));

    // Deselected: the filled square is painted out at once, the outline drawn again.
    handle->SetSelected(false, window.get());
    EXPECT_FALSE(Ink(Middle(handle)));
    EXPECT_TRUE(Ink(Corner(handle)));
    window->Update();
    EXPECT_FALSE(Ink(Middle(handle)));
    EXPECT_TRUE(Ink(Corner(handle)));
    EXPECT_TRUE(sheet()->Contains(handle));
}

TEST_F(PointHandlesTest, SelectingASelectedHandleRedrawsNothing) {
    MeasureCP* handle = ShowBarLines(0).front();
    handle->SetSelected(true, window.get());
    window->Update();
    handle->SetSelected(true, window.get());
    for (int i = 0; i < sheet()->CellCount(); ++i)
        EXPECT_EQ(sheet()->Cell(i).dirty, 0) << i;
}

TEST_F(PointHandlesTest, DeselectingAllEmptiesEverySelectedSquare) {
    const std::vector<MeasureCP*> handles = ShowBarLines(0);
    ASSERT_GE(handles.size(), 3u);
    handles[1]->SetSelected(true, window.get());
    handles[2]->SetSelected(true, window.get());
    window->DeselectAllControlPoints();
    window->Update();
    for (MeasureCP* handle : handles)
        EXPECT_FALSE(handle->IsSelected());
    // The first bar line's handle lies on the bracket's top tip; the others on white paper.
    for (std::size_t i = 1; i < handles.size(); ++i)
        EXPECT_FALSE(Ink(Middle(handles[i]))) << i;
}

TEST_F(PointHandlesTest, ARemovedHandleLeavesTheSheetTheRingAndThePage) {
    const std::vector<MeasureCP*> handles = ShowBarLines(0);
    MeasureCP* last = handles.back();
    last->SetSelected(true, window.get());
    window->Update();
    const gdi::IntPoint corner = Corner(last), middle = Middle(last);
    window->RemoveControlPoint(last);
    EXPECT_FALSE(Ink(middle)); // painted out at once
    window->Update();
    EXPECT_FALSE(Ink(corner));
    EXPECT_FALSE(Ink(middle));
    EXPECT_EQ(RingSize(), 2);
    for (int i = 0; i < sheet()->CellCount(); ++i)
        for (const SheetEntry& entry : sheet()->Cell(i).entries)
            EXPECT_NE(entry.object, static_cast<DrawPatch*>(last));

    window->RemoveAllControlPoints();
    EXPECT_EQ(RingSize(), 0);
    EXPECT_FALSE(sheet()->Contains(handles[0]));
}

TEST_F(PointHandlesTest, HandlesBoundToAnObjectAreRemovedBeforeItGoes) {
    ChordSymbol* chord = score->Chord(port(), measure(0, 0), ChordSpec{});
    const std::vector<MeasureCP*> bars = ShowBarLines(0);
    StemCP* stem = ShowStem(chord);
    auto* staff = TrackedCreate<StaffCP>("PointHandlesTest", __LINE__, 0, 0, StaffAt(0, 1));
    window->AddControlPoint(staff);

    EXPECT_EQ(window->FindControlPointBoundTo(StemOf(chord)), stem);
    EXPECT_EQ(window->RemoveControlPointsBoundTo(StemOf(chord)), 1);
    EXPECT_EQ(window->FindControlPointBoundTo(StemOf(chord)), nullptr);
    // The first measure: its bar-line handle (the stem's went already).
    EXPECT_EQ(window->RemoveControlPointsBoundTo(measure(0, 0)), 1);
    WindowZuna::RemoveCurrentControlPointsBoundTo(score->StaffAt(0, 1));
    EXPECT_EQ(RingSize(), 2);
    EXPECT_FALSE(sheet()->Contains(staff) || sheet()->Contains(bars[0]));
    // Every handle stands on the system.
    EXPECT_EQ(window->RemoveControlPointsBoundTo(system(0)), 2);
    EXPECT_EQ(window->RemoveControlPointsBoundTo(nullptr), 0);
}

TEST_F(PointHandlesTest, TheDrawnSquareStaysInsideItsBoundsAtEveryZoom) {
    MeasureCP* handle = ShowBarLines(0).back();
    handle->SetSelected(true, nullptr);
    for (int16_t zoom : {20, 33, 50, 100, 150, 200, 400}) {
        SCOPED_TRACE(zoom);
        port()->_zoomRatio = zoom;
        surface.Clear();
        port()->ClearDeviceOffset();
        handle->Draw(port(), nullptr, false);
        Rect bounds = handle->GetBounds(port());
        port()->ScaleRect(bounds);
        const gdi::IntRect ink = surface.InkBounds();
        EXPECT_GE(ink.left, bounds.left);
        EXPECT_GE(ink.top, bounds.top);
        EXPECT_LE(ink.right, bounds.right);
        EXPECT_LE(ink.bottom, bounds.bottom);
        EXPECT_GE(ink.right - ink.left, 4); // the same few pixels at every zoom
        EXPECT_LE(ink.right - ink.left, 6);
        // About the bar line, above the staff, at every zoom.
        gdi::IntPoint centre =
            Pixel(handle->OriginX() + handle->GetX() + 50, handle->OriginY() + handle->GetY() + 50);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, centre.x, 1.5);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, centre.y, 1.5);
    }
}

} // namespace
