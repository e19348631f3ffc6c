#pragma once

#include "display/Selection.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class GraphicPort;
class Pixmap;
class WindowSheet;
struct Rect;

// The base of every drag tool: it turns the pointer's motion, or one arrow
// key at a time, into deltas, asks the drag class whether a delta may be
// applied (CanMove), applies it to every dragged element (MoveElement) and at
// the end lets each element commit what only the final place decides
// (FinishElement). The score view delivers the pointer positions and the keys
// as they arrive (DragSession), so no loop of its own polls the mouse.
//
// The dragger opens the edit step of the drag when it is made, before the
// drag class hands what it drags to the window sheet, so that the sheet's
// records of the objects lifted out belong to the step; the step takes effect
// at the first move that writes the score, so a click that moves nothing
// changes nothing and keeps the previous undo. The step is closed when the
// drag ends, or taken back whole by a cancel. It ends the window sheet's drag
// exactly once, after the last element's commit, whatever the number of
// elements.
class Dragger {
public:
    // The pointer position at the start of the drag, page units; the sheet
    // that owns the drawing of the dragged objects (never null: "ws").
    Dragger(int32_t x, int32_t y, WindowSheet* sheet);
    virtual ~Dragger();
    Dragger(const Dragger&) = delete;
    Dragger& operator=(const Dragger&) = delete;

    // One pointer position of a mouse drag (page units): skipped outside the
    // page (both bounds inclusive), else the delta from the last applied
    // point is offered to CanMove and, when accepted, applied. A refused
    // delta keeps the last point, so small motions add up.
    void PointerMoved(GraphicPort* port, Selection selection, int32_t x, int32_t y);
    // One arrow key (GraphicPort::kArrowLeft .. kArrowDown): one step of -1 or
    // +1 along its axis when CanMove accepts the axis; other values are ignored.
    void ArrowKey(GraphicPort* port, Selection selection, int16_t key);
    // The loop with outline feedback, for a port that is asked for the
    // button and the pointer while the button is down: every element draws
    // its outline (BeginElement, ElementBounds, DrawElement) over a saved
    // piece of the screen; each applied move puts the pieces back, saves the
    // screen under the new outlines and draws them; after the release every
    // element commits. Positions past the page's right or bottom edge are
    // skipped. The last pieces are released with the dragger. No starter
    // runs it: the score view's events drive the drags (PointerMoved).
    void TrackMouse(GraphicPort* port, Selection selection, bool flag);
    // Applies the delta to every element, in order.
    void Move(GraphicPort* port, Selection selection, int32_t dx, int32_t dy, bool keyboard);
    // The release: FinishElement once per element when a move was applied
    // (a drag that moved nothing commits nothing), then the sheet's drag ends
    // if no element ended it, and the edit step closes.
    void Finish(GraphicPort* port, Selection selection);
    // Escape, the window losing the mouse or the document closing: the drag
    // class drops what it made for the drag (Abandon) and the sheet's drag
    // ends. The drag's step stays open: the caller takes it (LetGoOfStep)
    // and rolls it back (DragSession).
    void Cancel(GraphicPort* port);
    // Whether the dragger holds an open step (its own, or the placement's it
    // reopened); the step is the caller's from now on.
    bool LetGoOfStep() { return std::exchange(_stepOpen, false); }

    // Whether a move was applied, so that the edit step is open.
    bool HasMoved() const { return _moved; }
    // A drag that sizes a symbol just placed: made inside the placement's
    // edit step, its moves join that step (reopened if it has closed), so
    // that one Undo takes back the sized symbol; a cancel after a move then
    // takes back the placement too.
    void JoinLastStep() { _joinLastStep = true; }
    int32_t LastX() const { return _lastX; }
    int32_t LastY() const { return _lastY; }
    WindowSheet* GetSheet() const { return _sheet; }

    // ---- the per-element operations of the drag classes ----
    virtual void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) = 0;
    virtual bool CanMove(int32_t dx, int32_t dy) = 0;
    virtual void FinishElement(GraphicPort* port, void* element) = 0;
    // The outline feedback of the Windows drag loop, kept for drag classes
    // that draw one: preparation, the page rectangle the outline covers, and
    // its drawing. The sheet's drag redraws the objects themselves here.
    virtual void BeginElement(GraphicPort*, void*, bool) {}
    virtual void ElementBounds(Rect& out, GraphicPort* port, void* element, bool flag);
    virtual void DrawElement(GraphicPort*, void*) {}

protected:
    // Ends the sheet's drag once: the drag classes call it where their commit
    // needs the objects filed again; later calls do nothing.
    void EndSheetDrag();
    // Drops what the drag made outside the model (a ghost, a list), before the
    // sheet's drag ends on a cancel.
    virtual void Abandon(GraphicPort*) {}
    // Called by MoveElement for a step it refuses as a whole: the last point
    // stays, so that the motion adds up and the grabbed point keeps under
    // the pointer.
    void RefuseStep() { _refused = true; }

private:
    // Saves the screen under every element's outline and draws the outlines.
    void SaveAndDrawOutlines(GraphicPort* port, Selection selection, bool flag);
    void OpenStepOnce();
    void CloseStep();

    WindowSheet* _sheet;
    int32_t _lastX;
    int32_t _lastY;
    bool _moved = false;
    bool _stepOpen = false;
    bool _ended = false;
    bool _joinLastStep = false;
    bool _refused = false;
    // The screen pieces under the outlines of TrackMouse, in element order.
    std::vector<std::unique_ptr<Pixmap>> _savedPieces;
};
