/*
 * Makes, finds and removes the signs (braces, brackets, lines) that join staves at the start of
 * systems. Callers name a run by its staff groups; SpanOfRun turns it into a first and last staff
 * in each system, since every system has its own staves. On that span one set of functions adds
 * missing connections, one removes whatever lies within it, and one toggles. A connection holds
 * one ConnStaff per staff it covers, and its first and last ends identify it. Connections of a
 * kind share one font symbol of the document, which is released only when no connection uses it
 * any more.
 */
#include "edit/structure/StaffConnectionRuns.h"

#include "display/ConnectionLayout.h"
#include "display/WindowSheet.h"
#include "edit/structure/StructureDestruction.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {

constexpr const char* kStaffConnectionRunsModule = "ConnectionInsertion";
constexpr int kNotInSystem = -1;

const char* SymbolName(uint8_t kind) {
    switch (kind) {
    case Connection::kBrace:
        return "Brace";
    case Connection::kBracket:
        return "Bracket";
    default:
        // Other kinds, such as kLine, have no glyph, and their connections are made with a null
        // symbol.
        return nullptr;
    }
}

// Compares pointers only and does not look into the symbol.
bool SymbolInUse(Document* document, FontSymbol* symbol) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Connection* connection : Children<ConnSystemRel>(system))
                if (connection->GetSymbol() == symbol) return true;
    return false;
}

// A copy of the list, so that callers can destroy connections while they loop over it.
std::vector<Connection*> ConnectionsOfInStaffConnectionRuns(System* system) {
    return CollectChildren<ConnSystemRel>(system);
}

// A missing end gives a null staff, which StaffIndex then reports as kNotInSystem.
Staff* StaffOfEnd(ConnStaff* end) {
    return end ? StaffConnStaffRel::GetStaff(end) : nullptr;
}

DocStaff* DocStaffOfEnd(ConnStaff* end) {
    Staff* staff = StaffOfEnd(end);
    return staff ? DocStaffStaffRel::GetDocStaff(staff) : nullptr;
}

// Groups belong to the whole score and entries to one system; this finds the group's entry here,
// or null when the system does not show the group.
MultiStaff* EntryOf(System* system, AllStaff* group) {
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        if (entry->GetAllStaff() == group) return entry;
    return nullptr;
}

// The last staff of an entry: itself when simple, a group's bottom sub-staff.
Staff* LastStaffOfEntry(System* system, MultiStaff* entry) {
    SystemStaffIterator walk(system);
    walk.SetChild(entry);
    return walk.Previous();
}

// The position of the staff among the system's staves, kNotInSystem when it is not one of them.
int StaffIndex(System* system, Staff* staff) {
    int index = 0;
    for (Staff* each : SystemStaffIterator(system)) {
        if (each == staff) return index;
        ++index;
    }
    return kNotInSystem;
}

// The first and last staff of the run of the groups' entries in the system,
// top down whichever order the groups come in; false when the system lacks
// either entry.
bool SpanOfRun(System* system, const std::vector<AllStaff*>& groups, Staff*& first, Staff*& last) {
    // Only the first and last groups count; those between them are not looked up. With a single
    // group both are the same entry, and the span runs from its first to its last staff.
    MultiStaff* top = EntryOf(system, groups.front());
    MultiStaff* bottom = EntryOf(system, groups.back());
    if (!top || !bottom) return false;
    first = top->FirstStaff();
    last = LastStaffOfEntry(system, bottom);
    if (!first || !last) return false;
    // The groups came bottom up. Say the front group has staves 1 and 2 and the back group staff
    // 0: first is 1 and last is 0, so the ends are taken again from the other entries and the span
    // becomes 0 to 2.
    if (StaffIndex(system, first) > StaffIndex(system, last)) {
        first = bottom->FirstStaff();
        last = LastStaffOfEntry(system, top);
    }
    return first && last;
}

// The span of the run in a system that has no connection of the kind over it yet.
bool NewRunOfSystem(System* system, const std::vector<AllStaff*>& groups, uint8_t kind, Staff*& first,
                    Staff*& last) {
    return SpanOfRun(system, groups, first, last) && !ConnectionExists(nullptr, system, first, last, kind);
}

// The connections of the system whose first and last ends lie on the staves
// from `first` down to `last`.
std::vector<Connection*> ConnectionsWithin(System* system, Staff* first, Staff* last) {
    const int top = StaffIndex(system, first);
    const int bottom = StaffIndex(system, last);
    std::vector<Connection*> within;
    for (Connection* connection : ConnectionsOfInStaffConnectionRuns(system)) {
        const int from = StaffIndex(system, StaffOfEnd(connection->GetFirstConnStaff()));
        const int to = StaffIndex(system, StaffOfEnd(connection->GetLastConnStaff()));
        // Both ends must lie inside. For a span of staves 1 to 2, connections over 1 to 2 or over
        // 2 alone are returned, while one over 0 to 2 reaches beyond the span and is left out.
        if (from != kNotInSystem && to != kNotInSystem && top <= from && to <= bottom)
            within.push_back(connection);
    }
    return within;
}

