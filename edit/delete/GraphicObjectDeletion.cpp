#include "edit/delete/GraphicObjectDeletion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <vector>

namespace {
void DestroyAlone(WindowSheet* sheet, Document* document, GraphicObj* object) {
    WindowZuna::RemoveCurrentControlPointsBoundTo(object);
    if (sheet) sheet->Remove(object, true, true);
    if (auto* line = dynamic_cast<Linea*>(object)) line->ReleaseGlyph(document);
    if (object->GetGroup()) CompositeObj::RemoveMember(object);
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(object)) MeasureStaffMeasStaffSymRel::Unlink(object);
    delete object;
}
} // namespace

void DeleteCompositeObj(WindowSheet* sheet, Document* document, CompositeObj* group) {
    std::vector<GraphicObj*> members;
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
        members.push_back(member);
    WindowZuna::RemoveCurrentControlPointsBoundTo(group);
    if (sheet) sheet->Remove(group, true, true);
    for (GraphicObj* member : members)
        DeleteGraphicObject(sheet, document, member);
    DestroyAlone(nullptr, document, group);
}

void DeleteGraphicObject(WindowSheet* sheet, Document* document, GraphicObj* object) {
    if (auto* group = dynamic_cast<CompositeObj*>(object))
        DeleteCompositeObj(sheet, document, group);
    else
        DestroyAlone(sheet, document, object);
}
