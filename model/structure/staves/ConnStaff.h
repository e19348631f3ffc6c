#pragma once

#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// One joined staff of a staff connection: a member of its connection's ends
// and of its staff's connection ends at once. Registered as "ConnStaff",
// record of 16 bytes, virtual-table word at 0.
class ConnStaff {
    PERSISTENT_OBJECT(ConnStaff);

public:
    ConnStaff() {}
    explicit ConnStaff(RestoreTag) {}
    // Out of both relations before.
    virtual ~ConnStaff();

    Bot2<3> _staff;                      // 4: member: staff (StaffConnStaffRel)
    Bot3T<ConnStaff, 42, 3> _connection; // 12: member: connection (ConnConnStaffRel)
};

#pragma pack(pop)

ROLE_MEMBER(ConnStaff, _connection);

template <> struct RecordLayout<ConnStaff> {
    static_assert(sizeof(ConnStaff) == 16);
    static_assert(offsetof(ConnStaff, _staff) == 4);
    static_assert(offsetof(ConnStaff, _connection) == 12);
};
