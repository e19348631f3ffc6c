/*
 * Drags the selected handles of graphic objects. The constructor collects what has to be redrawn,
 * the handles, their objects and the members of groups, and then starts the sheet's drag.
 * MoveElement runs for one handle at a time: it turns the page delta into stored units, changes
 * the object and puts the shown handles back on the new points. _handleGroups, filled once at the
 * start, keeps nested groups from being moved twice.
 */
#include "tools/drag/graphics/GraphicCPDrag.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/graphics/BoxGraphicObj.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "tools/drag/graphics/GraphicCP.h"
#include "tools/drag/graphics/GraphicHandles.h"

#include <algorithm>

namespace {
// The flags of the handles: a line's first point 1, its second 0; a box's
// corners 0 and 1, its centre 2.
constexpr uint8_t kLineFirst = 1;
constexpr uint8_t kBoxFirst = 0;
constexpr uint8_t kBoxSecond = 1;
constexpr uint8_t kBoxCentre = 2;

Point Added(Point a, Point delta) {
    return Point{a.h + delta.h, a.v + delta.v};
}
} // namespace

GraphicCPDrag::GraphicCPDrag(int32_t x, int32_t y, WindowZuna* window, GraphicCP* pressed,
                             const std::vector<GraphicCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    for (GraphicCP* handle : selected) {
        AddDragged(handle);
        GraphicObj* object = handle->GetObject();
        if (auto* group = dynamic_cast<CompositeObj*>(object)) {
            // The list is complete before the first move, so InsideDraggedGroup gives the same
            // answer whichever handle is handled first.
            _handleGroups.push_back(group);
            AddGroupToDrag(group);
            continue;
        }
        AddDragged(object);
        for (GraphicCP* other : GraphicHandles::Find(window, object).handles)
            if (other) AddDragged(other);
    }
    BeginSheetDrag();
}

void GraphicCPDrag::AddGroupToDrag(CompositeObj* group) {
    AddDragged(group);
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group)) {
        // The members' own handles move with them: they are redrawn too.
        for (GraphicCP* handle : GraphicHandles::Find(GetWindow(), member).handles)
            if (handle) AddDragged(handle);
        if (auto* nested = dynamic_cast<CompositeObj*>(member))
            AddGroupToDrag(nested);
        else
            AddDragged(member);
    }
}

// Works from the members' points as they now are, so it has to run after MoveGroup.
void GraphicCPDrag::FollowGroup(CompositeObj* group) {
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group)) {
        if (auto* nested = dynamic_cast<CompositeObj*>(member)) FollowGroup(nested);
        GraphicHandles::Follow(GetWindow(), member);
    }
}

bool GraphicCPDrag::InsideDraggedGroup(CompositeObj* group) const {
    // The search starts at the parent, so a group never counts as inside itself.
    for (CompositeObj* enclosing = group->GetGroup(); enclosing; enclosing = enclosing->GetGroup())
        if (std::find(_handleGroups.begin(), _handleGroups.end(), enclosing) != _handleGroups.end())
            return true;
    return false;
}

// Walks down to the objects that have points; a nested group has its own members moved instead.
void GraphicCPDrag::MoveGroup(GraphicPort* port, CompositeObj* group, int32_t dx, int32_t dy) {
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group)) {
        if (auto* nested = dynamic_cast<CompositeObj*>(member)) {
            MoveGroup(port, nested, dx, dy);
            continue;
        }
        if (!member->HasPoints()) continue;
        StaffSymbolPlace place(port, member);
        // Each member in the units of its own measure staff: all move by the same page distance.
        const Point delta = GraphicObj::StoredDelta(place, dx, dy, false);
        member->MoveBy(delta.h, delta.v);
    }
}

void GraphicCPDrag::MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) {
    auto* handle = static_cast<GraphicCP*>(element);
    GraphicObj* object = handle->GetObject();
    if (auto* group = dynamic_cast<CompositeObj*>(object)) {
        // FollowGroup places the handles of the members only, so the group's own handle is shifted
        // here.
        handle->SetOffset(handle->GetX() + dx, handle->GetY() + dy);
        // With the handles of an outer and a nested group both selected, a move of 30 would shift
        // the nested members by 60 if both passes moved them.
        if (!InsideDraggedGroup(group)) {
            MoveGroup(port, group, dx, dy);
            FollowGroup(group);
        }
    } else {
        StaffSymbolPlace place(port, object);
        const Point delta = GraphicObj::StoredDelta(place, dx, dy, keyboard);
        const uint8_t flag = handle->GetFlag();
        // The type is tested before the flag because the numbers differ in meaning: 1 is a line's
        // first point but a box's second corner.
        if (dynamic_cast<Linea*>(object)) {
            if (flag == kLineFirst)
                object->SetFirst(Added(object->GetFirst(), delta));
            else
                object->SetSecond(Added(object->GetSecond(), delta));
        } else if (flag == kBoxFirst) {
            object->SetFirst(Added(object->GetFirst(), delta));
        } else if (flag == kBoxSecond) {
            object->SetSecond(Added(object->GetSecond(), delta));
        } else if (flag == kBoxCentre) {
            object->MoveBy(delta.h, delta.v);
        }
        // The dragged handle gets no shift of its own: Follow recomputes it, with the object's
        // other handles, from the stored points, so handles and shape agree.
        GraphicHandles::Follow(GetWindow(), object);
    }
    GetSheet()->DragUpdate();
}
