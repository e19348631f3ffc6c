#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class Connection;
class Document;
class FontSymbol;
class GraphicPort;
class Staff;
class System;
class WindowSheet;

// Connection signs over runs of staves: the one place where connections are
// made and given up. The connections of a document share the "Brace" and
// "Bracket" symbols with one reference between them: it is acquired when the
// first connection that draws the symbol comes and given back when the last
// one goes. Everything here runs inside the caller's edit step.

// The symbol a connection of the kind draws (null for a line or an invisible
// connection), with the connections' reference taken when no connection of
// the document draws it yet.
FontSymbol* AcquireConnectionSymbol(GraphicPort* port, Document* document, uint8_t kind);
// Gives the connections' reference of each symbol back once no connection of
// the document draws it any more; the symbols are those drawn by connections
// just taken out of the document (each is given back at most once).
void ReleaseUnusedConnectionSymbols(Document* document, const std::vector<FontSymbol*>& symbols);
// A connection linked to the system at the offset, with an end on every staff
// of the system from `first` down to `last`, spanning their tops and bottoms.
Connection* MakeConnection(System* system, uint8_t kind, int32_t xPos, FontSymbol* symbol, Staff* first,
                           Staff* last);

// The staff settings dialog, the new-document wizard and the staves being
// added: in every system, a connection of the kind (Connection::kLine without
// a symbol, kBrace with the font symbol "Brace", kBracket with "Bracket") from
// the first staff of the first group's entry to the last staff of the last
// group's entry; a list whose first group lies below its last is taken in the
// other order. A system that lacks either entry is left alone, and so is one
// that already has a connection of that kind over exactly those staves: the
// same click twice makes no second sign. Unknown kinds and an empty run change
// nothing.
void SetStaffConnections(GraphicPort* port, Document* document, const std::vector<AllStaff*>& groups,
                         uint8_t kind);
// Whether SetStaffConnections with the same arguments would make a sign in
// some system; a command that would change nothing opens no edit step.
bool WouldConnectStaves(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind);
// Whether the groups form a run that every system holds and the kind is one
// of the four: what the connection buttons may toggle.
bool IsConnectableRun(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind);

// The connection buttons: a line, brace, bracket or invisible connection over
// the run of the groups toggled in every system (a group without an entry in a
// system fails with "multi_staff"). Where a connection of that kind already
// joins exactly the same first and last staff it goes, taken out of the sheet
// first; otherwise one is added. The caller redraws afterwards.
void ToggleStaffConnections(GraphicPort* port, WindowSheet* sheet, Document* document,
                            const std::vector<AllStaff*>& groups, uint8_t kind);
// A button that joins with several kinds at once (a bracket and a brace):
// in every system, where every kind already joins exactly these staves they
// all go; otherwise each kind that is missing is added, so that the staves
// get what the button shows whichever of the signs they had. One kind alone
// toggles as ToggleStaffConnections.
void ToggleStaffConnectionKinds(GraphicPort* port, WindowSheet* sheet, Document* document,
                                const std::vector<AllStaff*>& groups, const std::vector<uint8_t>& kinds);
// The unjoined staves' button: in every system, every connection whose first
// and last ends both lie on the run of the groups (from the first staff of
// the first group's entry to the last staff of the last group's entry) goes,
// taken out of the sheet first; connections that reach beyond the run stay.
// A system that lacks either entry is left alone.
void UnjoinStaves(WindowSheet* sheet, Document* document, const std::vector<AllStaff*>& groups);
// Whether UnjoinStaves with the same arguments would take a connection away.
bool WouldUnjoinStaves(Document* document, const std::vector<AllStaff*>& groups);
// Toggles the connection in one system; the top staff must not lie below the
// bottom staff. A new one stands left of the connections over the same staves,
// a line one line space further out.
void ConnectStaves(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                   Staff* bottom, uint8_t kind);
// A connection of the kind whose first end is on the top staff and whose last end is on the bottom staff.
bool ConnectionExists(Document* document, System* system, Staff* top, Staff* bottom, uint8_t kind);
// Deletes the connections of the kind whose first and last ends lie on the
// document staves of the top and bottom staff, taken out of the sheet first.
void RemoveConnection(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                      Staff* bottom, uint8_t kind);
