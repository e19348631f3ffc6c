/*
 * Reads the offset at construction and writes it back at destruction, so the port must outlive
 * this object.
 */
#include "port/SavedDeviceOffset.h"

#include "port/GraphicPort.h"

SavedDeviceOffset::SavedDeviceOffset(GraphicPort& port) : _port(port), _offset(port.GetDeviceOffset()) {}

SavedDeviceOffset::~SavedDeviceOffset() {
    _port.SetDeviceOffset(_offset.h, _offset.v);
}
