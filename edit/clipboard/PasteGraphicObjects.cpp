/*
 * Copies free graphic objects from the clipboard into a target document and takes the originals
 * through a cut. A cut first detaches them, recording in ClipboardLists the measure staff of each,
 * and the paste then reads that record wherever the live link is gone. Groups are handled by
 * recursion, and they keep their member links while detached, so the paste can still walk them.
 * The originals must outlive the paste, since the copies are made from them; destroying them is
 * the last step.
 */
#include "edit/clipboard/PasteGraphicObjects.h"

#include "display/CrdElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteContext.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/CompositeObj.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <vector>

namespace {

using GraphicElement = CrdElement<StaffMeasureSymbolCrd>;

GraphicObj* GraphicOf(ListElem* element) {
    return dynamic_cast<GraphicObj*>(static_cast<GraphicElement*>(element)->GetCrd()->staffMeasureSymbol);
}

// Gathers the objects into a vector first, so that callers can unlink or delete them without a
// selection iterator standing open on the list.
std::vector<GraphicObj*> CopiedGraphics() {
    std::vector<GraphicObj*> objects;
    for (ListElem* element : SelectionIterator(ClipboardLists::Instance().graphicObjects))
        if (GraphicObj* object = GraphicOf(element)) objects.push_back(object);
    return objects;
}

std::vector<GraphicObj*> MembersOf(CompositeObj* group) {
    std::vector<GraphicObj*> members;
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
        members.push_back(member);
    return members;
}

// The measure staff an object hangs on, or hung on before the cut took it off.
MeasureStaff* GraphicHome(GraphicObj* object) {
    // The live link comes first; the recorded home serves only an object that hangs nowhere. Both
    // can be missing, so callers must test for null.
    if (MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(object))
        return measureStaff;
    return ClipboardLists::Instance().HomeMeasureStaff(object);
}

MeasureStaffCrd GraphicSourceCrd(PasteContext& context, MeasureStaff* measureStaff) {
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    // A measure staff without a measure or system still gives a coordinate, with those parts and
    // the page null.
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return MeasureStaffCrd(context.source.document, DocMeasureStaffRel::GetDocStaff(measureStaff),
                           system ? PageSystemRel::GetPage(system) : nullptr, system, measure,
                           measureStaff->GetStaff(), measureStaff);
}

void FileGraphicIfShown(PasteContext& context, Page* page, DrawPatch* object) {
    if (context.sheet && context.window && page && page == context.window->GetPage())
        context.sheet->Insert(page, object, false);
}

// Painted out and its handles gone while it still hangs in its measure staff
// (drawing reads it), a group with every member.
void EraseGraphic(WindowSheet* sheet, GraphicObj* object) {
    if (auto* group = dynamic_cast<CompositeObj*>(object))
        for (GraphicObj* member : MembersOf(group))
            EraseGraphic(sheet, member);
    // The sheet removal depends on the measure staff link, so this must run before UnlinkGraphic;
    // the control points go in either case.
    if (sheet && MeasureStaffMeasStaffSymRel::GetMeasureStaff(object)) sheet->Remove(object, true, true);
    WindowZuna::RemoveCurrentControlPointsBoundTo(object);
}

// Off its measure staff, which the clipboard keeps for the paste.
void UnlinkGraphic(GraphicObj* object) {
    if (auto* group = dynamic_cast<CompositeObj*>(object))
        for (GraphicObj* member : MembersOf(group))
            UnlinkGraphic(member);
    if (MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(object)) {
        // An object already off its staff skips this branch, so a home recorded earlier is not
        // overwritten with null.
        ClipboardLists::Instance().SetHomeMeasureStaff(object, home);
        MeasureStaffMeasStaffSymRel::Unlink(object);
    }
}

// The copy of one object in the target, mapped from its own measure staff;
// null when it finds no place. A group's copy holds its members' copies.
GraphicObj* PasteGraphic(PasteContext& context, const MeasureStaffCrd& target, GraphicObj* object) {
    MeasureStaff* home = GraphicHome(object);
    MeasureStaffCrd mapped = target;
    // A group that finds no place itself ends here, and its members are not tried.
    if (!home || !MapPasteTarget(context, GraphicSourceCrd(context, home), target, mapped)) return nullptr;
    GraphicObj* copy = nullptr;
    if (auto* group = dynamic_cast<CompositeObj*>(object)) {
        auto* newGroup = new CompositeObj();
        newGroup->SetThickness(group->GetThickness());
        newGroup->SetLineType(group->GetLineType());
        MeasureStaffMeasStaffSymRel::InsertOrdered(mapped.measureStaff, newGroup);
        // Members are mapped against the paste's target, not the group's mapped place, because
        // each is measured from its own home. One that finds no place is left out: of three
        // members with one refused, the new group holds two.
        for (GraphicObj* member : MembersOf(group))
            if (GraphicObj* memberCopy = PasteGraphic(context, target, member))
                newGroup->AddMember(memberCopy);
        // A nested group left empty returns null too, so emptiness climbs outwards. The group was
        // linked before its members were tried, hence the unlink before the delete.
        if (newGroup->IsEmpty()) {
            MeasureStaffMeasStaffSymRel::Unlink(newGroup);
            delete newGroup;
            return nullptr;
        }
        copy = newGroup;
    } else {
        copy = object->CloneIn(context.port, context.target);
        if (!copy) return nullptr;
        MeasureStaffMeasStaffSymRel::InsertOrdered(mapped.measureStaff, copy);
    }
    // Members were already filed by their own recursive calls, each under its own mapped page,
    // which may differ from the group's.
    FileGraphicIfShown(context, mapped.page, copy);
    return copy;
}

} // namespace

void DetachCutGraphicObjects(WindowSheet* sheet) {
    // Each object is erased before it is unlinked, as drawing and sheet removal need its measure
    // staff.
    for (GraphicObj* object : CopiedGraphics()) {
        EraseGraphic(sheet, object);
        UnlinkGraphic(object);
    }
}

// A null result is passed over here; a staff falling below the last one is reported through the
// context's staffPastLast.
void PasteGraphicObjects(PasteContext& context, const MeasureStaffCrd& target) {
    for (GraphicObj* object : CopiedGraphics())
        PasteGraphic(context, target, object);
}

void DeleteCutGraphicObjects(WindowSheet* sheet, Document* document) {
    for (GraphicObj* object : CopiedGraphics())
        DeleteGraphicObject(sheet, document, object);
}
