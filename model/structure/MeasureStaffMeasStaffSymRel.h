#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "model/structure/AggregationRel.h"
#include "model/structure/MeasureStaff.h"

// The staff-measure symbols of a measure staff (relation 17): clefs, signatures, texts, anchors. A single
// aggregation of kind 3; every link write passes the undo barrier.
class MeasureStaffMeasStaffSymRel
    : private SingleAggregationRel<MeasureStaff,
                                   RoleAt<MeasureStaff, Top2<3>, offsetof(MeasureStaff, _staffSymbols)>,
                                   StaffMeasureSymbol, Bot2T<StaffMeasureSymbol, 17, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol);
    static void Unlink(StaffMeasureSymbol* symbol);
    // The measureStaff of the symbol, null when it is unlinked.
    static MeasureStaff* GetMeasureStaff(StaffMeasureSymbol* symbol);
};
