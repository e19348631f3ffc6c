#include "tools/drag/ZunaDrag.h"

#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/WindowClosingHook.h"
#include "display/WindowZuna.h"
#include "display/handles/IrregCP.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/SlurCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "edit/ArrowSelection.h"
#include "edit/SymbolAtPoint.h"
#include "model/graphics/GraphicObj.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/document/Document.h"
#include "platform/gdi/DeviceContext.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/InsertionHighlight.h"
#include "tools/drag/MarkDrags.h"
#include "tools/drag/NoteDrag.h"
#include "tools/drag/graphics/GraphicTools.h"
#include "tools/drag/handles/IrregCPDrag.h"
#include "tools/drag/handles/MeasureCPDrag.h"
#include "tools/drag/handles/SlurCPDrag.h"
#include "tools/drag/handles/StaffCPDrag.h"
#include "tools/drag/handles/StemCPDrag.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/drag/handles/TieValueCPDrag.h"
#include "tools/insert/ClickEntries.h"

#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr const char* kZunaDragFile = "ZunaDrag";
} // namespace

void StartNoteDrag(GraphicPort* port, WindowZuna* window, Note* note, int32_t x, int32_t y) {
    if (!window || !note || !window->GetSheet()) return;
    Selection selection;
    selection.Add(TrackedCreate<ListElem>(kZunaDragFile, __LINE__, static_cast<void*>(note)));
    DragSession::Begin(window, std::make_unique<NoteDrag>(port, x, y, note, window), selection);
}

bool StartSymbolDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit, int32_t x,
                            int32_t y) {
    if (auto* graphic = dynamic_cast<GraphicObj*>(hit))
        return GraphicTools::StartGraphicObjectDrag(port, window, graphic, x, y);
    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(hit)) {
        GenericNoteCrd noteCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        if (!FindChordNoteAt(chordSymbol, y, noteCrd)) return false;
        auto* note = dynamic_cast<Note*>(noteCrd.GetGenericNote());
        if (!note) return false;
        StartNoteDrag(port, window, note, x, y);
        return true;
    }
    if (StartMarkDragAtPoint(port, window, crd, hit, x, y)) return true;
    return false;
}

namespace {

// The selected handles of the class in the window's ring, in ring order.
template <class Handle> std::vector<Handle*> SelectedHandlesInZunaDrag(WindowZuna* window) {
    std::vector<Handle*> selected;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&selected](ControlPoint* handle) {
        if (auto* typed = dynamic_cast<Handle*>(handle); typed && typed->IsSelected())
            selected.push_back(typed);
    });
    return selected;
}

// The selected points of the handle sets of the class (slurs, tuplets) in
// the window's ring, set by set.
template <class Set, class Point> std::vector<Point*> SelectedPointsInZunaDrag(WindowZuna* window) {
    std::vector<Point*> selected;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&selected](ControlPoint* handle) {
        if (auto* set = dynamic_cast<Set*>(handle))
            for (Point* point : set->Points())
                if (point->IsSelected()) selected.push_back(point);
    });
    return selected;
}

// A handle set stands for its first selected point (the arrow keys name the set).
ControlPoint* PressedPoint(ControlPoint* handle) {
    if (auto* slurs = dynamic_cast<SlurAllCP*>(handle)) {
        for (SlurCP* point : slurs->Points())
            if (point->IsSelected()) return point;
        return slurs->FirstPoint();
    }
    if (auto* tuplets = dynamic_cast<IrregularCP*>(handle)) {
        for (IrregCP* point : tuplets->Points())
            if (point->IsSelected()) return point;
        return tuplets->FirstPoint();
    }
    return handle;
}

template <class Handle> Selection SelectionOf(const std::vector<Handle*>& handles) {
    Selection selection;
    for (Handle* handle : handles)
        selection.Add(TrackedCreate<ListElem>(kZunaDragFile, __LINE__, static_cast<void*>(handle)));
    return selection;
}

void RedrawWholeWindow(WindowZuna* window) {
    window->Redraw();
}

// A staff, bar-line or slur handle named by what it stands on, not by its
// address: the redraw after its step builds the handles anew. The part tells
// the handles of one symbol apart: a bar line's right end (1) from its start
// (0), a slur's point by its index.
struct HandlePlaceInZunaDrag {
    const void* symbol;
    int part;
};

bool PlaceOfInZunaDrag(ControlPoint* handle, HandlePlaceInZunaDrag& place) {
    if (auto* staff = dynamic_cast<StaffCP*>(handle)) {
        place = {staff->GetStaffCrd()->GetStaff(), 0};
        return true;
    }
    if (auto* bar = dynamic_cast<MeasureCP*>(handle)) {
        place = {bar->GetMeasureStaffCrd()->GetMeasure(), bar->IsRightEnd() ? 1 : 0};
        return true;
    }
    if (auto* point = dynamic_cast<SlurCP*>(handle)) {
        place = {point->GetSlur(), point->GetIndex()};
        return true;
    }
    return false;
}

// The handles of an entry of the window's ring: the points of a slur's handle
// set, else the entry itself.
std::vector<ControlPoint*> HandlesOfEntryInZunaDrag(ControlPoint* entry) {
    std::vector<ControlPoint*> handles;
    if (auto* set = dynamic_cast<SlurAllCP*>(entry))
        for (SlurCP* point : set->Points())
            handles.push_back(point);
    else
        handles.push_back(entry);
    return handles;
}