bool IsValidRun(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind) {
    // Kinds above kBracket are refused. The groups must not be empty because SpanOfRun reads
    // front() and back().
    return document && !groups.empty() && kind <= Connection::kBracket;
}

} // namespace

FontSymbol* AcquireConnectionSymbol(GraphicPort* port, Document* document, uint8_t kind) {
    const char* name = SymbolName(kind);
    if (!name) return nullptr;
    FontSymbol* symbol = DocumentFontSymbolRel::Find(document, name);
    // A symbol that some connection already uses is handed out without acquiring it again, so all
    // connections of the kind rest on one reference. ReleaseUnusedConnectionSymbols relies on this
    // when it releases a symbol only once.
    if (symbol && SymbolInUse(document, symbol)) return symbol;
    return AcquireFontSymbol(port, document, name);
}

// Call it after the connections are destroyed: a symbol still found on a connection is kept. Null
// entries are skipped.
void ReleaseUnusedConnectionSymbols(Document* document, const std::vector<FontSymbol*>& symbols) {
    std::vector<FontSymbol*> released;
    for (FontSymbol* symbol : symbols) {
        // The list may name a symbol several times, once for each connection removed; it must
        // still be released only once.
        if (!symbol || std::find(released.begin(), released.end(), symbol) != released.end()) continue;
        if (SymbolInUse(document, symbol)) continue;
        released.push_back(symbol);
        ReleaseFontSymbol(document, symbol);
    }
}

// `first` must not stand below `last`, and both must be staves of the system: the walk starts
// making ends at `first` and stops only at `last`, so in the wrong order it would run on to the
// system's bottom staff.
Connection* MakeConnection(System* system, uint8_t kind, int32_t xPos, FontSymbol* symbol, Staff* first,
                           Staff* last) {
    auto* connection = new Connection(kind, -1, symbol);
    ConnSystemRel::Link(system, connection);
    bool inside = false;
    // Every staff from first to last gets an end, in order from the top, so the connection's first
    // and last ends lie on the span's outer staves. ConnectionExists and ConnectionsWithin depend
    // on that.
    for (Staff* staff : SystemStaffIterator(system)) {
        inside = inside || staff == first;
        if (!inside) continue;
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(connection, end);
        StaffConnStaffRel::Link(staff, end);
        if (staff == last) break;
    }
    connection->SetXPos(xPos);
    connection->SetTop(first->GetTop());
    connection->SetBottom(last->GetBottom());
    return connection;
}

// Tests the arguments only; whether any system would change is for WouldConnectStaves to tell.
bool IsConnectableRun(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind) {
    return IsValidRun(document, groups, kind);
}

// True as soon as one system has the run but not yet this connection. SetStaffConnections uses the
// same test per system, so the answer here matches what it would do.
bool WouldConnectStaves(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind) {
    if (!IsValidRun(document, groups, kind)) return false;
    Staff* first = nullptr;
    Staff* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (NewRunOfSystem(system, groups, kind, first, last)) return true;
    return false;
}

void SetStaffConnections(GraphicPort* port, Document* document, const std::vector<AllStaff*>& groups,
                         uint8_t kind) {
    // Leaving early keeps a symbol from being acquired that no connection would then use. It also
    // makes a second call with the same groups change nothing.
    if (!WouldConnectStaves(document, groups, kind)) return;
    FontSymbol* symbol = AcquireConnectionSymbol(port, document, kind);
    Staff* first = nullptr;
    Staff* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (NewRunOfSystem(system, groups, kind, first, last))
                MakeConnection(system, kind, 0, symbol, first, last);
}

// Kind plays no part here: any connection lying wholly within the run counts.
bool WouldUnjoinStaves(Document* document, const std::vector<AllStaff*>& groups) {
    if (!document || groups.empty()) return false;
    Staff* first = nullptr;
    Staff* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (SpanOfRun(system, groups, first, last) && !ConnectionsWithin(system, first, last).empty())
                return true;
    return false;
}

void UnjoinStaves(WindowSheet* sheet, Document* document, const std::vector<AllStaff*>& groups) {
    if (!document || groups.empty()) return;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            Staff* first = nullptr;
            Staff* last = nullptr;
            // A system without the run's outer groups has nothing to unjoin.
            if (!SpanOfRun(system, groups, first, last)) continue;
            for (Connection* connection : ConnectionsWithin(system, first, last))
                DestroyConnection(sheet, document, system, connection);
        }
}

