/*
 * Builds, finds and repositions the handles of lines, boxes and groups. PlacesOf is the one source
 * of handle positions: Add uses it to create handles and Follow to move existing ones after an
 * edit. Find links the two by looking through the window's ring for the handles of an object,
 * which also lets Add skip objects already served. The order of points in PlacesOf, the flag
 * tables and the slots of Found must agree, because all three are matched by index. Install hands
 * Add and IsOfKind to the general handle code.
 */
#include "tools/drag/graphics/GraphicHandles.h"

#include "display/WindowZuna.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"
#include "tools/drag/graphics/CerchioCP.h"
#include "tools/drag/graphics/CompositeObjCP.h"
#include "tools/drag/graphics/LineaCP.h"
#include "tools/drag/graphics/QuadratoCP.h"

#include <vector>

using namespace DrawContextGeometry;

namespace {

constexpr const char* kGraphicHandlesFile = "GraphicHandles";

// A line's handles carry flag 1 for the first point and 0 for the second; a
// box's 0, 1 and 2 for its corners and its centre.
constexpr uint8_t kLineFlags[] = {1, 0};
constexpr uint8_t kBoxFlags[] = {0, 1, 2};

bool OfKind(GraphicObj* object, HandleKind kind) {
    switch (kind) {
    case HandleKind::Lines:
        return dynamic_cast<Linea*>(object) != nullptr;
    case HandleKind::Rectangles:
        return dynamic_cast<QuadratoObj*>(object) != nullptr;
    case HandleKind::Ellipses:
        return dynamic_cast<Cerchio*>(object) != nullptr;
    case HandleKind::Groups:
        return dynamic_cast<CompositeObj*>(object) != nullptr;
    // Any other kind matches no graphic object, so Add builds nothing for it.
    default:
        return false;
    }
}

// Creates the handle class that fits the object's type; drags later compare these classes to pick
// the handles that move together.
GraphicCP* MakeHandle(GraphicObj* object, Point at, const MeasureStaffCrd& crd, uint8_t flag) {
    if (auto* line = dynamic_cast<Linea*>(object))
        return TrackedCreate<LineaCP>(kGraphicHandlesFile, __LINE__, at.h, at.v, crd, line, flag);
    if (auto* rect = dynamic_cast<QuadratoObj*>(object))
        return TrackedCreate<QuadratoCP>(kGraphicHandlesFile, __LINE__, at.h, at.v, crd, rect, flag);
    if (auto* ellipse = dynamic_cast<Cerchio*>(object))
        return TrackedCreate<CerchioCP>(kGraphicHandlesFile, __LINE__, at.h, at.v, crd, ellipse, flag);
    // Add has already passed the object through OfKind, so what is left after the three casts is a
    // group.
    auto* group = static_cast<CompositeObj*>(object);
    return TrackedCreate<CompositeObjCP>(kGraphicHandlesFile, __LINE__, at.h, at.v, crd, group, flag);
}

} // namespace

namespace GraphicHandles {

// A count of 0 means that no position can be worked out now; callers then create or move nothing.
void PlacesOf(GraphicPort* port, GraphicObj* object, Point (&places)[3], int& count) {
    count = 0;
    if (auto* group = dynamic_cast<CompositeObj*>(object)) {
        const Rect r = group->GetBounds(port);
        // The place is not used by name here: building it sets the current context, which the next
        // line reads.
        StaffSymbolPlace place(port, group);
        const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
        if (r.EmptyRect() || !context.page || !context.system) return;
        // Bounds from 100 to 300 with a left margin of 50 give (300 - 100) / 2 + 100 - 50 = 150,
        // measured from the margin.
        places[count++] = Point{(r.right - r.left) / 2 + r.left - PageLeftMargin(context.page),
                                (r.bottom - r.top) / 2 + r.top - SystemTop(context.system)};
        return;
    }
    StaffSymbolPlace place(port, object);
    // Read only after the place is built, so that it describes this object's system and not that
    // of an earlier one.
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    if (!place.IsUsable() || !context.system) return;
    // Context x less the system's left is the handle's x; context y is its y.
    const Point a = GraphicObj::PositionOf(place, object->GetFirst());
    const Point b = GraphicObj::PositionOf(place, object->GetSecond());
    const int32_t left = SystemLeft(context.system);
    places[count++] = Point{a.h - left, a.v};
    places[count++] = Point{b.h - left, b.v};
    // The centre is the midpoint of the two corners: 100 and 300 with the system's left at 40 give
    // 160. Halving the difference works whichever corner is further left.
    if (dynamic_cast<BoxGraphicObj*>(object))
        places[count++] = Point{(b.h - a.h) / 2 + a.h - left, (b.v - a.v) / 2 + a.v};
}

Found Find(WindowZuna* window, GraphicObj* object) {
    Found found;
    if (!window) return found;
    int next = 0;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        auto* typed = dynamic_cast<GraphicCP*>(handle);
        if (!typed || typed->GetObject() != object) return;
        // A box's handles go to the slot of their flag, so a missing corner leaves a null there
        // and the others keep their places. Lines and groups fill the slots in the order met.
        if (dynamic_cast<BoxGraphicObj*>(object)) {
            if (typed->GetFlag() < 3) found.handles[typed->GetFlag()] = typed;
        } else if (next < 3) {
            found.handles[next++] = typed;
        }
    });
    return found;
}

void Follow(WindowZuna* window, GraphicObj* object) {
    if (!window) return;
    const Found found = Find(window, object);
    Point places[3];
    int count = 0;
    PlacesOf(window->GetPort(), object, places, count);
    for (int i = 0; i < count; ++i) {
        // Slot i and places[i] stand for the same point; a null slot is a handle that the window
        // does not have.
        GraphicCP* handle = found.handles[i];
        if (!handle) continue;
        // A line's handles stand in ring order: first point, then second.
        handle->CentreOn(places[i]);
    }
}

bool IsOfKind(ControlPoint* handle, HandleKind kind) {
    // A null handle or one of another family gives null here, and so false.
    auto* typed = dynamic_cast<GraphicCP*>(handle);
    return typed && OfKind(typed->GetObject(), kind);
}

void Add(HandleKind kind, WindowZuna* window, const PageCrd& page) {
    if (!window || !page.GetPage()) return;
    for (System* system : Children<PageSystemRel>(page.GetPage()))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
                    auto* object = dynamic_cast<GraphicObj*>(symbol);
                    // Slot 0 stands for the whole set: an object whose first handle exists is
                    // skipped, so a second call adds no duplicates.
                    if (!object || !OfKind(object, kind) || Find(window, object).handles[0]) continue;
                    Point places[3];
                    int count = 0;
                    PlacesOf(window->GetPort(), object, places, count);
                    // Each handle keeps its own copy of this coordinate, so a local one will do.
                    const MeasureStaffCrd crd(page.document, DocMeasureStaffRel::GetDocStaff(measureStaff),
                                              page.GetPage(), system, measure, measureStaff->GetStaff(),
                                              measureStaff);
                    // Groups share the box table: their count is at most 1, so they use only flag
                    // 0.
                    const uint8_t* flags = kind == HandleKind::Lines ? kLineFlags : kBoxFlags;
                    for (int i = 0; i < count; ++i)
                        window->AddControlPoint(MakeHandle(object, places[i], crd, flags[i]));
                }
}

void Install() {
    InstallGraphicHandleKinds(&Add, &IsOfKind);
}

} // namespace GraphicHandles
