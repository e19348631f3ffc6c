#include "tools/insert/ConnectionInsertion.h"

#include "display/ConnectionLayout.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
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
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

namespace ConnectionInsertion {
namespace {

constexpr const char* kModule = "ConnectionInsertion";

const char* GlyphName(uint8_t kind) {
    switch (kind) {
    case Connection::kBrace:
        return "Brace";
    case Connection::kBracket:
        return "Bracket";
    default:
        return nullptr;
    }
}

std::vector<Connection*> ConnectionsOf(System* system) {
    std::vector<Connection*> all;
    for (Connection* connection : Children<ConnSystemRel>(system))
        all.push_back(connection);
    return all;
}

// Whether a connection of the document other than `except` draws the symbol.
bool SymbolInUse(Document* document, FontSymbol* symbol, Connection* except) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Connection* connection : Children<ConnSystemRel>(system))
                if (connection != except && connection->GetSymbol() == symbol) return true;
    return false;
}

// The document's symbol of the kind, with the connections' reference taken
// when no connection draws it yet; null for a kind without a symbol.
FontSymbol* SymbolForKind(GraphicPort* port, Document* document, uint8_t kind) {
    const char* name = GlyphName(kind);
    if (!name) return nullptr;
    FontSymbol* symbol = DocumentFontSymbolRel::Find(document, name);
    if (symbol && SymbolInUse(document, symbol, nullptr)) return symbol;
    return AcquireFontSymbol(port, document, name);
}

DocStaff* DocStaffOfEnd(ConnStaff* end) {
    Staff* staff = end ? StaffConnStaffRel::GetStaff(end) : nullptr;
    return staff ? DocStaffStaffRel::GetDocStaff(staff) : nullptr;
}

Staff* StaffOfEnd(ConnStaff* end) {
    return end ? StaffConnStaffRel::GetStaff(end) : nullptr;
}

void DeleteConnection(Document* document, System* system, Connection* connection) {
    FontSymbol* symbol = connection->GetSymbol();
    for (ConnStaff* end : CollectChildren<ConnConnStaffRel>(connection)) {
        if (StaffConnStaffRel::GetStaff(end)) StaffConnStaffRel::Unlink(end);
        ConnConnStaffRel::Unlink(connection, end);
        delete end;
    }
    ConnSystemRel::Unlink(system, connection);
    delete connection;
    // The last connection drawing the symbol gives the connections' reference back.
    if (symbol && !SymbolInUse(document, symbol, nullptr)) ReleaseFontSymbol(document, symbol);
}

MultiStaff* EntryOf(System* system, AllStaff* group) {
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        if (entry->GetAllStaff() == group) return entry;
    Check(false, "multi_staff", kModule, __LINE__);
    return nullptr;
}

Staff* LastStaffOf(MultiStaff* entry) {
    if (auto* custom = dynamic_cast<StaffCustom*>(entry)) return custom->LastSubStaff();
    return entry->FirstStaff();
}

// The position of the staff among the system's staves, -1 when it is not one of them.
int StaffIndex(System* system, Staff* staff) {
    int index = 0;
    for (Staff* each : SystemStaffIterator(system)) {
        if (each == staff) return index;
        ++index;
    }
    return -1;
}

} // namespace

bool ConnectionExists(Document*, System* system, Staff* top, Staff* bottom, uint8_t kind) {
    for (Connection* connection : ConnectionsOf(system))
        if (connection->GetKind() == kind && StaffOfEnd(connection->GetFirstConnStaff()) == top &&
            StaffOfEnd(connection->GetLastConnStaff()) == bottom)
            return true;
    return false;
}

void RemoveConnection(GraphicPort*, WindowSheet* sheet, Document* document, System* system, Staff* top,
                      Staff* bottom, uint8_t kind) {
    DocStaff* topStaff = DocStaffStaffRel::GetDocStaff(top);
    DocStaff* bottomStaff = DocStaffStaffRel::GetDocStaff(bottom);
    for (Connection* connection : ConnectionsOf(system)) {
        if (connection->GetKind() != kind) continue;
        if (DocStaffOfEnd(connection->GetFirstConnStaff()) != topStaff ||
            DocStaffOfEnd(connection->GetLastConnStaff()) != bottomStaff)
            continue;
        if (sheet && sheet->Contains(connection)) sheet->Remove(connection, false, true);
        DeleteConnection(document, system, connection);
    }
}

void ConnectStaves(GraphicPort* port, WindowSheet* sheet, Document* document, System* system, Staff* top,
                   Staff* bottom, uint8_t kind) {
    if (ConnectionExists(document, system, top, bottom, kind)) {
        RemoveConnection(port, sheet, document, system, top, bottom, kind);
        return;
    }
    Check(StaffIndex(system, top) >= 0 && StaffIndex(system, top) <= StaffIndex(system, bottom), "(Staff*)st",
          kModule, __LINE__);
    FontSymbol* symbol = SymbolForKind(port, document, kind);
    int32_t offset = 0;
    for (Connection* other : ConnectionsOf(system))
        if (other->GetXPos() < offset && ConnectionSpansStaves(other, system, top, bottom))
            offset = other->GetXPos();
    if (kind == Connection::kLine) offset -= top->GetLineSpace();
    auto* connection = new Connection(kind, offset, symbol);
    ConnSystemRel::Link(system, connection);
    bool inside = false;
    for (Staff* staff : SystemStaffIterator(system)) {
        inside = inside || staff == top;
        if (!inside) continue;
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(connection, end);
        StaffConnStaffRel::Link(staff, end);
        if (staff == bottom) break;
    }
}

void SetStaffConnections(WindowZuna* window, const std::vector<AllStaff*>& groups, uint8_t kind) {
    if (groups.empty()) return;
    Document* document = window->GetDocument();
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            Staff* top = EntryOf(system, groups.front())->FirstStaff();
            Staff* bottom = LastStaffOf(EntryOf(system, groups.back()));
            if (StaffIndex(system, top) > StaffIndex(system, bottom)) {
                top = EntryOf(system, groups.back())->FirstStaff();
                bottom = LastStaffOf(EntryOf(system, groups.front()));
            }
            ConnectStaves(window->GetPort(), window->GetSheet(), document, system, top, bottom, kind);
        }
}

} // namespace ConnectionInsertion
