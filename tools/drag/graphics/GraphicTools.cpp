#include "tools/drag/graphics/GraphicTools.h"

#include "display/ListElem.h"
#include "display/WindowClosingHook.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/Eraser.h"
#include "edit/delete/GraphicObjectDeletion.h"
#include "model/graphics/Cerchio.h"
#include "model/graphics/CompositeObj.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeObjGraphicObjRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/InputState.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/TrackedAllocation.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/graphics/GraphicBoxDrag.h"
#include "tools/drag/graphics/GraphicCP.h"
#include "tools/drag/graphics/GraphicCPDrag.h"
#include "tools/drag/graphics/GraphicCommands.h"
#include "tools/drag/graphics/GraphicHandles.h"
#include "tools/drag/graphics/LineaDrag.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

using namespace DrawContextGeometry;

namespace {

constexpr const char* kGraphicToolsFile = "GraphicTools";

// Every closed edit step, Undo and Redo counts here: a pending first point
// is used only when nothing came in between.
uint32_t gStepSerial = 0;

// A pending first point of a tool: the page point, the system-relative point
// and coordinate of its click, and what it belongs to.
struct PendingPointInGraphicTools {
    bool pending = false;
    bool chain = false; // the line tool: the last segment ended with Shift
    WindowZuna* window = nullptr;
    Document* document = nullptr;
    uint32_t serial = 0;
    Page* page = nullptr;
    System* system = nullptr;
    int32_t x = 0; // system-relative, as the dispatcher passes it
    int32_t y = 0;
};

PendingPointInGraphicTools gLineStart, gRectStart, gEllipseStart;

// Whether the pending point is still the window's, with no edit since its click.
bool StillValid(const PendingPointInGraphicTools& start, const ClickArguments& a) {
    return start.pending && start.window == a.window && a.window == WindowZuna::instance &&
           start.document == a.crd->document && start.serial == gStepSerial && start.page == a.crd->GetPage();
}

// Records the click as the pending point.
void RecordInGraphicTools(PendingPointInGraphicTools& start, const ClickArguments& a) {
    start.pending = true;
    start.window = a.window;
    start.document = a.crd->document;
    start.serial = gStepSerial;
    start.page = a.crd->GetPage();
    start.system = a.crd->GetSystem();
    start.x = a.x;
    start.y = a.y;
}

void AfterStepInGraphicTools() {
    ++gStepSerial;
}

void DropAllPending(WindowZuna*) {
    GraphicTools::ResetAll();
}

bool ShiftHeld() {
    return ui::InputState::Instance().IsShiftDown();
}

// The measure staff under a system-relative point of a system; false on
// empty paper (no staff or measure under it).
bool LocateMeasureStaff(const SystemCrd& crd, int32_t x, int32_t y, MeasureStaffCrd& msc) {
    if (!crd.document || !crd.GetPage() || !crd.GetSystem()) return false;
    msc = MeasureStaffCrd(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    return FindMeasureStaffAt(msc, x, y) != nullptr;
}

// A system-relative point of one system in the context frame of another
// object's place: through the page.
Point ContextPoint(const StaffSymbolPlace& place, System* clickSystem, Page* page, int32_t x, int32_t y) {
    const int32_t pageX = x + PageLeftMargin(page), pageY = y + SystemTop(clickSystem);
    return Point{pageX + place.originH, pageY + place.originV};
}

struct StoredPair {
    Point a, b;
};

// Both points in the stored units of the measure staff; false without usable width.
bool StoredPoints(GraphicPort* port, StaffMeasureSymbol* probe, Page* page, System* s1, Point p1, System* s2,
                  Point p2, StoredPair& out) {
    StaffSymbolPlace place(port, probe);
    return GraphicObj::StoredOf(place, ContextPoint(place, s1, page, p1.h, p1.v), out.a) &&
           GraphicObj::StoredOf(place, ContextPoint(place, s2, page, p2.h, p2.v), out.b);
}

// Links the new object into the measure staff first (its place reads it), and
// files it in the sheet; a measure without usable width takes it out again.
template <class Make>
GraphicObj* MakeIn(GraphicPort* port, WindowZuna* window, const MeasureStaffCrd& msc, System* s1, Point p1,
                   System* s2, Point p2, Make&& make) {
    GraphicObj* object = make();
    MeasureStaffMeasStaffSymRel::InsertOrdered(msc.GetMeasureStaff(), object);
    StoredPair stored;
    if (!StoredPoints(port, object, msc.GetPage(), s1, p1, s2, p2, stored)) {
        DeleteGraphicObject(nullptr, msc.document, object);
        return nullptr;
    }
    object->SetFirst(stored.a);
    object->SetSecond(stored.b);
    if (window && window->GetSheet()) window->GetSheet()->Insert(msc.GetPage(), object, false);
    return object;
}

BoxGraphicObj* NewBox(int kind) {
    if (kind == GraphicTools::kEllipse) return new Cerchio(0, 0, 0, 0);
    return new QuadratoObj(0, 0, 0, 0, kind == GraphicTools::kRoundedRectangle ? 1 : 0);
}

// The shape between the pending point and a system-relative point of the
// end system.
BoxGraphicObj* BoxBetween(GraphicPort* port, WindowZuna* window, const PendingPointInGraphicTools& start,
                          System* endSystem, Point end, int kind) {
    MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const SystemCrd startCrd(start.document, start.page, start.system);
    if (!LocateMeasureStaff(startCrd, start.x, start.y, msc)) return nullptr;
    auto* box = static_cast<BoxGraphicObj*>(MakeIn(port, window, msc, start.system, Point{start.x, start.y},
                                                   endSystem, end, [kind] { return NewBox(kind); }));
    if (!box) return nullptr;
    const Point p = box->GetCorner1(), q = box->GetCorner2();
    box->SetCorner1(std::min(p.h, q.h), std::min(p.v, q.v));
    box->SetCorner2(std::max(p.h, q.h), std::max(p.v, q.v));
    return box;
}

void BoxClick(const ClickArguments& a, PendingPointInGraphicTools& start, int kind) {
    if (!a.crd || !a.crd->GetSystem() || !a.window) return;
    if (start.pending && !StillValid(start, a)) start.pending = false;
    if (start.pending) {
        start.pending = false;
        MemoryManager::Instance()->BeginEdit();
        BoxBetween(a.port, a.window, start, a.crd->GetSystem(), Point{a.x, a.y}, kind);
        MemoryManager::Instance()->EndEdit();
        return;
    }
    MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!LocateMeasureStaff(*a.crd, a.x, a.y, msc)) return;
    if (ShiftHeld()) {
        RecordInGraphicTools(start, a);
        return;
    }
    // A press: the shape is made at the point once the band moves, and
    // pulled out while the button is held; a click without motion makes nothing.
    if (!a.window->GetSheet()) return;
    PendingPointInGraphicTools press;
    RecordInGraphicTools(press, a);
    WindowZuna* window = a.window;
    const Point at{a.x, a.y};
    auto make = [window, press, at, kind](GraphicPort* port) {
        return BoxBetween(port, window, press, press.system, at, kind);
    };
    const int32_t pageX = a.x + PageLeftMargin(a.crd->GetPage()), pageY = a.y + SystemTop(a.crd->GetSystem());
    Selection selection;
    // The band has one element, the shape that its first motion makes.
    selection.Add(TrackedCreate<ListElem>(kGraphicToolsFile, __LINE__, nullptr));
    DragSession::Begin(window, std::make_unique<GraphicBoxDrag>(pageX, pageY, window, make), selection);
}

// Whether one of the object's enclosing groups is among the objects.
bool InsideOneOf(GraphicObj* object, const std::vector<GraphicObj*>& objects) {
    for (CompositeObj* group = object->GetGroup(); group; group = group->GetGroup())
        if (std::find(objects.begin(), objects.end(), group) != objects.end()) return true;
    return false;
}

bool IsEmptyGroup(CompositeObj* group) {
    for (GraphicObj* member : Children<CompositeObjGraphicObjRel>(group)) {
        (void)member;
        return false;
    }
    return true;
}

// Deletes the object; a group that it leaves without members goes too, and
// so on outwards: an empty group shows nothing and no handle reaches it.
void DeleteWithEmptiedGroups(WindowSheet* sheet, Document* document, GraphicObj* object) {
    CompositeObj* group = object->GetGroup();
    DeleteGraphicObject(sheet, document, object);
    while (group && IsEmptyGroup(group)) {
        CompositeObj* enclosing = group->GetGroup();
        DeleteGraphicObject(sheet, document, group);
        group = enclosing;
    }
}

// The eraser takes the clicked object, a grouped line by itself.
bool EraseGraphicObject(GraphicPort*, WindowSheet* sheet, DrawPatch* object, int32_t, int32_t) {
    auto* graphic = dynamic_cast<GraphicObj*>(object);
    if (!graphic) return false;
    WindowZuna* window = WindowZuna::instance;
    DeleteWithEmptiedGroups(sheet, window ? window->GetDocument() : nullptr, graphic);
    return true;
}

// The Delete key: the selected graphic objects go, a group with its members.
// A handle stands for its own object, so the handle of a group nested in
// another, or of a grouped line or box, takes only that group or object; an
// object inside another selected one goes with it. A group left without
// members goes too, and so on outwards.
void DeleteSelectedGraphicObjects(WindowZuna* window) {
    std::vector<GraphicObj*> objects =
        GraphicCommands::CollectSelected(window, GraphicCommands::HandleTarget::OwnObject);
    std::vector<GraphicObj*> outer;
    for (GraphicObj* object : objects)
        if (!InsideOneOf(object, objects)) outer.push_back(object);
    for (GraphicObj* object : outer)
        DeleteWithEmptiedGroups(window->GetSheet(), window->GetDocument(), object);
}

// The selected handles of the pressed handle's class, in ring order.
template <class Same> std::vector<GraphicCP*> SelectedLike(WindowZuna* window, Same&& same) {
    std::vector<GraphicCP*> selected;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        auto* typed = dynamic_cast<GraphicCP*>(handle);
        if (typed && typed->IsSelected() && same(typed)) selected.push_back(typed);
    });
    return selected;
}

