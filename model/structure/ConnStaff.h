#pragma once

#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// One joined staff of a connection. Record of 16 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class ConnStaff {
public:
    virtual ~ConnStaff();

    Bot2<3> _staff;                      // 4: member: staff (StaffConnStaffRel)
    Bot3T<ConnStaff, 42, 3> _connection; // 12: member: connection (ConnConnStaffRel)
};

#pragma pack(pop)

ROLE_MEMBER(ConnStaff, _connection);

static_assert(sizeof(ConnStaff) == 16);
static_assert(offsetof(ConnStaff, _staff) == 4);
static_assert(offsetof(ConnStaff, _connection) == 12);
