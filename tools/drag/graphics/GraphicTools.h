#pragma once

#include <cstdint>

class BoxGraphicObj;
class GraphicObj;
class GraphicPort;
class Linea;
class SystemCrd;
class WindowZuna;
struct ClickArguments;

// The tools of the graphics palette (tool kind 11): item 1 draws lines, 2
// rectangles, 3 ellipses, 4 rectangles with rounded corners.
//
// Line: a first click gives the start, the next one the end and makes the
// line; with Shift held on the end click the next segment starts there. A
// rectangle or an ellipse is pulled from the press with the button held
// (GraphicBoxDrag), or made by two clicks when the first has Shift held.
// Each tool keeps its pending first point with the window, document and
// undo step it belongs to: the point is dropped when the tool changes, and
// is not used when the window or document changed or any edit, Undo or Redo
// came in between (the next click starts afresh). Points are taken in page
// units, so that the end of a line may lie in another system; every object
// hangs in the measure staff of its first point and stores both points
// against it. Nothing is made in a measure without usable width.
namespace GraphicTools {

void LineInsertionClick(const ClickArguments& arguments);
// `rounded` for item 4.
void RectInsertionClick(const ClickArguments& arguments, bool rounded);
void EllipseInsertionClick(const ClickArguments& arguments);
// Drops the line tool's pending start (the tool cursor changed).
void ResetLineInsertion();
// Drops every pending first point.
void ResetAll();

// Makes the object between two page points in the measure staff under the
// first (system-relative point of the coordinate's system), links it and
// files it in the window's sheet; null where nothing can be made.
Linea* InsertLine(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x1, int32_t y1,
                  int32_t x2, int32_t y2);
BoxGraphicObj* InsertBox(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x1, int32_t y1,
                         int32_t x2, int32_t y2, int kind);
constexpr int kRectangle = 0;
constexpr int kRoundedRectangle = 1;
constexpr int kEllipse = 2;

// The drag of a graphic object grabbed on the page (a line on its stroke):
// true when one started.
bool StartGraphicObjectDrag(GraphicPort* port, WindowZuna* window, GraphicObj* object, int32_t x, int32_t y);
// The drag of a pressed graphic handle (lines, rectangles, ellipses, groups):
// true when the handle is one of them.
bool StartGraphicHandleDrag(GraphicPort* port, WindowZuna* window, void* handle, int16_t arrowKey,
                            bool clickDeselects);

// Installs the tools in the click dispatcher, the eraser, the handle kinds and
// the pending points' resets: called once at start-up.
void Install();

} // namespace GraphicTools