// Where a handle drag starts: the pointer on the page, or the handle itself.
Point GraphicDragStart(GraphicPort* port, GraphicCP* handle) {
    auto* winPort = dynamic_cast<WinPort*>(port);
    const bool onScreen =
        winPort && (winPort->GetWindow() || (winPort->GetHDC() && winPort->GetHDC()->Window()));
    Point at{-1, -1};
    if (onScreen) port->GetMouse(at);
    if (at.h >= 0 && at.v >= 0 && at.h <= Document::_pageWidth && at.v <= Document::_pageHeight) return at;
    const Point centre = handle->Centre();
    return Point{handle->OriginX() + centre.h, handle->OriginY() + centre.v};
}

} // namespace

namespace GraphicTools {

Linea* InsertLine(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2) {
    MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!LocateMeasureStaff(crd, x1, y1, msc)) return nullptr;
    Document* document = crd.document;
    return static_cast<Linea*>(
        MakeIn(port, window, msc, crd.GetSystem(), Point{x1, y1}, crd.GetSystem(), Point{x2, y2}, [&] {
            return new Linea(0, 0, 0, 0, AcquireFontSymbol(port, document, Linea::kGlyphName), Linea::kPlain);
        }));
}

BoxGraphicObj* InsertBox(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x1, int32_t y1,
                         int32_t x2, int32_t y2, int kind) {
    MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!LocateMeasureStaff(crd, x1, y1, msc)) return nullptr;
    auto* box =
        static_cast<BoxGraphicObj*>(MakeIn(port, window, msc, crd.GetSystem(), Point{x1, y1}, crd.GetSystem(),
                                           Point{x2, y2}, [kind] { return NewBox(kind); }));
    if (!box) return nullptr;
    const Point p = box->GetCorner1(), q = box->GetCorner2();
    box->SetCorner1(std::min(p.h, q.h), std::min(p.v, q.v));
    box->SetCorner2(std::max(p.h, q.h), std::max(p.v, q.v));
    return box;
}

