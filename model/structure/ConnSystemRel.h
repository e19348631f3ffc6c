#pragma once

#include "model/structure/Connection.h"
#include "model/structure/SingleCollectionRel.h"
#include "model/structure/System.h"

class Page;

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
    // The system of the page whose connections hold the connection; a
    // connection that no system of the page holds fails with "found".
    static System* FindSystem(Connection* connection, Page* page);
};
