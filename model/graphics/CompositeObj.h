#pragma once

#include "model/graphics/GraphicObj.h"

#include <cstddef>

#pragma pack(push, 2)

// A group of graphic objects, itself a graphic object: it draws its members,
// answers region tests for them (a point never hits it: its handle does) and
// may belong to another group. Its members keep their own measure staves.
// Registered as "CompositeObj", record of 34 bytes: the graphic part, then
// the member ring's header (the last member) at 30.
class CompositeObj : public GraphicObj {
    PERSISTENT_OBJECT(CompositeObj);

public:
    CompositeObj() = default;
    explicit CompositeObj(RestoreTag tag) : GraphicObj(tag) {}
    // Releases the member ring's header; the group must be empty.
    ~CompositeObj() override;

    // Every member's bounds.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    // The union of the members' bounds meets the region; false while grouped.
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    GraphicObj* CloneIn(GraphicPort*, Document*) const override { return nullptr; }

    // Appends the ungrouped object as the last member; takes a member out.
    void AddMember(GraphicObj* object);
    static void RemoveMember(GraphicObj* object);
    bool IsEmpty();
    // The union of the members' page bounds (empty for an empty group).
    Rect GetBounds(GraphicPort* port);

    Top2T<CompositeObj, 53, 3> _members; // 30: owner: members (CompositeObjGraphicObjRel)
};

#pragma pack(pop)

ROLE_MEMBER(CompositeObj, _members);

template <> struct RecordLayout<CompositeObj> {
    static_assert(sizeof(CompositeObj) == 34);
    static_assert(offsetof(CompositeObj, _members) == 30);
};
