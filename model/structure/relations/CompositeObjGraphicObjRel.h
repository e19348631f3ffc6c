#pragma once

#include "model/graphics/CompositeObj.h"
#include "model/graphics/GraphicObj.h"
#include "model/structure/relations/AggregationRel.h"

// The members of a group of graphic objects (relation 53), in the order they
// were added. A single aggregation of kind 3; every link write passes the undo
// barrier. A member keeps its place in its measure staff besides.
class CompositeObjGraphicObjRel : private SingleAggregationRel<CompositeObj, Top2T<CompositeObj, 53, 3>,
                                                               GraphicObj, Bot2T<GraphicObj, 53, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(CompositeObj* group, GraphicObj* member);
    static void Unlink(GraphicObj* member);
    // The group of the member, null when it stands alone.
    static CompositeObj* GetGroup(GraphicObj* member);
};
