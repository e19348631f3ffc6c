#pragma once

#include "model/structure/staves/Staff.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A sub-staff of a custom staff group (StaffCustom), stacked with the others
// from the top. Registered as "StaffBot", record of 58 bytes, virtual-table
// word at 0.
class StaffBot : public Staff {
    PERSISTENT_OBJECT(StaffBot);

public:
    StaffBot(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace, int16_t flag);
    explicit StaffBot(RestoreTag tag) : Staff(tag) {}
    ~StaffBot() override;

    int32_t GetHeight() const override { return Staff::GetHeight(); }

    BotT<StaffBot, 5, 3> _staffCustom; // 38: member: custom staff (StaffCustomStaffBotRel)

private:
    uint8_t _reserved50[8]; // 50: stored as they are
};

#pragma pack(pop)

ROLE_MEMBER(StaffBot, _staffCustom);

template <> struct RecordLayout<StaffBot> {
    static_assert(sizeof(StaffBot) == 58);
    static_assert(offsetof(StaffBot, _staffCustom) == 38);
    static_assert(offsetof(StaffBot, _reserved50) == 50);
};
