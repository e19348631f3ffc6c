/*
 * Destroys free graphic objects, singly or as groups, and forwards the deletion of selected ones
 * to an installed function. DeleteGraphicObject and DeleteCompositeObj call each other, so nested
 * groups are emptied from the inside out. Both end in DestroyAlone, which detaches an object from
 * handles, sheet, group and measure staff before deleting it.
 */
#include "edit/delete/GraphicObjectDeletion.h"
#include "platform/HookSlots.h"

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
SelectedGraphicsDeletion gSelectedGraphicsDeletion = nullptr;
[[maybe_unused]] const bool kSlotInGraphicObjectDeletion =
    HookSlots::Register("selected graphics deletion", [] { return gSelectedGraphicsDeletion != nullptr; });

// Only an object that hangs in a measure staff can be drawn, so painted out:
// one that a cut took off is out of the sheet already.
void TakeOutOfSheetInGraphicObjectDeletion(WindowSheet* sheet, GraphicObj* object) {
    if (sheet && MeasureStaffMeasStaffSymRel::GetMeasureStaff(object)) sheet->Remove(object, true, true);
}

void DestroyAlone(WindowSheet* sheet, Document* document, GraphicObj* object) {
    WindowZuna::RemoveCurrentControlPointsBoundTo(object);
    // Must come before the unlinking below, because the object is removed from the sheet only
    // while it has a measure staff.
    TakeOutOfSheetInGraphicObjectDeletion(sheet, object);
    if (auto* line = dynamic_cast<Linea*>(object)) line->ReleaseGlyph(document);
    if (object->GetGroup()) CompositeObj::RemoveMember(object);
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(object)) MeasureStaffMeasStaffSymRel::Unlink(object);
    delete object;
}
} // namespace

void DeleteCompositeObj(WindowSheet* sheet, Document* document, CompositeObj* group) {
    // A copy is needed, as deleting a member takes it out of the group that is being walked.
    std::vector<GraphicObj*> members;
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
        members.push_back(member);
    WindowZuna::RemoveCurrentControlPointsBoundTo(group);
    TakeOutOfSheetInGraphicObjectDeletion(sheet, group);
    for (GraphicObj* member : members)
        DeleteGraphicObject(sheet, document, member);
    // The group was already taken out of the sheet above, so a null sheet keeps it from being
    // removed twice.
    DestroyAlone(nullptr, document, group);
}

void DeleteGraphicObject(WindowSheet* sheet, Document* document, GraphicObj* object) {
    if (auto* group = dynamic_cast<CompositeObj*>(object))
        DeleteCompositeObj(sheet, document, group);
    else
        DestroyAlone(sheet, document, object);
}

void InstallSelectedGraphicsDeletion(SelectedGraphicsDeletion deletion) {
    gSelectedGraphicsDeletion = deletion;
}

void DeleteSelectedGraphics(WindowZuna* window) {
    // Does nothing while no function is installed or when there is no window.
    if (gSelectedGraphicsDeletion && window) gSelectedGraphicsDeletion(window);
}
