#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class Document;
class GraphicPort;

// A connection sign joining a run of staff groups, as the staff settings
// dialog makes it from the staves selected in its list. Runs inside the
// caller's edit step.

// In every system, a connection of the kind (Connection::kLine without a
// symbol, kBrace with the font symbol "Brace", kBracket with "Bracket") from
// the first staff of the first group's entry to the last staff of the last
// group's entry; the groups are given top down. A system that lacks either
// entry is left alone, and so is one that already has a connection of that
// kind over exactly those staves: the same click twice makes no second sign.
// Unknown kinds and an empty run change nothing.
void SetStaffConnections(GraphicPort* port, Document* document, const std::vector<AllStaff*>& groups,
                         uint8_t kind);
// Whether SetStaffConnections with the same arguments would make a sign in
// some system; a command that would change nothing opens no edit step.
bool WouldConnectStaves(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind);