void LineInsertionClick(const ClickArguments& a) {
    if (!a.crd || !a.crd->GetSystem()) return;
    PendingPointInGraphicTools& start = gLineStart;
    if (start.pending && !StillValid(start, a)) start.pending = false;
    const bool shift = ShiftHeld();
    if (!start.pending || (start.chain && !shift)) {
        MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!LocateMeasureStaff(*a.crd, a.x, a.y, msc)) return;
        RecordInGraphicTools(start, a);
        start.chain = false;
        return;
    }
    MeasureStaffCrd msc(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    const SystemCrd startCrd(start.document, start.page, start.system);
    if (LocateMeasureStaff(startCrd, start.x, start.y, msc)) {
        Document* document = start.document;
        GraphicPort* port = a.port;
        // The end click is the line's edit step; the start click changed nothing.
        MemoryManager::Instance()->BeginEdit();
        MakeIn(port, a.window, msc, start.system, Point{start.x, start.y}, a.crd->GetSystem(),
               Point{a.x, a.y}, [&] {
                   return new Linea(0, 0, 0, 0, AcquireFontSymbol(port, document, Linea::kGlyphName),
                                    Linea::kPlain);
               });
        MemoryManager::Instance()->EndEdit();
    }
    // With Shift the next segment starts where this one ended.
    if (shift) {
        RecordInGraphicTools(start, a);
        start.chain = true;
    } else {
        start.pending = false;
        start.chain = false;
    }
}

