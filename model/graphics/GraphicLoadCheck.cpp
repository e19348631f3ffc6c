/*
 * Walks the symbols in every staff of a measure and answers false at the first graphic object
 * whose stored values or group links drawing could not use; symbols of other kinds pass
 * unexamined.
 */
#include "model/graphics/GraphicLoadCheck.h"

#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"

namespace {
bool GraphicObjectLoadable(GraphicObj* object) {
    if (!GraphicObj::IsValidLineType(object->GetLineType())) return false;
    // The glyph is required of every line, also of the special kinds that draw none.
    if (auto* line = dynamic_cast<Linea*>(object); line && !line->GetGlyph()) return false;
    // The structural check has already refused a group nested in itself.
    // Drawing a group sets the context of every member from its measure staff.
    if (auto* group = dynamic_cast<CompositeObj*>(object))
        for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
            if (!MeasureStaffMeasStaffSymRel::GetMeasureStaff(member)) return false;
    // Counts the groups above the object, not the object itself: 64 enclosing groups pass, the
    // 65th refuses and ends the climb.
    int depth = 0;
    for (CompositeObj* group = object->GetGroup(); group; group = group->GetGroup())
        if (++depth > kMostGroupDepth) return false;
    return true;
}
} // namespace

bool GraphicObjectsLoadable(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
            if (auto* object = dynamic_cast<GraphicObj*>(symbol); object && !GraphicObjectLoadable(object))
                return false;
    return true;
}
