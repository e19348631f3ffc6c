#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A beam: owner of its markers, in order. Record of 10 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Beam {
public:
    virtual ~Beam();

    Top2T<Beam, 900, 3> _markers; // 4: owner: markers (BeamBeamMarkerRel)
    uint8_t _direction;           // 8: 'U' or 'D'
    uint8_t _kind;                // 9: 1 for a cross-staff beam
};

#pragma pack(pop)

ROLE_MEMBER(Beam, _markers);

static_assert(sizeof(Beam) == 10);
static_assert(offsetof(Beam, _markers) == 4);
static_assert(offsetof(Beam, _direction) == 8);
static_assert(offsetof(Beam, _kind) == 9);
