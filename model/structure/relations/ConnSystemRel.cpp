/*
 * Forwards linking and unlinking to the collection base, both with the system named. FindSystem
 * needs the page because it gets the holder by searching that page's systems, not from the
 * connection alone.
 */
#include "model/structure/relations/ConnSystemRel.h"

#include "model/structure/iterators/HolderSearch.h"
#include "model/structure/relations/PageSystemRel.h"
#include "platform/AssertFailed.h"

void ConnSystemRel::Link(System* system, Connection* connection) {
    SingleCollectionRel::Link(system, connection);
}
void ConnSystemRel::Unlink(System* system, Connection* connection) {
    SingleCollectionRel::Unlink(system, connection);
}

System* ConnSystemRel::FindSystem(Connection* connection, Page* page) {
    System* system = FindHolder<PageSystemRel, ConnSystemRel>(page, connection);
    Check(system != nullptr, "found", "ConnSystemRel", 16);
    return system;
}
