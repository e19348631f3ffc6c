/*
 * Forwards group membership to the aggregation base; a member is unlinked by itself, so callers
 * need not know its group.
 */
#include "model/structure/relations/CompositeObjGraphicObjRel.h"

void CompositeObjGraphicObjRel::Link(CompositeObj* group, GraphicObj* member) {
    AggregationRel::Link(group, member);
}
void CompositeObjGraphicObjRel::Unlink(GraphicObj* member) {
    AggregationRel::Unlink(member);
}
CompositeObj* CompositeObjGraphicObjRel::GetGroup(GraphicObj* member) {
    return Parent(member);
}
