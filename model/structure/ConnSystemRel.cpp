/*
 * Links connections into a system's collection, and finds a connection's system by searching the
 * systems of a given page and comparing pointers.
 */
#include "model/structure/ConnSystemRel.h"

#include "model/structure/PageSystemRel.h"
#include "store/AssertFailed.h"

void ConnSystemRel::Link(System* system, Connection* connection) {
    SingleCollectionRel::Link(system, connection);
}
void ConnSystemRel::Unlink(System* system, Connection* connection) {
    SingleCollectionRel::Unlink(system, connection);
}

System* ConnSystemRel::FindSystem(Connection* connection, Page* page) {
    PageSystemRel::Cursor systems(PageSystemRel::Owner::PartOf(page));
    while (auto* systemPart = systems.Next()) {
        System* system = PageSystemRel::Member::ObjectOf(systemPart);
        // A new cursor for each system starts the inner search at that system's own connections.
        Cursor connections(Owner::PartOf(system));
        while (auto* part = connections.Next())
            if (Member::ObjectOf(part) == connection) return system;
    }
    // Reached when no system matched, which includes a page without systems.
    AssertFailed("found", "ConnSystemRel", 16);
}
