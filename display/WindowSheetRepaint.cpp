// The window sheet's repaint of dirty cells, its window paint and its drags
// over saved pixels: how the filed objects reach the window.
#include "display/DrawnSpannerSets.h"
#include "display/ObjList.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "display/handles/ControlPoint.h"
#include "model/notes/DrawPatch.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SavedClip.h"
#include "port/HandedDeviceContext.h"
#include "port/OpenClip.h"
#include "port/SavedDeviceOffset.h"
#include "port/WinPixmap.h"
#include "port/WinPort.h"
#include "store/Globals.h"

#include <set>

namespace {

constexpr const char* kWindowSheetRepaintFile = "NewWindowSheet";
// Device pixels added on each side of the rectangles of dragged objects.
constexpr int32_t kDragRectMargin = 3;
// Device pixels drawn around a cell in its off-screen copy and left out of
// what is copied to the window: a line or shape cut at the copy's edge is
// rasterised a pixel off where it crosses the edge, so the edge lies in this
// margin and the cell's own pixels are those a drawing of the whole page gives.
constexpr int kWindowSheetRepaintCellMargin = 8;

// The pixels under the dragged objects, one copy per merged rectangle.
std::vector<Pixmap*>& SaveUnder() {
    static std::vector<Pixmap*> list;
    return list;
}

WinPixmap* AsWinPixmap(Pixmap* pixmap) {
    auto* copy = dynamic_cast<WinPixmap*>(pixmap);
    Check(copy != nullptr, "macpxm", kWindowSheetRepaintFile, __LINE__);
    return copy;
}

void DeleteAllInWindowSheetRepaint(std::vector<Pixmap*>& pixmaps) {
    for (Pixmap* pixmap : pixmaps)
        delete pixmap;
    pixmaps.clear();
}

// The window port's device context; repainting needs a window to paint on.
gdi::DeviceContext* WindowContextOf(GraphicPort* port) {
    auto* window = dynamic_cast<WinPort*>(port);
    gdi::DeviceContext* dc = window ? window->GetHDC() : nullptr;
    Check(dc != nullptr, "((WinPort*)_gp) -> GetHDC()", kWindowSheetRepaintFile, __LINE__);
    return dc;
}

std::vector<DrawPatch*> ObjectsOfInWindowSheetRepaint(ObjList* list) {
    std::vector<DrawPatch*> objects;
    ObjListIterator walk = list->Begin();
    while (DrawPatch* object = walk.PostIncrement())
        objects.push_back(object);
    return objects;
}

bool IsHandleInWindowSheetRepaint(DrawPatch* object) {
    return dynamic_cast<ControlPoint*>(object) != nullptr;
}

Rect ScaledToDevice(GraphicPort* port, const Rect& page) {
    Rect r = page;
    port->ScaleToDevice(r.left);
    port->ScaleToDevice(r.top);
    port->ScaleToDevice(r.right);
    port->ScaleToDevice(r.bottom);
    return r;
}

} // namespace

const std::vector<Pixmap*>& WindowSheet::SaveUnderList() {
    return SaveUnder();
}

// ---- repaint of dirty cells ----

void WindowSheet::RedrawDirty() {
    gdi::DeviceContext* dc = WindowContextOf(_gp);
    _clipRgn = gdi::Region(kOpenClipRect);
    gdi::SavedClip savedClip(dc);
    gdi::Region open(kOpenClipRect);
    gdi::RegionKind kind = dc->SelectClipRegion(&open);
    Check(kind != gdi::RegionKind::Null, "err != NULLREGION", kWindowSheetRepaintFile, __LINE__);
    Check(kind != gdi::RegionKind::Error, "err != ERROR", kWindowSheetRepaintFile, __LINE__);

    for (SheetCell& cell : _cells) {
        if (cell.dirty != 1) continue;
        RedrawCell(cell);
        cell.dirty = 0;
    }

    ClearMarkSets();
}

