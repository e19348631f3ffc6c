#pragma once

#include <cstdint>

class GraphicPort;
class MeasureStaffCrd;
class SystemCrd;
class WindowSheet;
class WindowZuna;

// The slur tool: four clicks place the four control points of a slur. Each
// click records one point in the frame of the measure staff under it (x in
// thousandths of the measure's usable width after its header, y in
// thousandths of the staff's line space below its top line); the fourth puts
// the points in score order and makes the slur, with an anchor in every
// measure it crosses on the staff of the first click.
//
// The pending points are program-wide and name measure staves of the
// document they were clicked in, so they are dropped whenever those could go
// or stop being the ones meant: after any edit step other than a slur click,
// after every undo and redo, and when a click comes from another window or
// document. A later click then starts a new slur.

// One click of the slur tool, x and y relative to the clicked system's
// top-left corner (x from the page's left margin); run inside an edit step.
void SlurClick(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, WindowSheet* sheet);
// Converts and stores the point when it lies on the coordinate's staff and
// on the page, and the measure has usable width; advances the count.
void RecordSlurPoint(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y);
// Orders the four recorded points by measure number, then by x.
void SortSlurPoints();
// Exchanges two recorded points with their measure staves.
void SwapSlurPoints(int i, int j);
// Makes the slur from the four recorded points and files its last mark on
// the clicked page in the sheet.
void InsertSlur(GraphicPort* port, const SystemCrd& crd, WindowSheet* sheet);

// The number of points recorded so far, 0 to 3 between clicks.
int16_t PendingSlurPointCount();
// Forgets the pending points and takes their squares off the window.
void DropPendingSlurPoints();
// Shows the square of the point just recorded by a click at (x, y) (relative
// to the system, as SlurClick takes them) in the window.
void ShowPendingSlurPoint(WindowZuna* window, const SystemCrd& crd, int32_t x, int32_t y);

// Fills the slur tool's click slot when it is empty, and makes every other
// edit step, undo and redo drop the pending points.
void InstallSlurEntry();
