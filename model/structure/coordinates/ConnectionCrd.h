/*
 * Adds a connection below the document, page and system levels, which sit in a virtual base so
 * that a class joining this path with another holds them once.
 */
#pragma once

#include "model/structure/coordinates/SystemCrd.h"

// Coordinate of a staff connection (a bracket or brace) of a system.
class ConnectionCrd : public virtual SystemCrd {
public:
    ConnectionCrd(Document* document, Page* page, System* system, Connection* connection);
    ConnectionCrd(const ConnectionCrd& other);
    ConnectionCrd operator=(const ConnectionCrd& other);

    Connection* GetConnection() const { return connection; }
    operator Connection*() const { return connection; }
    Connection* SetConnection(Connection* value) { return connection = value; }

    Connection* connection;

protected:
    // Upper levels go first, through SystemCrd; a derived class calls this for the whole branch.
    void AssignLevels(const ConnectionCrd& other) {
        SystemCrd::AssignLevels(other);
        connection = other.connection;
    }
};
