#pragma once

#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/AggregationRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/staves/DocStaff.h"

// The measure staves of a document staff in score order (relation 16), which
// the callers keep. A double aggregation of kind 3; every link write passes
// the undo barrier. A measure staff belongs at once to its document staff
// here and to its measure (MeasureMeasureStaffRel); Link and Unlink change
// both, InsertAfter only this one. Asking a parent of a null measure staff
// fails with "mis_staff". Creating a measure staff (NewMeasureStaff) comes with
// the measure staff's own construction.
class DocMeasureStaffRel
    : private DoubleAggregationRel<DocStaff, RoleAt<DocStaff, Top<3>, offsetof(DocStaff, _measureStaves)>,
                                   MeasureStaff, BotT<MeasureStaff, 16, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    // A new measure staff drawn on `staff`, last in the document staff's and then
    // in the measure's measure staves ("_d && _m" for a missing parent).
    static MeasureStaff* NewMeasureStaff(DocStaff* docStaff, Measure* measure, Staff* staff);

    // Appends the measure staff last to the document staff's and then to the measure's measure staves.
    static void Link(DocStaff* docStaff, Measure* measure, MeasureStaff* measureStaff);
    // The document staff's list only; `after` null: the measure staff becomes the first.
    static void InsertAfter(DocStaff* docStaff, MeasureStaff* measureStaff, MeasureStaff* after);
    // The measure's list only.
    static void LinkToMeasure(Measure* measure, MeasureStaff* measureStaff);
    // Takes the measure staff out of both lists, the document staff's first.
    static void Unlink(MeasureStaff* measureStaff);
    // The measure's list only.
    static void UnlinkFromMeasure(MeasureStaff* measureStaff);
    // The two parents, null when the measure staff is out of that list.
    static Measure* GetMeasure(MeasureStaff* measureStaff);
    static DocStaff* GetDocStaff(MeasureStaff* measureStaff);

    // The first measure staff of the measure that belongs to the document
    // staff. Fails with "_m && doc_staff" for a null argument and with "0"
    // when the measure has none of that document staff.
    static MeasureStaff* FindMeasureStaff(Measure* measure, DocStaff* docStaff);
    // The same staff in the next or the previous measure of the score; null at either end.
    static MeasureStaff* NextMeasureStaff(MeasureStaff* measureStaff);
    static MeasureStaff* PreviousMeasureStaff(MeasureStaff* measureStaff);
};
