#pragma once

#include "port/Point.h"
#include "tools/drag/handles/TaskControlPoint.h"

class CompositeObj;
class ControlPoint;
class GraphicCP;
class GraphicObj;
class GraphicPort;
class PageCrd;
class WindowZuna;

// The handles of the free graphic objects on the score window's page: two
// for every line (its first point, then its second), three for every
// rectangle and ellipse (first corner, second corner, centre) and one for
// every group (the centre of its members' bounds), each built once per
// object, for the graphic kinds of HandleKind.
namespace GraphicHandles {

// Builds the handles of the kind on the systems of the page (objects that
// have theirs are skipped); files them in the window's sheet.
void Add(HandleKind kind, WindowZuna* window, const PageCrd& page);
bool IsOfKind(ControlPoint* handle, HandleKind kind);

// The window's handles of the object in ring order, null where one is missing:
// a line's two, a box's three (first corner, second corner, centre), a group's one.
struct Found {
    GraphicCP* handles[3] = {nullptr, nullptr, nullptr};
};
Found Find(WindowZuna* window, GraphicObj* object);

// The handle offsets of the object's handles, in the order above; a group's
// centre from its bounds. `count` receives how many.
void PlacesOf(GraphicPort* port, GraphicObj* object, Point (&places)[3], int& count);
// Moves the window's handles of the object onto its points again.
void Follow(WindowZuna* window, GraphicObj* object);

// Installs the four graphic kinds in the Show, Hide and rebuild of handles.
void Install();

} // namespace GraphicHandles
