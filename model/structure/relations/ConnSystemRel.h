#pragma once

#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/SingleCollectionRel.h"
#include "model/structure/staves/Connection.h"

// The staff connections of a system (collection 43). A single collection of kind 3; every link write passes
// the undo barrier.
class ConnSystemRel
    : private SingleCollectionRel<System, Top3T<System, 43, 3>, Connection, Bot3T<Connection, 43, 3>> {
public:
    using SingleCollectionRel::Cursor;
    using SingleCollectionRel::Member;
    using SingleCollectionRel::Owner;

    static void Link(System* system, Connection* connection);
    // The connection must be a member of the system.
    static void Unlink(System* system, Connection* connection);

    // The system of the page whose connections include the connection; fails
    // with "found" when none does.
    static System* FindSystem(Connection* connection, Page* page);
};
