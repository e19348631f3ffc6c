#pragma once

#include "model/notes/DrawPatch.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/AssertFailed.h"

#include <vector>

// The anchors of a spanning symbol through its relation class Rel (first to
// last, in score order). A symbol without anchors is a consistency failure
// ("mrk") when its first or last anchor is asked.
template <class Rel> struct SpannerAnchors {
    using Symbol = typename RelationWalk<Rel>::Parent;
    using Anchor = typename RelationWalk<Rel>::Child;

    static Anchor* First(Symbol* symbol, const char* file) {
        TypedCursor<RelationWalk<Rel>> cursor(symbol);
        Anchor* anchor = cursor.Next();
        if (!anchor) AssertFailed("mrk", file, __LINE__);
        return anchor;
    }
    static Anchor* Last(Symbol* symbol, const char* file) {
        TypedCursor<RelationWalk<Rel>> cursor(symbol);
        Anchor* anchor = cursor.Previous();
        if (!anchor) AssertFailed("mrk", file, __LINE__);
        return anchor;
    }
    static std::vector<Anchor*> All(Symbol* symbol) {
        std::vector<Anchor*> anchors;
        for (Anchor* anchor : Children<Rel>(symbol))
            anchors.push_back(anchor);
        return anchors;
    }
};

// The measure staves and measures of the end anchors of a spanning symbol
// whose anchors stand on a staff; an end anchor outside every measure staff is
// a consistency failure ("mrk1").
template <class Rel> struct StaffSpannerEnds : SpannerAnchors<Rel> {
    using Base = SpannerAnchors<Rel>;
    using typename Base::Symbol;

    static MeasureStaff* StartMeasureStaff(Symbol* symbol, const char* file) {
        return Cell(Base::First(symbol, file), file);
    }
    static MeasureStaff* EndMeasureStaff(Symbol* symbol, const char* file) {
        return Cell(Base::Last(symbol, file), file);
    }
    static Measure* StartMeasure(Symbol* symbol, const char* file) {
        return MeasureMeasureStaffRel::GetMeasure(StartMeasureStaff(symbol, file));
    }
    static Measure* EndMeasure(Symbol* symbol, const char* file) {
        return MeasureMeasureStaffRel::GetMeasure(EndMeasureStaff(symbol, file));
    }
    // The staff that draws the measure staff.
    static Staff* StaffOf(MeasureStaff* cell) { return cell->GetStaff(); }
    static void Anchors(Symbol* symbol, std::vector<DrawPatch*>& out) {
        for (auto* anchor : Base::All(symbol))
            out.push_back(anchor);
    }

private:
    static MeasureStaff* Cell(StaffMeasureSymbol* anchor, const char* file) {
        MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor);
        if (!cell) AssertFailed("mrk1", file, __LINE__);
        return cell;
    }
};
