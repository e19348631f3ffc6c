#pragma once

#include <cstdint>

class Connection;
class GraphicPort;
class Staff;
class System;
class WindowSheet;

// The layout of a system's staff connections and instrument names, run
// whenever the systems of a page are drawn. Signs that share staves stack
// outwards in the system's collection order, each 100 units plus the width of
// a brace beyond the outermost one already placed beside it; the names stand
// beyond all signs. With a sheet, every sign and name is taken out of it and
// filed again (drawn); what the sheet held is erased first where it was drawn,
// at its former offset; without a sheet, they are drawn on the port.

// Places and draws the system's connections, then (when the program shows
// instrument names) its names; the port's origin is kept.
void LayoutConnections(GraphicPort* port, System* system, bool showNames, WindowSheet* sheet);

// Takes every staff entry of the system out of the sheet (erasing the names
// the sheet held at the staff-name offset set now) and, when the system shows
// names, sets the staff-name offset to `extent` and files every entry again.
void PlaceStaffNames(GraphicPort* port, WindowSheet* sheet, System* system, int32_t extent, bool showNames);

// Whether a staff joined by the connection lies in the run of the system's
// staves from `first` down to `last`, both included; `last` must come at or
// after `first` (assertion "st").
bool ConnectionSpansStaves(Connection* connection, System* system, Staff* first, Staff* last);

// Places the system's connections as LayoutConnections does (offsets, tops
// and bottoms), without drawing or filing them, and returns the room they
// take beside the staves (0 without connections).
int32_t PlaceConnectionOffsets(GraphicPort* port, System* system);
