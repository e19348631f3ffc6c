#pragma once

#include "platform/gdi/Region.h"
#include "port/WRegion.h"

#include "port/PortHeapObject.h"
#include <cstdint>

// A region in device pixels together with the zoom at which its coordinates
// were made; the port refuses to use it at another zoom. Regions come from
// the tracked allocator, so every one a caller forgets to delete shows up in
// the registry of live allocations.
class WinRegion : public WRegion, public PortHeapObject {
public:
    explicit WinRegion(int16_t zoomRatio) : _zoomRatio(zoomRatio) {}
    ~WinRegion() override = default;

    int16_t ZoomRatio() const { return _zoomRatio; }
    void SetZoomRatio(int16_t zoom) { _zoomRatio = zoom; }
    gdi::Region& Handle() { return winRgnHandle; }
    const gdi::Region& Handle() const { return winRgnHandle; }

private:
    int16_t _zoomRatio;
    gdi::Region winRgnHandle;
};
