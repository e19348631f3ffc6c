#pragma once

#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An ordinary staff: a Staff (its lines, part at 0) and a staff entry of its
// system (its name, part at 38) at once. The two parts draw apart: a
// SimpleStaff is filed in the window sheet as each of them, so callers pick a
// part (Staff* or MultiStaff*) before drawing. Registered as "SimpleStaff",
// record of 78 bytes, virtual-table words at 0 and 38.
class SimpleStaff : public Staff, public MultiStaff {
    PERSISTENT_OBJECT(SimpleStaff);

public:
    // The staff-adding operation passes 5 lines and flag 1, at the system's
    // left and right x; the links stay clear.
    SimpleStaff(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace, int16_t flag);
    explicit SimpleStaff(RestoreTag tag) : Staff(tag), MultiStaff(tag) {}
    ~SimpleStaff() override;

    // Same top and spacing, moved to x, always 5 lines and flag 1.
    MultiStaff* CloneAt(int32_t x) override;
    void DrawLines(GraphicPort* port) override { Staff::DrawLines(port); }
    int32_t GetHeight() const override { return Staff::GetHeight(); }
    // Removes this staff from the system.
    void RemoveStaves(WindowZuna* window, System* system) override;
    int32_t GetLineSpace() const override { return Staff::GetLineSpace(); }
    int32_t GetTop() const override { return Staff::GetTop(); }
    int32_t GetLeft() const override { return Staff::GetLeft(); }
    void SetLineSpace(int32_t space) override { Staff::SetLineSpace(space); }
    void SetTop(int32_t y) override { Staff::SetTop(y); }
    int32_t GetBottom() const override { return Staff::GetBottom(); }

private:
    uint8_t _reserved66[12]; // 66: stored as they are
};

#pragma pack(pop)

template <> struct RecordLayout<SimpleStaff> {
    static_assert(sizeof(SimpleStaff) == 78);
    static_assert(offsetof(SimpleStaff, _reserved66) == 66);
};
