#pragma once

#include "port/Point.h"

class GraphicPort;

// Keeps a port's device offset for a scope and sets it again at the scope's
// end, so that a pass may move the offset freely while it draws.
class SavedDeviceOffset {
public:
    explicit SavedDeviceOffset(GraphicPort& port);
    ~SavedDeviceOffset();
    SavedDeviceOffset(const SavedDeviceOffset&) = delete;
    SavedDeviceOffset& operator=(const SavedDeviceOffset&) = delete;

    // The offset kept.
    Point Offset() const { return _offset; }

private:
    GraphicPort& _port;
    Point _offset;
};
