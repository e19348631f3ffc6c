#pragma once

namespace gdi {
class Region;
}

// A new empty rectangular region (0, 0, 0, 0) of the graphics layer, owned by
// the caller, and its release.
gdi::Region* NewEmptyRegion();
void DeleteRegion(gdi::Region* region);
