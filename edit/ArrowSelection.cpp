#include "edit/ArrowSelection.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/ControlPoint.h"
#include "edit/SpannerHitTests.h"
#include "edit/SymbolAtPoint.h"
#include "model/graphics/Linea.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Claf.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceWindow.h"
#include "port/ClickAnchor.h"
#include "port/GraphicPort.h"
#include "port/PortInput.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {
// The origin and the device offset of the port are zero while a region is
// built from page rectangles, as the port keeps its selection.
class ZeroedOrigin {
public:
    explicit ZeroedOrigin(GraphicPort* port)
        : _port(port), _origin(port->GetOrigin()), _offset(port->GetDeviceOffset()) {
        _port->SetOrigin(0, 0);
        _port->SetDeviceOffset(0, 0);
    }
    ~ZeroedOrigin() {
        _port->SetOrigin(_origin.h, _origin.v);
        _port->SetDeviceOffset(_offset.h, _offset.v);
    }
    ZeroedOrigin(const ZeroedOrigin&) = delete;
    ZeroedOrigin& operator=(const ZeroedOrigin&) = delete;

private:
    GraphicPort* _port;
    Point _origin;
    Point _offset;
};

// The client point of the press: where the window saw the button go down,
// else the page point scaled to the device.
Point AnchorOf(GraphicPort* port, int32_t x, int32_t y) {
    if (auto* winPort = dynamic_cast<WinPort*>(port))
        if (gdi::DeviceContext* dc = winPort->GetHDC())
            if (gdi::DeviceWindow* window = dc->Window()) {
                // Where the button went down, not where the pointer is now:
                // a quick band is handled after the pointer has moved on.
                const gdi::IntPoint press = window->PressPosition();
                return Point{press.x, press.y};
            }
    port->ScaleToDevice(x);
    port->ScaleToDevice(y);
    const Point offset = port->GetDeviceOffset();
    return Point{x + offset.h, y + offset.v};
}

template <class... T> bool IsOneOf(DrawPatch* object) {
    return (... || (dynamic_cast<T*>(object) != nullptr));
}

// Shift held: a click adds to the marked area instead of replacing it.
bool ExtendsSelection() {
    PortInput* input = PortInput::Installed();
    return input && input->KeyDown(PortInput::Key::Shift);
}

// A region of the page rectangles at the port's zoom, without the port's
// origin and device offset, as the port keeps its selection; null for none.
WRegion* RegionOfRects(GraphicPort* port, const RectList& rects) {
    ZeroedOrigin zeroed(port);
    WRegion* area = nullptr;
    for (const Rect& rect : rects) {
        if (rect.EmptyRect()) continue;
        WRegion* piece = port->NewRegion();
        Point topLeft{rect.left, rect.top};
        Point bottomRight{rect.right, rect.bottom};
        port->RectRegion(piece, &topLeft, &bottomRight);
        if (!area) {
            area = piece;
            continue;
        }
        WRegion* both = port->UnionRegions(area, piece);
        delete area;
        delete piece;
        area = both;
    }
    return area;
}

// The last page unit from `inside` toward `outside` (one step at a time in
// halves) at which the object's own hit test still holds.
int32_t HitEdge(GraphicPort* port, Page* page, DrawPatch* object, int32_t inside, int32_t outside,
                const std::function<Point(int32_t)>& at) {
    while (std::abs(outside - inside) > 1) {
        const int32_t middle = inside + (outside - inside) / 2;
        const Point p = at(middle);
        if (object->HitTest(port, page, p.h, p.v))
            inside = middle;
        else
            outside = middle;
    }
    return inside;
}

// A chord is marked by the box of its heads, where its hit test holds (its
// filing bounds reach past its stem and heads by a margin): found from the
// clicked point inside it, along the row and the column through the point.
bool ChordHeadBox(GraphicPort* port, WindowZuna* window, DrawPatch* object, int32_t x, int32_t y, Rect& box) {
    Page* page = window->GetPage();
    if (!dynamic_cast<ChordSymbol*>(object) || !object->HitTest(port, page, x, y)) return false;
    RectList rects;
    object->AddBoundsToRegion(port, page, rects, window->GetSheet());
    if (rects.empty()) return false;
    const Rect& bounds = rects.front();
    auto row = [y](int32_t h) { return Point{h, y}; };
    auto column = [x](int32_t v) { return Point{x, v}; };
    box = Rect{HitEdge(port, page, object, x, bounds.left - 1, row),
               HitEdge(port, page, object, y, bounds.top - 1, column),
               HitEdge(port, page, object, x, bounds.right + 1, row) + 1,
               HitEdge(port, page, object, y, bounds.bottom + 1, column) + 1};
    return !box.EmptyRect();
}

