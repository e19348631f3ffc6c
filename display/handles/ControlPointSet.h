#pragma once

#include "display/handles/ControlPoint.h"
#include "store/SingleAggregation.h"
#include "store/TrackedAllocation.h"

#include <vector>

// The common part of a handle set: the handles of the several points of one
// symbol (a slur, a tuplet), grouped under one owner that is itself a
// ControlPoint, so that it stands in the window's ring beside the single
// handles. The points (of class PointT, members of relation n: a transient
// single aggregation whose header keeps the last point) are filed in the
// window sheet one by one; the set answers for the group: it selects and
// deselects every point, is selected when one point is, forwards drawing,
// erasing and pointing to them, and destroys them with itself. The set's own
// square (offset 0, side 100) is never filed by the set; should anything file
// it, EraseHandles takes it out again, so that the sheet never keeps a
// destroyed set.
template <class Set, class PointT, int n>
class ControlPointSet : public ControlPoint, public Top2T<Set, n, 1> {
public:
    using Owner = Top2T<Set, n, 1>;
    using Member = Bot2T<PointT, n, 1>;

    ControlPointSet() = default;
    // Unlinks every point and destroys it.
    ~ControlPointSet() override {
        for (PointT* point : Points()) {
            RemovePoint(point);
            TrackedDelete(point);
        }
    }

    // Links a point as the new last member; a point of a set already stops
    // the program ("s && b && !(b -> source)").
    void AddPoint(PointT* point) {
        SingleAggregation<1>::AddLast(Owner::PartOf(Self()), Member::PartOf(point));
    }
    // Unlinks a point from this set.
    void RemovePoint(PointT* point) { SingleAggregation<1>::Remove(Member::PartOf(point)); }
    // The set that owns the point, null when it belongs to none.
    static Set* SetOf(PointT* point) {
        Bot2<1>* part = Member::PartOf(point);
        return part && part->IsLinked() ? Owner::ObjectOf(SingleAggregation<1>::Par(part)) : nullptr;
    }
    // The points from the first linked to the last.
    std::vector<PointT*> Points() {
        std::vector<PointT*> points;
        Bot2<1>* first = Owner::First();
        for (Bot2<1>* part = first; part; part = part->Next() == first ? nullptr : part->Next())
            points.push_back(Member::ObjectOf(part));
        return points;
    }
    PointT* FirstPoint() { return Owner::IsEmpty() ? nullptr : Member::ObjectOf(Owner::First()); }

    // Every point takes the flag (each redraws itself); the set's own flag is not used.
    void SetSelected(bool flag, WindowZuna* window) override {
        for (PointT* point : Points())
            point->SetSelected(flag, window);
    }
    // True as soon as one point is selected.
    bool IsSelected() const override {
        for (PointT* point : const_cast<ControlPointSet*>(this)->Points())
            if (point->IsSelected()) return true;
        return false;
    }
    void DrawHandle(GraphicPort* port, int32_t originX, int32_t originY) override {
        for (PointT* point : Points())
            point->DrawHandle(port, originX, originY);
    }
    void EraseHandle(GraphicPort* port, int32_t originX, int32_t originY) override {
        for (PointT* point : Points())
            point->EraseHandle(port, originX, originY);
    }
    // The last point in ring order whose square holds the point, null when none does.
    ControlPoint* HitTestPoint(GraphicPort* port, Point where) override {
        ControlPoint* hit = nullptr;
        for (PointT* point : Points())
            if (ControlPoint* answer = point->HitTestPoint(port, where)) hit = answer;
        return hit;
    }
    // Files every point that stands on the page of the set (and of the sheet).
    void InsertHandles(GraphicPort* port, WindowSheet* sheet, bool draw = false) override {
        Page* page = GetPage();
        for (PointT* point : Points())
            if (!page || point->GetPage() == page) point->ControlPoint::InsertHandles(port, sheet, draw);
    }
    // Takes every filed point out of the sheet, painted out and its cells
    // marked for repainting, and the set itself when it is filed.
    void EraseHandles(GraphicPort* port, WindowSheet* sheet) override {
        for (PointT* point : Points())
            point->ControlPoint::EraseHandles(port, sheet);
        ControlPoint::EraseHandles(port, sheet);
    }
    // Bound to what any of its points reads, and to what places the set.
    bool IsBoundTo(const void* object) const override {
        for (PointT* point : const_cast<ControlPointSet*>(this)->Points())
            if (point->IsBoundTo(object)) return true;
        return IsPlacedFrom(object);
    }

private:
    Set* Self() { return static_cast<Set*>(this); }
};
