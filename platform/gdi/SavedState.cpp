/*
 * Pairs one Save with one Restore(-1); the context must outlive the scope.
 */
#include "platform/gdi/SavedState.h"

#include "platform/gdi/DeviceContext.h"

namespace gdi {

SavedState::SavedState(DeviceContext* dc) : _dc(dc) {
    if (_dc) _dc->Save();
}

SavedState::~SavedState() {
    if (_dc) _dc->Restore(-1);
}

} // namespace gdi
