/*
 * The context is held by pointer until destruction, so it must outlive this object.
 */
#include "platform/gdi/SavedClip.h"

#include "platform/gdi/DeviceContext.h"

namespace gdi {

SavedClip::SavedClip(DeviceContext* dc) : _dc(dc) {
    if (_dc) _hadClip = _dc->GetClipRegion(_saved);
}

SavedClip::SavedClip(DeviceContext* dc, const Region& fallback) : SavedClip(dc) {
    // Setting the flag makes the destructor select the fallback, not null.
    if (!_hadClip) _saved = fallback, _hadClip = true;
}

SavedClip::~SavedClip() {
    if (_dc) _dc->SelectClipRegion(_hadClip ? &_saved : nullptr);
}

} // namespace gdi
