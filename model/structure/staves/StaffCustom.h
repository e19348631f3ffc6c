#pragma once

#include "model/structure/staves/MultiStaff.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

class StaffBot;

#pragma pack(push, 2)

// A staff entry made of several sub-staves (StaffBot) stacked from the top
// with a gap between them: one instrument drawn on more than one staff. It
// owns its sub-staves; they are removed with RemoveStaves before the group is
// destroyed. Registered as "StaffCustom", record of 44 bytes, virtual-table
// word at 0.
class StaffCustom : public MultiStaff {
    PERSISTENT_OBJECT(StaffCustom);

public:
    // `count` sub-staves of `lineCount` lines, the first at `top`, each next one
    // a gap below the bottom line of the one above.
    StaffCustom(int32_t top, int32_t left, int32_t right, int32_t lineSpace, int16_t count, int16_t lineCount,
                int32_t gap, int16_t flag);
    explicit StaffCustom(RestoreTag tag) : MultiStaff(tag) {}
    ~StaffCustom() override;

    // Links the sub-staff last into the group (both must be given).
    static void AddStaff(StaffCustom* group, StaffBot* subStaff);

    // A copy of every sub-staff (same tops, lines, spacing and flag) moved to x.
    MultiStaff* CloneAt(int32_t x) override;
    void DrawLines(GraphicPort* port) override;
    int32_t GetHeight() const override;
    bool IsCustom() const override { return true; }
    // Hands every sub-staff to the staff removal, then frees it.
    void RemoveStaves(WindowZuna* window, System* system) override;
    int32_t GetLineSpace() const override;
    int32_t GetTop() const override;
    int32_t GetLeft() const override;
    void SetLineSpace(int32_t space) override;
    // Moves every sub-staff by y - the current top.
    void SetTop(int32_t y) override;
    int32_t GetBottom() const override;

    int16_t GetStaffCount() const { return _staffCount; }
    // The first sub-staff's line count.
    int16_t GetLineCount() const;
    // The top and the bottom sub-staff; null without sub-staves.
    StaffBot* FirstSubStaff() const;
    StaffBot* LastSubStaff() const;
    // The sub-staff after the given one, null after the last.
    static StaffBot* NextSubStaff(StaffBot* subStaff);

private:
    explicit StaffCustom(int16_t count) : _staffCount(count) {}
    StaffBot* CheckedFirst() const;

    uint8_t _dummy5[8]; // 28: the empty dummy5 part; stored as they are

public:
    TopT<StaffCustom, 5, 3> _subStaves; // 36: owner: sub-staves (StaffCustomStaffBotRel)

private:
    int16_t _staffCount;    // 40
    uint8_t _reserved42[2]; // 42: stored as they are
};

#pragma pack(pop)

ROLE_MEMBER(StaffCustom, _subStaves);

template <> struct RecordLayout<StaffCustom> {
    static_assert(sizeof(StaffCustom) == 44);
    static_assert(offsetof(StaffCustom, _dummy5) == 28);
    static_assert(offsetof(StaffCustom, _subStaves) == 36);
    static_assert(offsetof(StaffCustom, _staffCount) == 40);
    static_assert(offsetof(StaffCustom, _reserved42) == 42);
};