void WindowSheet::RedrawCell(SheetCell& cell) {
    auto* window = static_cast<WinPort*>(_gp);
    gdi::DeviceContext* windowDc = window->GetHDC();
    const Point offset = _gp->GetDeviceOffset();
    Rect device = ScaledToDevice(_gp, cell.rectangle);
    int width = device.right - device.left;
    int height = device.bottom - device.top;
    // At a small zoom a cell may cover no whole pixel: there is nothing to copy.
    if (width <= 0 || height <= 0) return;

    gdi::DeviceContext memory = gdi::DeviceContext::CreateCompatible(*windowDc);
    const int margin = kWindowSheetRepaintCellMargin;
    gdi::Bitmap bitmap(width + 2 * margin, height + 2 * margin);
    memory.SelectBitmap(&bitmap);
    gdi::Region open(kOpenClipRect);
    memory.SelectClipRegion(&open);
    memory.FillRect(gdi::IntRect{0, 0, width + 2 * margin, height + 2 * margin}, gdi::Brush::StockWhite());

    {
        SavedDeviceOffset savedOffset(*_gp);
        _gp->SetDeviceOffset(margin - device.left, margin - device.top);
        memory.SetWindowOrigin(0, 0);
        memory.SetViewportOrigin(0, 0);
        HandedDeviceContext handed(*window, &memory);
        // The frame under the objects, as the full drawing of a page lays it:
        // an object across the margin keeps its ink over the frame.
        DrawPageFrame(_gp);
        _gp->SetPenColor(&BlackColor);
        // The handles over everything else, as a full redraw, which builds
        // them after the page, draws them; whatever was filed again since.
        for (const bool handles : {false, true})
            for (const SheetEntry& entry : cell.entries) {
                if (IsHandleInWindowSheetRepaint(entry.object) != handles) continue;
                _gp->SetPenColor(PenFor(entry.voice));
                entry.object->Draw(_gp, _page, false);
            }
        _gp->SetPenColor(&BlackColor);
        memory.SetViewportOrigin(0, 0);
    }

    Rect to = ScaledToDevice(_gp, cell.rectangle);
    to.left += offset.h;
    to.right += offset.h;
    to.top += offset.v;
    to.bottom += offset.v;
    bool copied =
        windowDc->CopyBits(to.left, to.top, to.right - to.left, to.bottom - to.top, memory, margin, margin);
    Check(copied,
          "BitBlt(hdc, rect.left, rect.top, rect.right-rect.left, rect.bottom-rect.top, myOffGWorld, "
          "dOffBounds.left, dOffBounds.top, SRCCOPY )!=0",
          kWindowSheetRepaintFile, __LINE__);
    windowDc->SetViewportOrigin(0, 0);
}

// ---- window paint ----

void WindowSheet::Paint(const gdi::Region& updateRegion) {
    if (auto* window = dynamic_cast<WinPort*>(_gp); window && window->GetHDC()) {
        window->GetHDC()->SetWindowOrigin(0, 0);
        window->GetHDC()->SetViewportOrigin(0, 0);
    }
    Point offset = _gp->GetDeviceOffset();
    // The frame first, under the objects, as in the full drawing of a page.
    DrawPageFrame(_gp);
    std::set<DrawPatch*> drawn;
    for (SheetCell& cell : _cells) {
        Rect r = ScaledToDevice(_gp, cell.rectangle);
        gdi::IntRect device{r.left + offset.h, r.top + offset.v, r.right + offset.h, r.bottom + offset.v};
        if (!updateRegion.IntersectsRect(device)) continue;
        _gp->SetPenColor(&BlackColor);
        for (const bool handles : {false, true})
            for (const SheetEntry& entry : cell.entries) {
                if (IsHandleInWindowSheetRepaint(entry.object) != handles) continue;
                if (drawn.count(entry.object) || !ShouldDrawInPass(entry.object)) continue;
                _gp->SetPenColor(PenFor(entry.voice));
                entry.object->Draw(_gp, _page, false);
                drawn.insert(entry.object);
            }
    }
    _gp->SetPenColor(&BlackColor);
    ClearMarkSets();
}

// ---- rectangle lists ----

void WindowSheet::MergeRects(std::vector<Rect>& rects) {
    for (size_t a = 0; a < rects.size(); ++a) {
        for (size_t b = 0; b < rects.size();) {
            if (b == a || rects[a].RectSect(rects[b]).EmptyRect()) {
                ++b;
                continue;
            }
            rects[a] = rects[a].RectUnion(rects[b]);
            rects.erase(rects.begin() + b);
            if (b < a) --a;
        }
    }
}

void WindowSheet::UnionRects(const std::vector<Rect>& a, const std::vector<Rect>& b, std::vector<Rect>& out) {
    Check(out.empty(), "unionRectVect.begin() == unionRectVect.end()", kWindowSheetRepaintFile, __LINE__);
    std::vector<Rect> both(a);
    both.insert(both.end(), b.begin(), b.end());
    MergeRects(both);
    out.insert(out.end(), both.begin(), both.end());
}

