#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/StaffCrd.h"

// The handle of a staff of a system: dragging it up or down moves the staff.
// It keeps a copy of the staff's coordinate, which places it; its square has
// the staff's line space.
class StaffCP : public ControlPoint {
public:
    // How far left of the staff's left edge and above its top the square stands.
    static constexpr int32_t kBesideStaff = 100;

    StaffCP(int32_t x, int32_t y, const StaffCrd& coordinate);
    ~StaffCP() override;

    // The offsets of the handle: x = staff left − system left − 100, y = staff top − 100.
    static Point PlaceFor(const StaffCrd& coordinate);

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    StaffCrd* GetStaffCrd() { return &_staffCrd; }

private:
    StaffCrd _staffCrd;
};
