#pragma once

#include "platform/HookSlots.h"
#include <cstdint>

class ControlPoint;
class DrawPatch;
class GraphicPort;
class SelectableObj;
class Slur;
class SystemCrd;
class WindowZuna;
class WRegion;

// The arrow's click on the page: the object under the pointer becomes the
// marked area of the window (the port's selection region, shown inverted),
// which the selection builders of every command on the marked area then read;
// a click on a slur's curve or its start marks a band along the curve; with
// Shift held the clicked symbol or slur is added to the marked area (and no
// drag starts); a click on an edit handle selects or unselects it; a click on
// empty paper lets the port track a rubber-band rectangle (a click without
// movement clears the marked area; with Shift the rectangle is added). The
// arrow keys move the first selected handle.
// The drags that a press on a symbol or handle starts belong to the drag
// tools; until they are installed (see SetSymbolDragHook and
// SetHandleDragHook) a press on a symbol selects it and a handle is only
// selected.
class ArrowSelection {
public:
    // Called with the object under the point, outside any edit step; true
    // when it started a drag, which then replaces the selection. The drag
    // runs on after the call, fed by the score view's pointer events, and
    // makes its own edit step.
    using SymbolDragHook = bool (*)(GraphicPort* port, WindowZuna* window, SystemCrd& crd, DrawPatch* hit,
                                    int32_t x, int32_t y);
    static void SetSymbolDragHook(SymbolDragHook hook) { _dragHook = hook; }
    // The end of a drag started by a press on a symbol: a click (nothing
    // moved) selects the symbol; a drag forgets it.
    static void SelectClickTarget(GraphicPort* port, WindowZuna* window);
    static void ForgetClickTarget() { _clickTarget = nullptr; }
    // Drags the selected handles of the kind of the given one. With arrowKey
    // 0 (GraphicPort::kNoArrow) a press of the mouse: the drag runs on after
    // the call, fed by the score view's pointer events, and a release without
    // motion unselects the pressed handle when clickDeselects is set (it was
    // selected before the press). With an arrow key (GraphicPort::kArrowLeft
    // .. kArrowDown) the handles move one page unit along its axis.
    using HandleDragHook = void (*)(GraphicPort* port, WindowZuna* window, SelectableObj* handle,
                                    int16_t arrowKey, bool clickDeselects);
    static void SetHandleDragHook(HandleDragHook hook) { _handleDragHook = hook; }
    // Whether the free graphic lines are edit targets: set while their
    // handles are shown. Only then does the arrow take a line under the
    // pointer; otherwise a press on it is a press on empty paper.
    using LineTargetCheck = bool (*)();
    static void SetLineTargetCheck(LineTargetCheck check) { _lineTargetCheck = check; }

    // The page point (x, y) of the window's current page.
    static void SelectOrDragAtPoint(GraphicPort* port, WindowZuna* window, SystemCrd& crd, int32_t x,
                                    int32_t y);
    // Whether a press at the page point on the hit object takes the symbol:
    // the symbols that the arrow drags, a chord only within half a line space
    // of one of its heads, the anchor of a hairpin, octave, pedal or trill
    // line only within the band of one of its spanner's anchors; staves, bar
    // lines, the marks of ties and tuplets, and free lines while their handles
    // are hidden are empty paper to the arrow.
    // The coordinate names the document and the page.
    static bool IsSymbolTarget(GraphicPort* port, const SystemCrd& crd, DrawPatch* hit, int32_t x, int32_t y);

    // The first selected handle of the window's ring; null when none is.
    static ControlPoint* FirstSelectedHandle(WindowZuna* window);
    // Moves the selected handles of the first selected handle's kind one step
    // for the arrow key; nothing when no handle is selected.
    static void NudgeSelectedHandle(GraphicPort* port, WindowZuna* window, int16_t arrowKey);
    // Unselects every handle of the window; the selected ones are filed again
    // in the sheet so that their cells are repainted, unselected, by the
    // window's update that follows.
    static void DeselectAllHandles(WindowZuna* window, GraphicPort* port);
    static void SelectHandle(WindowZuna* window, SelectableObj* handle);
    static void DeselectHandle(WindowZuna* window, SelectableObj* handle);
    // Whether the pointer moves before the button is released (false at once
    // when it is already up).
    static bool MouseMovedWhileDown(GraphicPort* port);
    // Makes the object's drawn area the window's marked area, replacing the
    // previous one (which is un-inverted first), or, with extend, adding to
    // it. False when it draws nothing.
    static bool SelectObject(GraphicPort* port, WindowZuna* window, DrawPatch* object, bool extend = false);
    // As SelectObject for the object hit at the page point; a chord is marked
    // by the box of its heads only.
    static bool SelectObjectAt(GraphicPort* port, WindowZuna* window, DrawPatch* object, int32_t x, int32_t y,
                               bool extend);
    // The area (as RegionOf gives it) along the slur's curve as drawn on the
    // coordinate's system; null when it cannot be placed.
    static WRegion* SlurRegion(GraphicPort* port, const SystemCrd& crd, Slur* slur);
    // The region (device pixels less the device offset, as the port keeps its
    // selection) that the object's bounds cover; null when it has none.
    static WRegion* RegionOf(GraphicPort* port, WindowZuna* window, DrawPatch* object);

private:
    // A press on a handle: an unselected one becomes the only selected
    // handle; either way its drag starts (a selected one pressed without
    // motion is unselected at the release).
    static void PressHandle(GraphicPort* port, WindowZuna* window, ControlPoint* handle);
    // Makes the area (owned from now on) the marked area, or adds it with
    // extend; false for no area.
    static bool MarkArea(GraphicPort* port, WRegion* area, bool extend);
    // A press on empty paper: the rubber band.
    static void TrackRubberBand(GraphicPort* port);

    static inline SymbolDragHook _dragHook = nullptr;
    // The symbol a press started a drag on: a release that moved nothing
    // selects it, as a click on a symbol without a drag does.
    static inline DrawPatch* _clickTarget = nullptr;
    static inline HandleDragHook _handleDragHook = nullptr;
    static inline LineTargetCheck _lineTargetCheck = nullptr;
    static inline const bool _hookSlot =
        HookSlots::Register("ArrowSelection drags", [] { return _dragHook && _handleDragHook; });
};
