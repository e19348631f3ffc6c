#include "model/marks/ScopedClip.h"

#include "port/GraphicPort.h"
#include "port/WRegion.h"

namespace {
// Far beyond any page, in page units: the clip of a port that has none.
constexpr int32_t kUnclipped = 1000000;
} // namespace

ScopedClip::ScopedClip(GraphicPort* port, const Rect& rect) : _port(port) {
    _saved = port->NewRegion();
    port->GetClip(_saved);
    if (port->EmptyRegion(_saved)) {
        Point topLeft{-kUnclipped, -kUnclipped}, bottomRight{kUnclipped, kUnclipped};
        port->RectRegion(_saved, &topLeft, &bottomRight);
    }
    _piece = port->NewRegion();
    Point topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    port->RectRegion(_piece, &topLeft, &bottomRight);
    _clip = port->SectRegions(_piece, _saved);
    port->SetClip(_clip);
}

ScopedClip::~ScopedClip() {
    _port->SetClip(_saved);
    delete _clip;
    delete _piece;
    delete _saved;
}
