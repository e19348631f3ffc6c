#pragma once

#include "platform/gdi/Region.h"

namespace gdi {

class DeviceContext;

// Keeps a device context's clip region for a scope and selects it again at
// the scope's end. A context without a clip gets none back, or the fallback
// region when one is given. A null context does nothing.
class SavedClip {
public:
    explicit SavedClip(DeviceContext* dc);
    SavedClip(DeviceContext* dc, const Region& fallback);
    ~SavedClip();
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    DeviceContext* _dc;
    Region _saved;
    bool _hadClip = false;
};

} // namespace gdi
