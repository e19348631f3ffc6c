/*
 * Lets several graphic objects act as one by forwarding drawing and bounds requests to each member
 * of the ring headed by _members. The region test works on the union of the bounds gathered that
 * way, and membership changes go through CompositeObjGraphicObjRel.
 */
#include "model/graphics/CompositeObj.h"

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <vector>

namespace {
constexpr int32_t kCompositePointers[] = {4, 8, 20, 24, 30};
constexpr FieldSwap kCompositeSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(30)};
} // namespace

PERSISTENT_CLASS(CompositeObj, "CompositeObj", CompositeObjCreator, kCompositePointers, kCompositeSwaps);

CompositeObj::~CompositeObj() {
    ReleaseLinks(_members);
}

void CompositeObj::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) {
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(this))
        member->AddBoundsToRegion(port, page, rects, sheet);
}

void CompositeObj::Draw(GraphicPort* port, Page* page, bool printing) {
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(this))
        member->Draw(port, page, printing);
}

Rect CompositeObj::GetBounds(GraphicPort* port) {
    RectList rects;
    // Page and sheet are null here, so a member's AddBoundsToRegion must work without them; a
    // nested group passes the nulls on to its own members.
    AddBoundsToRegion(port, nullptr, rects, nullptr);
    Rect all{0, 0, 0, 0};
    for (const Rect& r : rects)
        all = all.RectUnion(r);
    return all;
}

bool CompositeObj::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    // In nested groups only the outermost one answers.
    if (GetGroup()) return false;
    return RectMeetsRegion(port, GetBounds(port), region);
}

void CompositeObj::AddMember(GraphicObj* object) {
    CompositeObjGraphicObjRel::Link(this, object);
}

// Needs no group argument, as the relation unlinks from the object alone.
void CompositeObj::RemoveMember(GraphicObj* object) {
    CompositeObjGraphicObjRel::Unlink(object);
}

bool CompositeObj::IsEmpty() {
    // Asks for the first member only, without walking the ring.
    return Children<CompositeObjGraphicObjRel>(this).Next() == nullptr;
}