bool CanTrack(GraphicPort* port) {
    auto* winPort = dynamic_cast<WinPort*>(port);
    return winPort && winPort->GetHDC() && winPort->GetHDC()->Window();
}
} // namespace

bool ArrowSelection::IsSymbolTarget(GraphicPort* port, const SystemCrd& crd, DrawPatch* hit, int32_t x,
                                    int32_t y) {
    // Tie and tuplet marks are moved through their handles, not as symbols.
    if (IsOneOf<MarkValue, MarkIrreg>(hit)) return false;
    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(hit)) {
        GenericNoteCrd note(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
        return FindChordNoteAt(chordSymbol, y, note);
    }
    // A spanning mark only within the band of one of its spanner's anchors.
    MeasureStaffCrd anchor(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    if (auto* mark = dynamic_cast<MarkHairpin*>(hit))
        return FindHairpinMarkAt(port, anchor, HairpinMarkHairpinRel::GetHairpin(mark), x, y) != nullptr;
    if (auto* mark = dynamic_cast<MarkOttava*>(hit))
        return FindOttavaMarkAt(port, anchor, OttavaMarkOttavaRel::GetOttava(mark), x, y) != nullptr;
    if (auto* mark = dynamic_cast<MarkPedale*>(hit))
        return FindPedaleMarkAt(port, anchor, PedaleMarkPedaleRel::GetPedale(mark), x, y) != nullptr;
    if (auto* mark = dynamic_cast<MarkTrillo*>(hit))
        return FindTrilloMarkAt(port, anchor, TrilloMarkTrilloRel::GetTrillo(mark), x, y) != nullptr;
    // A free line is dragged whole when its stroke is hit, but only while the
    // handles of the lines are shown.
    if (dynamic_cast<Linea*>(hit)) return _lineTargetCheck && _lineTargetCheck();
    return IsOneOf<NoteAttribute, Pause, VoiceSymbolAttribute, Dinamiche, SimboliVari, Arpeggio, Coda,
                   MarkEndings, MeasureStaffText, PageText, Claf, BeamMarker>(hit);
}

WRegion* ArrowSelection::RegionOf(GraphicPort* port, WindowZuna* window, DrawPatch* object) {
    RectList rects;
    object->AddBoundsToRegion(port, window->GetPage(), rects, window->GetSheet());
    return RegionOfRects(port, rects);
}

WRegion* ArrowSelection::SlurRegion(GraphicPort* port, const SystemCrd& crd, Slur* slur) {
    std::vector<Point> curve;
    int32_t lineSpace = 0;
    if (!SlurCurvePoints(port, crd, slur, curve, lineSpace)) return nullptr;
    // A band along the curve, a quarter of a line space on either side: what
    // the slur covers, and not the notes under its arch.
    const int32_t reach = std::max(1, lineSpace / 4);
    RectList rects;
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        const Point& a = curve[i];
        const Point& b = curve[i + 1];
        rects.push_back(Rect{std::min(a.h, b.h) - reach, std::min(a.v, b.v) - reach,
                             std::max(a.h, b.h) + reach, std::max(a.v, b.v) + reach});
    }
    return RegionOfRects(port, rects);
}

bool ArrowSelection::MarkArea(GraphicPort* port, WRegion* area, bool extend) {
    if (!area) return false;
    WRegion* previous = port->GetSelection();
    if (previous && extend) {
        // Only what the area adds is inverted: the marked pixels stay marked.
        WRegion* added = port->DiffRegions(area, previous);
        port->InvertRegion(added);
        WRegion* both = port->UnionRegions(previous, area);
        delete added;
        delete area;
        delete previous;
        port->SetSelection(both);
        return true;
    }
    if (previous) {
        port->InvertRegion(previous);
        delete previous;
    }
    port->SetSelection(area);
    port->InvertRegion(area);
    return true;
}

bool ArrowSelection::SelectObject(GraphicPort* port, WindowZuna* window, DrawPatch* object, bool extend) {
    return MarkArea(port, RegionOf(port, window, object), extend);
}

bool ArrowSelection::SelectObjectAt(GraphicPort* port, WindowZuna* window, DrawPatch* object, int32_t x,
                                    int32_t y, bool extend) {
    Rect heads{};
    if (!ChordHeadBox(port, window, object, x, y, heads)) return SelectObject(port, window, object, extend);
    return MarkArea(port, RegionOfRects(port, RectList{heads}), extend);
}

