/*
 * Finds the selected graphic objects and runs the group, ungroup, thickness and line style
 * commands on them. CollectSelected joins two sources, the marked region and the selected handles,
 * into one list without duplicates. The style commands pass a small function through
 * ApplyToSelection to ApplyDeep, which descends into groups and redraws around the change.
 * Grouping and ungrouping change the membership relation first and then bring the sheet up to
 * date.
 */
#include "tools/drag/graphics/GraphicCommands.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"
#include "tools/drag/graphics/GraphicCP.h"

#include <algorithm>
#include <functional>

namespace {

// Takes the object out of the sheet and files it again; the window must not be null, and without a
// sheet or page nothing happens.
void RedrawInGraphicCommands(WindowZuna* window, GraphicObj* object) {
    WindowSheet* sheet = window->GetSheet();
    if (!sheet || !window->GetPage()) return;
    sheet->Remove(object, true, true);
    sheet->Insert(window->GetPage(), object, false);
}

// The value goes to every member that takes it, through nested groups. Each
// object is erased before it changes: the sheet erases an object by drawing
// it in white, which must cover what it showed, not what it will show (a
// solid line made dashed would keep its old pixels in the new gaps).
void ApplyDeep(WindowZuna* window, GraphicObj* object, const std::function<void(GraphicObj*)>& apply) {
    WindowSheet* sheet = window->GetSheet();
    // Without a sheet or page the value is still applied, only the redraw is left out.
    const bool shown = sheet && window->GetPage();
    if (shown) sheet->Remove(object, true, true);
    // A group takes no value itself. It is erased before its members and inserted after them, so
    // each level is redrawn once its contents are up to date.
    if (auto* group = dynamic_cast<CompositeObj*>(object)) {
        for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
            ApplyDeep(window, member, apply);
    } else {
        apply(object);
    }
    if (shown) sheet->Insert(window->GetPage(), object, false);
}

void ApplyToSelection(WindowZuna* window, const std::function<void(GraphicObj*)>& apply) {
    if (!window) return;
    // The list holds outermost groups and lone objects, each once, so no member is reached by way
    // of two entries.
    for (GraphicObj* object : GraphicCommands::CollectSelected(window))
        ApplyDeep(window, object, apply);
}

} // namespace

namespace GraphicCommands {

// Returns an empty list for a null window or one without a page; the commands below rely on this
// instead of testing the window again.
std::vector<GraphicObj*> CollectSelected(WindowZuna* window, HandleTarget handles) {
    std::vector<GraphicObj*> found;
    if (!window || !window->GetPage()) return found;
    // For a line in group B, itself in group A, the outermost form adds A and the other form adds
    // the line. Two selected handles of one box reach this twice, and the search keeps the second
    // out.
    auto add = [&found](GraphicObj* object, bool outermost) {
        // A grouped object is handled through its outermost group.
        while (outermost && object->GetGroup())
            object = object->GetGroup();
        if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
    };
    GraphicPort* port = window->GetPort();
    WRegion* region = port ? port->GetSelection() : nullptr;
    if (region && !port->EmptyRegion(region)) {
        for (System* system : Children<PageSystemRel>(window->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
                        auto* object = dynamic_cast<GraphicObj*>(symbol);
                        // A grouped object is passed over here; its group is filed in a measure
                        // staff as a symbol too and is tested in its own right.
                        if (object && !object->GetGroup() &&
                            object->IntersectsRegion(port, window->GetPage(), region))
                            add(object, true);
                    }
    }
    // Handles are looked at even with no marked region, so a selected handle is enough to select
    // its object.
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        auto* typed = dynamic_cast<GraphicCP*>(handle);
        if (typed && typed->IsSelected()) add(typed->GetObject(), handles == HandleTarget::OutermostGroup);
    });
    return found;
}

void GroupSelection(WindowZuna* window) {
    const std::vector<GraphicObj*> objects = CollectSelected(window);
    if (objects.empty()) return;
    // Objects from the marked region come first, in page order, before those added through
    // handles, so front() is the earliest marked object if there is one. The staff is checked
    // before the group is made, so a failure changes nothing.
    MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(objects.front());
    if (!measureStaff) return;
    auto* group = new CompositeObj();
    // Existing groups come in whole, as members of the new one, which is how nesting arises.
    for (GraphicObj* object : objects)
        group->AddMember(object);
    MeasureStaffMeasStaffSymRel::InsertOrdered(measureStaff, group);
    if (window->GetSheet()) window->GetSheet()->Insert(window->GetPage(), group, false);
}

void UngroupSelection(WindowZuna* window) {
    for (GraphicObj* object : CollectSelected(window)) {
        auto* group = dynamic_cast<CompositeObj*>(object);
        if (!group) continue;
        // The members are copied out first, because RemoveMember changes the relation that the
        // loop walks.
        std::vector<GraphicObj*> members;
        for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group))
            members.push_back(member);
        // Members leave before the group is deleted, since deleting a group takes its members with
        // it.
        for (GraphicObj* member : members)
            CompositeObj::RemoveMember(member);
        // The group's handle goes before the group.
        DeleteGraphicObject(window->GetSheet(), window->GetDocument(), group);
        // The former members are filed again only now, as objects of their own.
        for (GraphicObj* member : members)
            RedrawInGraphicCommands(window, member);
    }
}

void ApplySpecialLineToSelection(WindowZuna* window, uint8_t kind) {
    ApplyToSelection(window, [kind](GraphicObj* object) {
        // Boxes in the selection are passed over; they are redrawn unchanged.
        if (auto* line = dynamic_cast<Linea*>(object)) line->SetSpecialKind(kind);
    });
}

void ApplyLineThicknessToSelection(WindowZuna* window, uint8_t thickness) {
    ApplyToSelection(window, [thickness](GraphicObj* object) { object->SetThickness(thickness); });
}

void ApplyLineTypeToSelection(WindowZuna* window, uint8_t lineType) {
    // An invalid type ends the command before anything is erased.
    if (!GraphicObj::IsValidLineType(lineType)) return;
    ApplyToSelection(window, [lineType](GraphicObj* object) { object->SetLineType(lineType); });
}

} // namespace GraphicCommands
