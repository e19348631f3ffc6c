#pragma once

#include "model/structure/relations/SingleCollectionRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"

// The ends of a staff connection, one per joined staff (collection 42). A single collection of kind 3; every
// link write passes the undo barrier.
class ConnConnStaffRel
    : private SingleCollectionRel<Connection, RoleAt<Connection, Top3<3>, offsetof(Connection, _connStaves)>,
                                  ConnStaff, Bot3T<ConnStaff, 42, 3>> {
public:
    using SingleCollectionRel::Cursor;
    using SingleCollectionRel::Member;
    using SingleCollectionRel::Owner;

    static void Link(Connection* connection, ConnStaff* end);
    // The end must be a member of the connection.
    static void Unlink(Connection* connection, ConnStaff* end);
};
