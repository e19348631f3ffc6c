#pragma once

#include "port/Rect.h"

class GraphicPort;
class WRegion;

// Narrows the port's clip to a rectangle (in the port's current coordinates),
// intersected with the clip in force, for its own lifetime, and always puts the
// saved clip back when it goes. A port with no clip selected counts as
// unclipped, and stays so afterwards. The figures of spanning symbols are
// drawn whole and clipped to one piece, or to the parts of a bracket beside
// its number, through it.
class ScopedClip {
public:
    ScopedClip(GraphicPort* port, const Rect& rect);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    GraphicPort* _port;
    WRegion* _saved;
    WRegion* _piece;
    WRegion* _clip;
};