void ArrowSelection::SelectOrDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, int32_t x,
                                         int32_t y) {
    if (!window || !window->GetSheet()) return;
    ClickAnchor = AnchorOf(port, x, y);
    const bool extend = ExtendsSelection();
    // The handles are drawn over the page: a press on one takes the handle,
    // even where it stands on a symbol (a tuplet's hook end on a beam) or on
    // a slur's curve (a slur's end points do).
    DrawPatch* hit = window->GetSheet()->HitTestHandle(x, y);
    if (!hit) hit = window->GetSheet()->HitTest(x, y, nullptr);
    if (auto* handle = dynamic_cast<ControlPoint*>(hit)) {
        PressHandle(port, window, handle);
        return;
    }
    const bool onSymbol = hit && IsSymbolTarget(port, crd, hit, x, y);
    // Off the symbols, a slur is taken by its curve or its start: it becomes
    // marked, as drawn.
    if (!onSymbol) {
        if (Slur* slur = FindSlurAt(port, window->GetSheet(), crd, x, y))
            if (MarkArea(port, SlurRegion(port, crd, slur), extend)) return;
    }
    if (onSymbol) {
        // With Shift the press adds the symbol to the marked area and drags nothing.
        if (_dragHook && !extend) {
            // The drag opens its own edit step at its first move, so that a
            // click that moves nothing keeps the previous undo.
            window->Update();
            _clickTarget = hit;
            if (_dragHook(port, window, crd, hit, x, y)) return;
            _clickTarget = nullptr;
        }
        if (SelectObjectAt(port, window, hit, x, y, extend)) return;
    }
    TrackRubberBand(port);
}

void ArrowSelection::SelectClickTarget(GraphicPort* port, WindowZuna* window) {
    DrawPatch* target = _clickTarget;
    _clickTarget = nullptr;
    if (target && window) SelectObject(port, window, target);
}

void ArrowSelection::PressHandle(GraphicPort* port, WindowZuna* window, ControlPoint* handle) {
    const bool wasSelected = handle->IsSelected();
    if (!wasSelected) {
        DeselectAllHandles(window, port);
        SelectHandle(window, handle);
    }
    if (_handleDragHook)
        _handleDragHook(port, window, handle, GraphicPort::kNoArrow, wasSelected);
    else if (wasSelected)
        DeselectHandle(window, handle);
}

void ArrowSelection::TrackRubberBand(GraphicPort* port) {
    // Empty paper: the rubber band from the press; a click that does not move
    // tracks an empty rectangle, which clears the marked area.
    if (CanTrack(port)) {
        port->TrackSelection();
    } else if (WRegion* previous = port->GetSelection()) {
        port->InvertRegion(previous);
        delete previous;
        port->SetSelection(nullptr);
    }
}

ControlPoint* ArrowSelection::FirstSelectedHandle(WindowZuna* window) {
    ControlPoint* first = nullptr;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        if (!first && handle->IsSelected()) first = handle;
    });
    return first;
}

void ArrowSelection::NudgeSelectedHandle(GraphicPort* port, WindowZuna* window, int16_t arrowKey) {
    if (!window || arrowKey == GraphicPort::kNoArrow) return;
    ControlPoint* handle = FirstSelectedHandle(window);
    if (handle && _handleDragHook) _handleDragHook(port, window, handle, arrowKey, false);
}

void ArrowSelection::DeselectAllHandles(WindowZuna* window, GraphicPort*) {
    WindowSheet* sheet = window->GetSheet();
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&](ControlPoint* handle) {
        const bool selected = handle->IsSelected();
        handle->SetSelected(false, window);
        if (selected && sheet && sheet->Contains(handle)) {
            sheet->Remove(handle, false, true);
            sheet->Insert(window->GetPage(), handle, false);
        }
    });
    window->Update();
}

void ArrowSelection::SelectHandle(WindowZuna* window, SelectableObj* handle) {
    handle->SetSelected(true, window);
}

void ArrowSelection::DeselectHandle(WindowZuna* window, SelectableObj* handle) {
    handle->SetSelected(false, window);
}

bool ArrowSelection::MouseMovedWhileDown(GraphicPort* port) {
    Point start{};
    port->GetMouse(start);
    while (port->StillDown()) {
        Point now{};
        port->GetMouse(now);
        if (now.h != start.h || now.v != start.v) return true;
    }
    return false;
}