void WindowSheet::CollectDragRects(std::vector<Rect>& out) {
    std::vector<Rect> grown;
    for (DrawPatch* object : ObjectsOfInWindowSheetRepaint(_objVector)) {
        RectList bounds;
        object->AddBoundsToRegion(_gp, _page, bounds, this);
        for (Rect r : bounds) {
            Check(r.left < r.right, "(*rectIt).left<(*rectIt).right", kWindowSheetRepaintFile, __LINE__);
            _gp->ScaleRect(r);
            r = Rect{r.left - kDragRectMargin, r.top - kDragRectMargin, r.right + kDragRectMargin,
                     r.bottom + kDragRectMargin};
            _gp->ScaleFromDevice(r.left);
            _gp->ScaleFromDevice(r.top);
            _gp->ScaleFromDevice(r.right);
            _gp->ScaleFromDevice(r.bottom);
            Check(r.left < r.right, "(*rectIt).left<(*rectIt).right", kWindowSheetRepaintFile, __LINE__);
            grown.push_back(r);
        }
    }
    MergeRects(grown);
    out = grown;
}

// ---- drags ----

void WindowSheet::BeginDrag(ObjList* objects, bool erase) {
    _clipRgn = gdi::Region(kOpenClipRect);
    Check(_objVector == nullptr, "!_objVector", kWindowSheetRepaintFile, __LINE__);
    _objVector = objects;
    std::vector<DrawPatch*> dragged = ObjectsOfInWindowSheetRepaint(_objVector);
    for (DrawPatch* object : dragged)
        Remove(object, erase, true);
    // The cells they left are drawn again without them before the pixels
    // under them are saved: what an erase in white cut out of the objects
    // beneath (a note head under a stem's handle, a staff line) comes back,
    // instead of showing through the whole drag.
    if (auto* window = dynamic_cast<WinPort*>(_gp); erase && window && window->GetHDC()) RedrawDirty();

    std::vector<Rect> rects;
    CollectDragRects(rects);
    _gp->SetPenColor(&BlackColor);
    for (const Rect& r : rects)
        SaveUnder().push_back(_gp->SaveBits(&r, 1));
    _gp->SetPenColor(&BlackColor);
    for (DrawPatch* object : dragged)
        object->Draw(_gp, _page, false);
}

void WindowSheet::DragUpdate() {
    Check(_objVector != nullptr, "_objVector", kWindowSheetRepaintFile, __LINE__);
    Check(!_objVector->IsEmpty(), "objVectRef.begin() != objVectRef.end()", kWindowSheetRepaintFile,
          __LINE__);
    std::vector<Rect> fresh;
    CollectDragRects(fresh);
    if (fresh.empty()) return;

    std::vector<Rect> old;
    for (Pixmap* saved : SaveUnder())
        old.push_back(AsWinPixmap(saved)->PageRect());
    std::vector<Rect> areas;
    UnionRects(old, fresh, areas);

    // What the window shows over each area, the objects at their old places included.
    _gp->SetPenColor(&BlackColor);
    std::vector<Pixmap*> compose;
    for (const Rect& area : areas)
        compose.push_back(_gp->SaveBits(&area, 1));
    // The clean background saved earlier replaces the objects at their old places.
    for (Pixmap* c : compose)
        for (Pixmap* saved : SaveUnder())
            if (!AsWinPixmap(c)->PageRect().RectSect(AsWinPixmap(saved)->PageRect()).EmptyRect())
                c->RestoreBits(saved, 1);
    DeleteAllInWindowSheetRepaint(SaveUnder());
    // The clean background under the new places, cut out of the composed areas.
    for (Pixmap* c : compose)
        for (const Rect& r : fresh)
            if (!AsWinPixmap(c)->PageRect().RectSect(r).EmptyRect())
                SaveUnder().push_back(c->SaveBits(&r, 1));
    for (DrawPatch* object : ObjectsOfInWindowSheetRepaint(_objVector))
        for (Pixmap* c : compose) {
            c->SetOrigin(0, 0);
            object->Draw(c, _page, false);
        }
    for (Pixmap* c : compose)
        _gp->RestoreBits(c, 1);
    DeleteAllInWindowSheetRepaint(compose);
}

void WindowSheet::EndDrag() {
    Check(_objVector != nullptr, "_objVector", kWindowSheetRepaintFile, __LINE__);
    for (Pixmap* saved : SaveUnder())
        _gp->RestoreBits(saved, 1);
    for (DrawPatch* object : ObjectsOfInWindowSheetRepaint(_objVector))
        Insert(_page, object, true);
    DeleteAllInWindowSheetRepaint(SaveUnder());
    _objVector = nullptr;
    RedrawDirty();
}
