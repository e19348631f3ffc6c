#pragma once

#include "model/structure/DocStaffVoiceSlot.h"
#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A staff of the whole score: its measure staves in score order, its staves
// (one per system), its play, solo and record switches and eight voice slots. Record of 314 bytes,
// virtual-table word at 0. Record only: the class's operations are not built yet.
class DocStaff {
public:
    virtual ~DocStaff();

    Top<3> _measureStaves;            // 4: owner: measure staves (DocMeasureStaffRel)
    Top2<3> _staves;                  // 8: owner: staves (DocStaffStaffRel)
    Bot2T<DocStaff, 13, 3> _document; // 12: member: document (DocumentDocStaffRel)
    uint8_t _playOn;                  // 20
    uint8_t _solo;                    // 21
    uint8_t _recordOn;                // 22
    uint8_t _reserved23;              // 23: zero
    int16_t _activeVoice;             // 24: 1..8
    DocStaffVoiceSlot _voiceSlots[8]; // 26: voice slots 1..8
};

#pragma pack(pop)

ROLE_MEMBER(DocStaff, _document);

static_assert(sizeof(DocStaff) == 314);
static_assert(offsetof(DocStaff, _measureStaves) == 4);
static_assert(offsetof(DocStaff, _staves) == 8);
static_assert(offsetof(DocStaff, _document) == 12);
static_assert(offsetof(DocStaff, _playOn) == 20);
static_assert(offsetof(DocStaff, _solo) == 21);
static_assert(offsetof(DocStaff, _recordOn) == 22);
static_assert(offsetof(DocStaff, _reserved23) == 23);
static_assert(offsetof(DocStaff, _activeVoice) == 24);
static_assert(offsetof(DocStaff, _voiceSlots) == 26);
