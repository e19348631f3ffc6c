/*
 * The destructor puts back what SetMixMode returned, so overlapping scopes must end in reverse
 * order.
 */
#include "platform/gdi/SavedMixMode.h"

#include "platform/gdi/DeviceContext.h"

namespace gdi {

SavedMixMode::SavedMixMode(DeviceContext* dc, MixMode mode) : _dc(dc) {
    if (_dc) _previous = _dc->SetMixMode(mode);
}

SavedMixMode::~SavedMixMode() {
    if (_dc) _dc->SetMixMode(_previous);
}

} // namespace gdi
