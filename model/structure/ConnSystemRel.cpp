#include "model/structure/ConnSystemRel.h"

void ConnSystemRel::Link(System* system, Connection* connection) {
    SingleCollectionRel::Link(system, connection);
}
void ConnSystemRel::Unlink(System* system, Connection* connection) {
    SingleCollectionRel::Unlink(system, connection);
}
