/*
 * Builds, copies and assigns the path down to a connection; assignment returns a copy, so changing
 * its result leaves the assigned coordinate alone.
 */
#include "model/structure/coordinates/ConnectionCrd.h"

ConnectionCrd::ConnectionCrd(Document* document, Page* page, System* system, Connection* connection)
    : DocCrd(document), SystemCrd(document, page, system), connection(connection) {}

ConnectionCrd::ConnectionCrd(const ConnectionCrd& other)
    : ConnectionCrd(other.document, other.page, other.system, other.connection) {}

ConnectionCrd ConnectionCrd::operator=(const ConnectionCrd& other) {
    AssignLevels(other);
    return *this;
}
