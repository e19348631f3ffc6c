/*
 * Forwards to the collection base, which takes the connection for unlinking as well as for
 * linking.
 */
#include "model/structure/relations/ConnConnStaffRel.h"

void ConnConnStaffRel::Link(Connection* connection, ConnStaff* end) {
    SingleCollectionRel::Link(connection, end);
}
void ConnConnStaffRel::Unlink(Connection* connection, ConnStaff* end) {
    SingleCollectionRel::Unlink(connection, end);
}
