#pragma once

#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class Stringa;

#pragma pack(push, 2)

// A staff group: what the staves of one instrument share across all systems,
// its entries (one per system), its text anchors, its name and the distance to
// the staff below. It owns its name. Registered as "AllStaff", record of 20
// bytes, virtual-table word at 0.
class AllStaff {
    PERSISTENT_OBJECT(AllStaff);

public:
    // A group with a copy of the name (not null); unlinked.
    AllStaff(const char* name, int32_t distance);
    explicit AllStaff(RestoreTag) {}
    // Frees the name; the group is out of its relations before.
    virtual ~AllStaff();

    // The name, read within its pool block; empty when there is none.
    std::string_view GetName() const;
    // Destroys the old name and gives the group a copy of `name` (not null).
    void SetName(const char* name);
    int32_t GetLowerDistance() const { return _lowerDistance; }
    void SetLowerDistance(int32_t distance) { SetField(this, _lowerDistance, distance); }

    Top<3> _staffEntries;              // 4: owner: staff entries (AllMultiStaffRel)
    Top2T<AllStaff, 49, 3> _textMarks; // 8: owner: text anchors (AllStaffMarkTextRel)

private:
    Stringa* _name;         // 12: owned
    int32_t _lowerDistance; // 16: page units
};

#pragma pack(pop)

ROLE_MEMBER(AllStaff, _textMarks);

template <> struct RecordLayout<AllStaff> {
    static_assert(sizeof(AllStaff) == 20);
    static_assert(offsetof(AllStaff, _staffEntries) == 4);
    static_assert(offsetof(AllStaff, _textMarks) == 8);
    static_assert(offsetof(AllStaff, _name) == 12);
    static_assert(offsetof(AllStaff, _lowerDistance) == 16);
};
