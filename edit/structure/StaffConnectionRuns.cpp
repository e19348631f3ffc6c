#include "edit/structure/StaffConnectionRuns.h"

#include "model/marks/FontSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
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

namespace {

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

bool HasConnection(System* system, uint8_t kind, Staff* first, Staff* last) {
    for (Connection* connection : Children<ConnSystemRel>(system)) {
        if (connection->GetKind() != kind) continue;
        ConnStaff* top = connection->GetFirstConnStaff();
        ConnStaff* bottom = connection->GetLastConnStaff();
        if (top && bottom && StaffConnStaffRel::GetStaff(top) == first &&
            StaffConnStaffRel::GetStaff(bottom) == last)
            return true;
    }
    return false;
}

void Connect(System* system, uint8_t kind, FontSymbol* glyph, Staff* first, Staff* last) {
    auto* connection = new Connection(kind, -1, glyph);
    ConnSystemRel::Link(system, connection);
    bool inside = false;
    for (Staff* staff : SystemStaffIterator(system)) {
        inside = inside || staff == first;
        if (!inside) continue;
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(connection, end);
        StaffConnStaffRel::Link(staff, end);
        if (staff == last) break;
    }
    connection->SetXPos(0);
    connection->SetTop(first->GetTop());
    connection->SetBottom(last->GetBottom());
}

// The first and last staff a connection over the groups joins in the
// system; false when the system lacks either group or already has one of the
// kind over them.
bool RunOfSystem(System* system, const std::vector<AllStaff*>& groups, uint8_t kind, Staff*& first,
                 Staff*& last) {
    MultiStaff* top = EntryOf(system, groups.front());
    MultiStaff* bottom = EntryOf(system, groups.back());
    first = top ? top->FirstStaff() : nullptr;
    last = bottom ? LastStaffOfEntry(system, bottom) : nullptr;
    return first && last && !HasConnection(system, kind, first, last);
}

bool IsValidRun(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind) {
    return document && !groups.empty() && kind <= Connection::kBracket;
}

} // namespace

bool WouldConnectStaves(Document* document, const std::vector<AllStaff*>& groups, uint8_t kind) {
    if (!IsValidRun(document, groups, kind)) return false;
    Staff* first = nullptr;
    Staff* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (RunOfSystem(system, groups, kind, first, last)) return true;
    return false;
}

void SetStaffConnections(GraphicPort* port, Document* document, const std::vector<AllStaff*>& groups,
                         uint8_t kind) {
    if (!IsValidRun(document, groups, kind)) return;
    FontSymbol* glyph = nullptr;
    if (kind != Connection::kLine) {
        // Connection signs share their glyph with the document.
        const char* name = kind == Connection::kBrace ? "Brace" : "Bracket";
        glyph = DocumentFontSymbolRel::Find(document, name);
        if (!glyph) glyph = AcquireFontSymbol(port, document, name);
    }
    Staff* first = nullptr;
    Staff* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            if (RunOfSystem(system, groups, kind, first, last)) Connect(system, kind, glyph, first, last);
}
