#pragma once

#include "display/handles/SelectableObj.h"
#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/SingleRingT.h"

#include <cstdint>

class Page;
class Staff;
class SystemCrd;
class WindowSheet;
class WindowZuna;

// A square edit handle that the score window shows on a symbol whose shape or
// place the user changes with the mouse. It stands at an offset in page units
// from the left margin of its system's page (x) and from its system's top (y);
// its side is the line space of its staff, or kDefaultSide without one: at
// zoom 100 the square covers (x, y) to (x + side, y + side). The square keeps
// its size in pixels at every zoom, so its side in page units is side × 100 /
// zoom, and it is drawn about the same centre, so that it stays on the bar
// line or stem end it stands for. Its bounds (what the window sheet files,
// repaints and hit-tests) are that drawn square grown by kBoundsMargin × 100 /
// zoom on every side: the pick margin and the repainted area stay the same in
// pixels. An unselected handle is a black outline, a selected one a black
// square.
//
// Handles are not persistent: they are made on the heap with TrackedCreate,
// and every top-level handle (a point handle or a handle set) is linked into
// its window's ring of control points. Destroying a handle neither unlinks it
// from that ring nor takes it out of the window sheet: the window does both
// first (WindowZuna::RemoveControlPoint).
class ControlPoint : public DrawPatch, public SelectableObj, public ElemT<ControlPoint, 100, 1> {
public:
    // The side of a handle without a staff, in page units at zoom 100.
    static constexpr int32_t kDefaultSide = 100;
    // How far the bounds reach past the square on every side, page units at zoom 100.
    static constexpr int32_t kBoundsMargin = 50;

    // Offsets 0, no system coordinate and no staff (the handle sets).
    ControlPoint();
    // Offsets given; the kind sets the system coordinate and the staff.
    ControlPoint(int32_t x, int32_t y);
    ~ControlPoint() override;

    // ---- DrawPatch ----
    // The bounds (GetBounds), one rectangle.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws the handle with DrawHandle at its system's origins; the page and the
    // printing flag are not used.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Strictly inside the bounds.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    // A handle is never taken by a selection region.
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    // ---- the handle's own drawing and pointing ----
    // Frames the drawn square in black, and fills it black when selected,
    // with the port's origin at (0, 0); leaves the pen black.
    virtual void DrawHandle(GraphicPort* port, int32_t originX, int32_t originY);
    // Fills the drawn square white and frames it white (the port outlines a
    // fill in the device's pen); sets no origin and leaves the pen black.
    virtual void EraseHandle(GraphicPort* port, int32_t originX, int32_t originY);
    // The handle when the point (page units, in the frame of the offsets) lies
    // in the drawn square, edges included; else null.
    virtual ControlPoint* HitTestPoint(GraphicPort* port, Point point);

    // ---- the window's side ----
    // Files what the handle shows in the sheet when it stands on the sheet's
    // page (a handle set files its points): drawn at once, or its cells marked
    // for repainting.
    virtual void InsertHandles(GraphicPort* port, WindowSheet* sheet, bool draw = false);
    // Takes what the handle shows out of the sheet, painted out and its cells
    // marked for repainting (a handle set its points, and itself when filed).
    virtual void EraseHandles(GraphicPort* port, WindowSheet* sheet);
    // Whether the handle reads the object (a symbol, a coordinate level, a
    // staff): such handles must go before the object is deleted.
    virtual bool IsBoundTo(const void* object) const;
    // Whether the handle stands where its symbol now puts it: a handle placed
    // from what its symbol draws (a stem's end) moves with it after an edit
    // changed the symbol in place (PlaceAtItsSymbol).
    virtual bool FollowsItsSymbol() const { return false; }
    // Takes the place the symbol now gives it; nothing for the other kinds.
    virtual void PlaceAtItsSymbol(GraphicPort* port) {}
    // Paints the handle out in white at its place: the window sheet's erase
    // pass, which cannot erase a handle by drawing it with a white pen.
    void Erase(GraphicPort* port);

    // ---- place ----
    void SetOffset(int32_t x, int32_t y) { _x = x, _y = y; }
    int32_t GetX() const { return _x; }
    int32_t GetY() const { return _y; }
    SystemCrd* GetSystemCrd() const { return _systemCrd; }
    void SetSystemCrd(SystemCrd* coordinate) { _systemCrd = coordinate; }
    Staff* GetStaff() const { return _staff; }
    // The page of the handle's system (its page in the coordinate when the
    // system is on none), null without a system coordinate.
    Page* GetPage() const;
    // The line space of the staff (when it is at least 2), else kDefaultSide.
    int32_t GetSide() const;
    // The side in page units of the square drawn on the port: it keeps its pixel size.
    int32_t DrawnSide(GraphicPort* port) const;
    // The square drawn on the port, in the frame of the offsets: side ×
    // 100 / zoom wide, about the centre of the square at zoom 100.
    Rect DrawnSquare(GraphicPort* port) const;
    // The left margin of the page and the top of the system; 0 when missing.
    int32_t OriginX() const;
    int32_t OriginY() const;
    // The drawn square grown by the margin; empty without a page or a system.
    Rect GetBounds(GraphicPort* port) const;

protected:
    void SetStaff(Staff* staff) { _staff = staff; }
    // The selection change of the point handles: a filed handle is painted out,
    // its cells marked for repainting (what lies under it comes back) and it is
    // filed again drawn in its new state. A handle the sheet does not hold
    // (one on another page) only stores the flag.
    void SelectAndRedraw(bool flag, WindowZuna* window);
    // Whether the object is one of the levels the handle is placed from.
    bool IsPlacedFrom(const void* object) const;

private:
    // The zoom that keeps the square's pixel size; 100 without a port.
    static int32_t Zoom(GraphicPort* port);
    bool CanBePlaced() const;

    int32_t _x = 0;
    int32_t _y = 0;
    SystemCrd* _systemCrd = nullptr;
    Staff* _staff = nullptr;
};
