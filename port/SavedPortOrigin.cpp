/*
 * Uses the port at both ends of the scope, so it must be non-null and outlive this object.
 */
#include "port/SavedPortOrigin.h"

#include "port/GraphicPort.h"

SavedPortOrigin::SavedPortOrigin(GraphicPort* port) : _port(port), _origin(port->GetOrigin()) {}

SavedPortOrigin::~SavedPortOrigin() {
    _port->SetOrigin(_origin.h, _origin.v);
}
