#pragma once

#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A system of a page: its staff entries, measures and staff connections, and
// its extent on the document's horizontal axis (all systems of a document lie
// end to end on it). Its content stores y relative to its top and x on that
// axis, and is drawn with the port origin at (left - page left margin, - top).
// Record of 42 bytes, virtual-table word at 0.
class System {
    PERSISTENT_OBJECT(System);

public:
    // An unlinked system without measures.
    System(int32_t left, int32_t top, int32_t right, int32_t height);
    explicit System(RestoreTag) {}
    // Unlinked from everything before.
    virtual ~System();

    int32_t GetLeft() const { return _left; }
    int32_t GetTop() const { return _top; }
    int32_t GetRight() const { return _right; }
    int32_t GetHeight() const { return _height; }
    int32_t GetWidth() const { return _right - _left; }
    int32_t GetBottom() const { return _top + _height; }
    void SetLeft(int32_t x);
    void SetRight(int32_t x);
    void SetTop(int32_t y);
    void SetHeight(int32_t height);

    // Kept by the operations that move measures between systems.
    int16_t GetMeasureCount() const { return _measureCount; }
    void SetMeasureCount(int16_t count);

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
