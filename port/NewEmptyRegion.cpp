/*
 * Pairs creation with deletion, so callers can manage with the forward declaration alone.
 */
#include "port/NewEmptyRegion.h"

#include "platform/gdi/Region.h"

gdi::Region* NewEmptyRegion() {
    return new gdi::Region(gdi::IntRect{0, 0, 0, 0});
}

void DeleteRegion(gdi::Region* region) {
    delete region;
}
