#pragma once

#include "port/Point.h"

class GraphicPort;

// Keeps a port's origin for a scope and sets it again at the scope's end, so
// that a pass may read the bounds of objects that set the origin to their
// system's and back to (0, 0).
class SavedPortOrigin {
public:
    explicit SavedPortOrigin(GraphicPort* port);
    ~SavedPortOrigin();
    SavedPortOrigin(const SavedPortOrigin&) = delete;
    SavedPortOrigin& operator=(const SavedPortOrigin&) = delete;

private:
    GraphicPort* _port;
    Point _origin;
};
