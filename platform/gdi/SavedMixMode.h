#pragma once

#include "platform/gdi/GdiTypes.h"

namespace gdi {

class DeviceContext;

// Selects a mix mode into a device context for a scope and the previous one
// again at the scope's end. A null context does nothing.
class SavedMixMode {
public:
    SavedMixMode(DeviceContext* dc, MixMode mode);
    ~SavedMixMode();
    SavedMixMode(const SavedMixMode&) = delete;
    SavedMixMode& operator=(const SavedMixMode&) = delete;

private:
    DeviceContext* _dc;
    MixMode _previous = MixMode::Copy;
};

} // namespace gdi
