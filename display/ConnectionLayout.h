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
// beyond all signs. With a sheet, every sign and name is taken out of it
// (erased) and filed again (drawn); without one, they are drawn on the port.

// Places and draws the system's connections, then (when the program shows
// instrument names) its names; the port's origin is kept.
void LayoutConnections(GraphicPort* port, System* system, bool showNames, WindowSheet* sheet);

// Takes every staff entry of the system out of the sheet and, when the system
// shows names, sets the staff-name offset to `extent` and files the entry again.
void PlaceStaffNames(GraphicPort* port, WindowSheet* sheet, System* system, int32_t extent, bool showNames);

// Whether a staff joined by the connection lies in the run of the system's
// staves from `first` down to `last`, both included; `last` must come at or
// after `first` (assertion "st").
bool ConnectionSpansStaves(Connection* connection, System* system, Staff* first, Staff* last);
