#include "display/ConnectionLayout.h"

#include "display/WindowSheet.h"
#include "model/marks/FontSymbol.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/PageUnits.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr const char* kConnectionLayoutFile = "ZunaConn";

Staff* FirstStaffOfInConnectionLayout(Connection* connection) {
    ConnStaff* end = connection->GetFirstConnStaff();
    Check(end != nullptr, "conn_f", kConnectionLayoutFile, __LINE__);
    return StaffConnStaffRel::GetStaff(end);
}

Staff* LastStaffOf(Connection* connection) {
    ConnStaff* end = connection->GetLastConnStaff();
    Check(end != nullptr, "conn_l", kConnectionLayoutFile, __LINE__);
    return StaffConnStaffRel::GetStaff(end);
}

std::vector<Connection*> ConnectionsOfInConnectionLayout(System* system) {
    std::vector<Connection*> connections;
    for (Connection* connection : SystemConnectionIterator(system))
        connections.push_back(connection);
    return connections;
}

// The room a sign placed at `other` takes beside the staves: a brace is as wide
// as its symbol at a quarter of the height it spans; other signs count nothing.
int32_t StackedWidth(GraphicPort* port, Connection* other) {
    if (other->GetKind() != Connection::kBrace || !other->GetSymbol()) return 0;
    Staff* first = FirstStaffOfInConnectionLayout(other);
    Staff* last = LastStaffOf(other);
    int32_t size = TruncToPageUnits((static_cast<double>(last->GetBottom()) - first->GetTop()) * 0.25);
    Rect bounds;
    other->GetSymbol()->GetBounds(bounds, port, size, 100);
    return bounds.right - bounds.left;
}

// The offset of `connection`: beyond every sign already placed that shares its staves.
int32_t StackedOffset(GraphicPort* port, System* system, Connection* connection,
                      const std::vector<Connection*>& connections,
                      const std::map<Connection*, int32_t>& placed) {
    Staff* first = FirstStaffOfInConnectionLayout(connection);
    Staff* last = LastStaffOf(connection);
    int32_t x = 0;
    for (Connection* other : connections) {
        if (other == connection || !ConnectionSpansStaves(other, system, first, last)) continue;
        const auto offset = placed.find(other);
        if (offset == placed.end() || offset->second < x) continue; // not placed yet, or nearer
        x = offset->second + StackedWidth(port, other) + 100;
    }
    return x;
}

// The room the signs take beside the staves at their present offsets (an
// offset of -1, not laid out yet, counts as 0): where the names stand.
int32_t ExtentOf(GraphicPort* port, const std::vector<Connection*>& connections) {
    int32_t extent = 0;
    for (Connection* connection : connections) {
        const int32_t x = std::max(connection->GetXPos(), int32_t{0});
        extent = std::max(extent, x + connection->GetWidth(port));
    }
    return extent;
}

// Stores the connection's offset and its extent over the staves it joins;
// each is written only where it changes.
void PlaceConnection(Connection* connection, int32_t x) {
    connection->SetXPos(x);
    connection->SetTop(FirstStaffOfInConnectionLayout(connection)->GetTop());
    connection->SetBottom(LastStaffOf(connection)->GetBottom());
}

// Takes the object out of the sheet, erasing it only where the sheet shows it
// drawn: an object never drawn on this page leaves the page's ink alone.
void TakeOut(WindowSheet* sheet, DrawPatch* object) {
    if (sheet) sheet->Remove(object, sheet->Contains(object), true);
}

} // namespace

bool ConnectionSpansStaves(Connection* connection, System* system, Staff* first, Staff* last) {
    std::vector<Staff*> run;
    bool inside = false;
    bool reached = false;
    for (Staff* staff : SystemStaffIterator(system)) {
        inside = inside || staff == first;
        if (inside) run.push_back(staff);
        if (inside && staff == last) {
            reached = true;
            break;
        }
    }
    Check(reached, "st", kConnectionLayoutFile, __LINE__);
    for (ConnStaff* end : ConnectionConnStaffIterator(connection))
        if (std::find(run.begin(), run.end(), StaffConnStaffRel::GetStaff(end)) != run.end()) return true;
    return false;
}

void LayoutConnections(GraphicPort* port, System* system, bool showNames, WindowSheet* sheet) {
    Page* page = PageSystemRel::GetPage(system);
    Point origin = port->GetOrigin();
    std::vector<Connection*> connections = ConnectionsOfInConnectionLayout(system);
    // The signs and names are erased where they stand now, before their places change.
    const int32_t drawnExtent = ExtentOf(port, connections);
    for (Connection* connection : connections)
        TakeOut(sheet, connection);

    // The offsets are worked out apart from the stored ones and stored only
    // where they change, so that a redraw of an unchanged system changes
    // nothing in the document.
    std::map<Connection*, int32_t> placed;
    int32_t extent = 0;
    for (Connection* connection : connections) {
        const int32_t x = StackedOffset(port, system, connection, connections, placed);
        placed[connection] = x;
        PlaceConnection(connection, x);
        if (sheet)
            sheet->Insert(page, connection, true);
        else
            connection->Draw(port, page, false);
        extent = std::max(extent, x + connection->GetWidth(port));
    }
    if (GetPrefShowInstrumentNames()) {
        MultiStaff::SetNameIndentOf(system, drawnExtent);
        PlaceStaffNames(port, sheet, system, extent, showNames);
    }
    port->SetOrigin(origin.h, origin.v);
}

void PlaceStaffNames(GraphicPort* port, WindowSheet* sheet, System* system, int32_t extent, bool showNames) {
    Page* page = PageSystemRel::GetPage(system);
    // Every name is erased at the offset it was drawn with before the new one is set.
    for (MultiStaff* entry : SystemMultiStaffIterator(system))
        TakeOut(sheet, entry);
    if (!showNames) return;
    MultiStaff::SetNameIndentOf(system, extent);
    for (MultiStaff* entry : SystemMultiStaffIterator(system)) {
        if (sheet)
            sheet->Insert(page, entry, true);
        else
            entry->Draw(port, page, false);
    }
}

int32_t PlaceConnectionOffsets(GraphicPort* port, System* system) {
    std::vector<Connection*> connections = ConnectionsOfInConnectionLayout(system);
    std::map<Connection*, int32_t> placed;
    int32_t extent = 0;
    for (Connection* connection : connections) {
        const int32_t x = StackedOffset(port, system, connection, connections, placed);
        placed[connection] = x;
        PlaceConnection(connection, x);
        extent = std::max(extent, x + connection->GetWidth(port));
    }
    return extent;
}