// After a step of the arrow keys: the whole window is redrawn, and the handles
// that were selected are selected again among the new ones, so that the next
// press of the key (or its repeat) moves them on.
void RedrawKeepingSelectedHandles(WindowZuna* window) {
    std::vector<HandlePlaceInZunaDrag> selected;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&selected](ControlPoint* entry) {
        for (ControlPoint* handle : HandlesOfEntryInZunaDrag(entry)) {
            HandlePlaceInZunaDrag place{};
            if (handle->IsSelected() && PlaceOfInZunaDrag(handle, place)) selected.push_back(place);
        }
    });
    window->Redraw();
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* entry) {
        for (ControlPoint* handle : HandlesOfEntryInZunaDrag(entry)) {
            HandlePlaceInZunaDrag place{};
            if (!PlaceOfInZunaDrag(handle, place)) continue;
            for (const HandlePlaceInZunaDrag& was : selected)
                if (was.symbol == place.symbol && was.part == place.part) handle->SetSelected(true, window);
        }
    });
}

// The start point of a handle drag: where the pointer is, or the handle's
// own place when the port knows no pointer on the page.
Point PointerOf(GraphicPort* port, ControlPoint* handle) {
    auto* winPort = dynamic_cast<WinPort*>(port);
    const bool onScreen =
        winPort && (winPort->GetWindow() || (winPort->GetHDC() && winPort->GetHDC()->Window()));
    Point at{-1, -1};
    if (onScreen) port->GetMouse(at);
    if (at.h >= 0 && at.v >= 0 && at.h <= Document::_pageWidth && at.v <= Document::_pageHeight) return at;
    return Point{handle->OriginX() + handle->GetX(), handle->OriginY() + handle->GetY()};
}

} // namespace

void StartSymbolDrag(GraphicPort* port, WindowZuna* window, SelectableObj* grabbed, int16_t arrowKey,
                     bool clickDeselects) {
    auto* handle = dynamic_cast<ControlPoint*>(grabbed);
    if (handle) handle = PressedPoint(handle);
    if (!window || !handle || !window->GetSheet()) return;
    if (GraphicTools::StartGraphicHandleDrag(port, window, handle, arrowKey, clickDeselects)) return;
    const Point at = arrowKey == GraphicPort::kNoArrow ? PointerOf(port, handle) : Point{0, 0};
    std::unique_ptr<Dragger> dragger;
    Selection selection;
    DragSession::AfterDrag after = nullptr;
    const DragSession::AfterDrag redraw =
        arrowKey == GraphicPort::kNoArrow ? &RedrawWholeWindow : &RedrawKeepingSelectedHandles;
    if (auto* stemHandle = dynamic_cast<StemCP*>(handle)) {
        const std::vector<StemCP*> selected = SelectedHandlesInZunaDrag<StemCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<StemCPDrag>(at.h, at.v, window, stemHandle, selected, clickDeselects);
    } else if (auto* barHandle = dynamic_cast<MeasureCP*>(handle)) {
        const std::vector<MeasureCP*> selected = SelectedHandlesInZunaDrag<MeasureCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<MeasureCPDrag>(at.h, at.v, window, barHandle, selected, clickDeselects);
        after = redraw;
    } else if (auto* staffHandle = dynamic_cast<StaffCP*>(handle)) {
        const std::vector<StaffCP*> selected = SelectedHandlesInZunaDrag<StaffCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<StaffCPDrag>(at.h, at.v, window, staffHandle, selected, clickDeselects);
        after = redraw;
    } else if (auto* tieHandle = dynamic_cast<TieValueCP*>(handle)) {
        const std::vector<TieValueCP*> selected = SelectedHandlesInZunaDrag<TieValueCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<TieValueCPDrag>(at.h, at.v, window, tieHandle, selected, clickDeselects);
    } else if (auto* tupletHandle = dynamic_cast<IrregCP*>(handle)) {
        const std::vector<IrregCP*> selected = SelectedPointsInZunaDrag<IrregularCP, IrregCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<IrregCPDrag>(at.h, at.v, window, tupletHandle, selected, clickDeselects);
    } else if (auto* slurHandle = dynamic_cast<SlurCP*>(handle)) {
        const std::vector<SlurCP*> selected = SelectedPointsInZunaDrag<SlurAllCP, SlurCP>(window);
        selection = SelectionOf(selected);
        dragger = std::make_unique<SlurCPDrag>(at.h, at.v, window, slurHandle, selected, clickDeselects);
        // Marks made and destroyed on the way: the page is filed again whole,
        // the pressed point kept selected after a step of the arrow keys.
        after = redraw;
    } else {
        // The drags of the other kinds of handle are not built: the press only selects.
        if (clickDeselects) handle->SetSelected(false, window);
        window->Update();
        return;
    }
    DragSession::Begin(window, std::move(dragger), selection, after);
    if (arrowKey == GraphicPort::kNoArrow) return;
    DragSession::Active()->ArrowKey(arrowKey);
    DragSession::Release();
}

void InstallDragTools() {
    ArrowSelection::SetSymbolDragHook(&StartSymbolDragAtPoint);
    ArrowSelection::SetHandleDragHook(&StartSymbolDrag);
    ArrowSelection::SetLineTargetCheck([] { return ControlPointFlags::IsShown(HandleKind::Lines); });
    // A note or an accidental placed by a click takes the ledger-line preview away first.
    ClickEntries::InstallClearPointerHighlight([] { EraseInsertionHighlight(WindowZuna::instance); });
    AddWindowClosingListener(&DragSession::WindowClosing);
    InstallMarkDrags();
    GraphicTools::Install();
}
