#pragma once

#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The anchor that ties a measure-staff text to a staff group: a member of the
// text (relation 48) and of the group (relation 49), with no data of its own.
// Registered as "MarkText", record of 20 bytes, virtual-table word at 0.
class MarkText {
    PERSISTENT_OBJECT(MarkText);

public:
    // Unlinked.
    MarkText() {}
    explicit MarkText(RestoreTag) {}
    // Releases the link words; the anchor must be unlinked from both before.
    virtual ~MarkText();

    Bot2T<MarkText, 48, 3> _measureStaffText; // 4: member: text (MeasureStaffTextMarkTextRel)
    Bot2T<MarkText, 49, 3> _staffGroup;       // 12: member: staff group (AllStaffMarkTextRel)
};

#pragma pack(pop)

ROLE_MEMBER(MarkText, _measureStaffText);
ROLE_MEMBER(MarkText, _staffGroup);

template <> struct RecordLayout<MarkText> {
    static_assert(sizeof(MarkText) == 20);
    static_assert(offsetof(MarkText, _measureStaffText) == 4);
    static_assert(offsetof(MarkText, _staffGroup) == 12);
};
