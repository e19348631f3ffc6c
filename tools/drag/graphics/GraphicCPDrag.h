#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <vector>

class CompositeObj;
class GraphicCP;

// The drag of the handles of graphic objects: every selected handle of the
// pressed handle's class moves its point by the same page delta, converted to
// the stored units of its object's own measure staff. A line handle moves its
// end; a box's corner handle moves that corner and its centre handle both
// corners; a group's handle moves every line, rectangle and ellipse of the
// group, nested groups included, each by the same page distance. The
// object's other handles follow, and so do the shown handles of a moved
// group's members.
class GraphicCPDrag : public HandleDrag {
public:
    GraphicCPDrag(int32_t x, int32_t y, WindowZuna* window, GraphicCP* pressed,
                  const std::vector<GraphicCP*>& selected, bool clickDeselects);

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort*, void*) override {}

    // Moves every member of the group (nested groups' too) by the page delta.
    static void MoveGroup(GraphicPort* port, CompositeObj* group, int32_t dx, int32_t dy);

private:
    void AddGroupToDrag(CompositeObj* group);
    // Puts the shown handles of the group's members, nested groups' included,
    // on their moved points.
    void FollowGroup(CompositeObj* group);
    // Whether a group enclosing this one has its handle in the drag: its
    // members then move with that group, once.
    bool InsideDraggedGroup(CompositeObj* group) const;

    std::vector<CompositeObj*> _handleGroups;
};
