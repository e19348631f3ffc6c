#pragma once

#include "model/notes/BeamSymbolAttribute.h"
#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// One beamed stem or rest of a beam. Record of 34 bytes, virtual-table words at 0, 12.
// Record only: the class's operations are not built yet.
class BeamMarker : public BeamSymbolAttribute, public DrawPatch {
public:
    ~BeamMarker() override;

    Bot2T<BeamMarker, 900, 3> _beam; // 16: member: beam (BeamBeamMarkerRel)
    uint8_t _reserved24[4];          // 24: zero
    uint8_t _noteValue;              // 28
    uint8_t _flipValue;              // 29
    uint8_t _beamValue;              // 30
    uint8_t _side;                   // 31: 'L' or 'R'
    uint8_t _spareByte;              // 32
    uint8_t _stemOnRest;             // 33
};

#pragma pack(pop)

ROLE_MEMBER(BeamMarker, _beam);

static_assert(sizeof(BeamMarker) == 34);
static_assert(offsetof(BeamMarker, _beam) == 16);
static_assert(offsetof(BeamMarker, _reserved24) == 24);
static_assert(offsetof(BeamMarker, _noteValue) == 28);
static_assert(offsetof(BeamMarker, _flipValue) == 29);
static_assert(offsetof(BeamMarker, _beamValue) == 30);
static_assert(offsetof(BeamMarker, _side) == 31);
static_assert(offsetof(BeamMarker, _spareByte) == 32);
static_assert(offsetof(BeamMarker, _stemOnRest) == 33);