void RectInsertionClick(const ClickArguments& a, bool rounded) {
    BoxClick(a, gRectStart, rounded ? kRoundedRectangle : kRectangle);
}

void EllipseInsertionClick(const ClickArguments& a) {
    BoxClick(a, gEllipseStart, kEllipse);
}

void ResetLineInsertion() {
    gLineStart = PendingPointInGraphicTools();
}

void ResetAll() {
    gLineStart = PendingPointInGraphicTools();
    gRectStart = PendingPointInGraphicTools();
    gEllipseStart = PendingPointInGraphicTools();
}

bool StartGraphicObjectDrag(GraphicPort*, WindowZuna* window, GraphicObj* object, int32_t x, int32_t y) {
    if (!window || !window->GetSheet() || !dynamic_cast<Linea*>(object) || object->GetGroup()) return false;
    Selection selection;
    selection.Add(TrackedCreate<ListElem>(kGraphicToolsFile, __LINE__, static_cast<void*>(object)));
    DragSession::Begin(window, std::make_unique<LineaDrag>(x, y, window, object), selection);
    return true;
}

bool StartGraphicHandleDrag(GraphicPort* port, WindowZuna* window, void* pressed, int16_t arrowKey,
                            bool clickDeselects) {
    auto* handle = dynamic_cast<GraphicCP*>(static_cast<ControlPoint*>(pressed));
    if (!handle || !window || !window->GetSheet()) return false;
    const std::type_info& kind = typeid(*handle);
    const std::vector<GraphicCP*> selected =
        SelectedLike(window, [&kind](GraphicCP* other) { return typeid(*other) == kind; });
    Selection selection;
    for (GraphicCP* each : selected)
        selection.Add(TrackedCreate<ListElem>(kGraphicToolsFile, __LINE__, static_cast<void*>(each)));
    const Point at = arrowKey == GraphicPort::kNoArrow ? GraphicDragStart(port, handle) : Point{0, 0};
    DragSession::Begin(window,
                       std::make_unique<GraphicCPDrag>(at.h, at.v, window, handle, selected, clickDeselects),
                       selection);
    if (arrowKey == GraphicPort::kNoArrow) return true;
    DragSession::Active()->ArrowKey(arrowKey);
    DragSession::Release();
    return true;
}

void Install() {
    ClickEntries::Install(ClickEntries::LineToolClick, &LineInsertionClick);
    ClickEntries::Install(ClickEntries::RectangleToolClick,
                          [](const ClickArguments& a) { RectInsertionClick(a, a.count != 0); });
    ClickEntries::Install(ClickEntries::EllipseToolClick, &EllipseInsertionClick);
    ClickEntries::InstallDropLineToolPoint(&ResetLineInsertion);
    SetGraphicObjectEraser(&EraseGraphicObject);
    InstallSelectedGraphicsDeletion(&DeleteSelectedGraphicObjects);
    GraphicHandles::Install();
    MemoryManager::AddAfterStepHook(&AfterStepInGraphicTools);
    AddWindowClosingListener(&DropAllPending);
}

} // namespace GraphicTools
