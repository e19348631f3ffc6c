#pragma once

#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A system of a page: its staff entries, measures and staff connections, and
// its extent on the document's horizontal axis. Record of 42 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class System {
public:
    virtual ~System();

    Bot2<3> _page;                     // 4: member: page (PageSystemRel)
    Top<3> _staves;                    // 12: owner: staff entries (SystemStaffRel)
    Top<3> _measures;                  // 16: owner: measures (SystemMeasureRel)
    Top3T<System, 43, 3> _connections; // 20: owner: staff connections (ConnSystemRel)
    int32_t _left;                     // 24: left x on the document axis
    int32_t _top;                      // 28: top y on the page
    int32_t _right;                    // 32: right x on the document axis
    int32_t _height;                   // 36
    int16_t _measureCount;             // 40: measures in the system
};

#pragma pack(pop)

ROLE_MEMBER(System, _connections);

static_assert(sizeof(System) == 42);
static_assert(offsetof(System, _page) == 4);
static_assert(offsetof(System, _staves) == 12);
static_assert(offsetof(System, _measures) == 16);
static_assert(offsetof(System, _connections) == 20);
static_assert(offsetof(System, _left) == 24);
static_assert(offsetof(System, _top) == 28);
static_assert(offsetof(System, _right) == 32);
static_assert(offsetof(System, _height) == 36);
static_assert(offsetof(System, _measureCount) == 40);
