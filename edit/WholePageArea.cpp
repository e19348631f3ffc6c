#include "edit/WholePageArea.h"

#include "edit/EditRange.h"
#include "model/structure/document/Document.h"
#include "port/GraphicPort.h"
#include "port/WRegion.h"

WholePageArea::WholePageArea() {
    GraphicPort* port = EditRange::Port();
    WRegion* marked = EditRange::Region();
    if (!port || (marked && !port->EmptyRegion(marked))) return;
    _port = port;
    _region = port->NewRegion();
    // The region is built as the marked area is kept: in page units at the
    // page's own origin, whatever part of the page the window shows.
    const Point origin = port->GetOrigin();
    const Point offset = port->GetDeviceOffset();
    port->SetOrigin(0, 0);
    port->SetDeviceOffset(0, 0);
    // A page's width beyond each side and its height above and below take
    // in whatever stands in the margins.
    Point topLeft{-Document::_pageWidth, -Document::_pageHeight};
    Point bottomRight{2 * Document::_pageWidth, 2 * Document::_pageHeight};
    port->RectRegion(_region, &topLeft, &bottomRight);
    port->SetOrigin(origin.h, origin.v);
    port->SetDeviceOffset(offset.h, offset.v);
    EditRange::SetRegion(_region);
}

WholePageArea::~WholePageArea() {
    if (!_region) return;
    if (EditRange::Region() == _region) EditRange::SetRegion(nullptr);
    delete _region;
}
