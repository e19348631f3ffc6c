#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class Connection;
class Document;
class GraphicPort;
class Staff;
class System;
class WindowSheet;
class WindowZuna;

// The connection buttons of the staff dialogs: a line, brace, bracket or
// invisible connection over a run of staves, toggled in every system. Where
// a connection of that kind already joins exactly the same first and last
// staff it goes, otherwise one is added with an end on every staff of the
// run. The connections of a document share the "Brace" and "Bracket" symbols
// with one reference between them: it is acquired when the first connection
// that draws it comes and given back when the last one goes. The system's
// connection layout places the signs when it next draws. Runs inside the
// caller's edit step; the caller redraws afterwards.
namespace ConnectionInsertion {

// Over the staves from the first staff of the first group's entry down to
// the last staff of the last group's entry, in every system of the window's
// document (a group without an entry in a system fails with "multi_staff").
// A list whose first group lies below its last is taken in the other order.
void SetStaffConnections(WindowZuna* window, const std::vector<AllStaff*>& groups, uint8_t kind);
// Toggles the connection in one system; the top staff must not lie below the bottom staff.
void ConnectStaves(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                   Staff* bottom, uint8_t kind);
// A connection of the kind whose first end is on the top staff and whose last end is on the bottom staff.
bool ConnectionExists(Document* document, System* system, Staff* top, Staff* bottom, uint8_t kind);
// Deletes the connections of the kind whose first and last ends lie on the
// document staves of the top and bottom staff, taken out of the sheet first.
void RemoveConnection(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                      Staff* bottom, uint8_t kind);

} // namespace ConnectionInsertion
