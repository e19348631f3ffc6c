#pragma once

#include "model/notes/NoteAttribute.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Measure;

#pragma pack(push, 2)

// A tie mark on a note. Record of 32 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkValue : public NoteAttribute {
public:
    ~MarkValue() override;

    Bot2T<MarkValue, 36, 3> _spanner; // 20: member: tie (TieValueMarkValueRel)
    Measure* _measure;                // 28
};

#pragma pack(pop)

ROLE_MEMBER(MarkValue, _spanner);

static_assert(sizeof(MarkValue) == 32);
static_assert(offsetof(MarkValue, _spanner) == 20);
static_assert(offsetof(MarkValue, _measure) == 28);
