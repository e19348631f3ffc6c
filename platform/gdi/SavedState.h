#pragma once

namespace gdi {

class DeviceContext;

// Saves a device context's state (pen, brush, font, origins, clip, modes) for
// a scope and restores it at the scope's end. A null context does nothing, so
// that callers drawing through a port without a context need no branch.
class SavedState {
public:
    explicit SavedState(DeviceContext* dc);
    ~SavedState();
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    DeviceContext* _dc;
};

} // namespace gdi