// Only the exact span counts: a brace over staves 0 to 2 does not count as one over 1 to 2.
bool ConnectionExists(Document*, System* system, Staff* top, Staff* bottom, uint8_t kind) {
    for (Connection* connection : Children<ConnSystemRel>(system))
        if (connection->GetKind() == kind && StaffOfEnd(connection->GetFirstConnStaff()) == top &&
            StaffOfEnd(connection->GetLastConnStaff()) == bottom)
            return true;
    return false;
}

void RemoveConnection(GraphicPort*, WindowSheet* sheet, Document* document, System* system, Staff* top,
                      Staff* bottom, uint8_t kind) {
    DocStaff* topStaff = DocStaffStaffRel::GetDocStaff(top);
    DocStaff* bottomStaff = DocStaffStaffRel::GetDocStaff(bottom);
    // Ends are compared by document staff, where ConnectionExists compares the staves themselves.
    // The loop does not stop at the first match, so duplicates go too.
    for (Connection* connection : ConnectionsOfInStaffConnectionRuns(system)) {
        if (connection->GetKind() != kind) continue;
        if (DocStaffOfEnd(connection->GetFirstConnStaff()) != topStaff ||
            DocStaffOfEnd(connection->GetLastConnStaff()) != bottomStaff)
            continue;
        DestroyConnection(sheet, document, system, connection);
    }
}

void ConnectStaves(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                   Staff* bottom, uint8_t kind) {
    // Acts as a toggle: a connection of the same kind over the same staves is removed instead of
    // being made twice.
    if (ConnectionExists(document, system, top, bottom, kind)) {
        RemoveConnection(port, sheet, document, system, top, bottom, kind);
        return;
    }
    // Since top's index is at least 0 and not above bottom's, this also proves that bottom is in
    // the system. MakeConnection needs exactly this order.
    Check(StaffIndex(system, top) >= 0 && StaffIndex(system, top) <= StaffIndex(system, bottom), "(Staff*)st",
          kStaffConnectionRunsModule, __LINE__);
    FontSymbol* symbol = AcquireConnectionSymbol(port, document, kind);
    // Takes the smallest x position among the connections that span these staves, never above 0.
    // With others at 0 and -120 the new one goes to -120, and a line, moved out by one more line
    // space of 50, to -170.
    int32_t offset = 0;
    for (Connection* other : ConnectionsOfInStaffConnectionRuns(system))
        if (other->GetXPos() < offset && ConnectionSpansStaves(other, system, top, bottom))
            offset = other->GetXPos();
    if (kind == Connection::kLine) offset -= top->GetLineSpace();
    MakeConnection(system, kind, offset, symbol, top, bottom);
}

void ToggleStaffConnections(GraphicPort* port, WindowSheet* sheet, Document* document,
                            const std::vector<AllStaff*>& groups, uint8_t kind) {
    if (groups.empty()) return;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            Staff* top = nullptr;
            Staff* bottom = nullptr;
            // The call inside the check also fills top and bottom, so it has to run even where the
            // check itself is of no interest.
            Check(SpanOfRun(system, groups, top, bottom), "multi_staff", kStaffConnectionRunsModule,
                  __LINE__);
            // Each system is toggled by its own state: where some have the connection and others
            // do not, the first lose it and the others gain it.
            ConnectStaves(port, sheet, document, system, top, bottom, kind);
        }
}

void ToggleStaffConnectionKinds(GraphicPort* port, WindowSheet* sheet, Document* document,
                                const std::vector<AllStaff*>& groups, const std::vector<uint8_t>& kinds) {
    if (groups.empty()) return;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            Staff* top = nullptr;
            Staff* bottom = nullptr;
            Check(SpanOfRun(system, groups, top, bottom), "multi_staff", kStaffConnectionRunsModule,
                  __LINE__);
            // Settled before anything changes, because the loop below alters what ConnectionExists
            // returns. If every kind is there, all are removed; otherwise only the missing ones
            // are made. With a brace but no bracket, the bracket is added, and a second call
            // removes both. Each kind should be listed once: when all are there, a repeated kind
            // would be removed and then made again.
            bool all = true;
            for (uint8_t kind : kinds)
                all = all && ConnectionExists(document, system, top, bottom, kind);
            // ConnectStaves takes away a connection that is there and makes one that is not.
            for (uint8_t kind : kinds)
                if (all || !ConnectionExists(document, system, top, bottom, kind))
                    ConnectStaves(port, sheet, document, system, top, bottom, kind);
        }
}
