#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A stem or a rest as the owner of beam-symbol attributes (flags, beam markers). Record of 10 bytes,
// virtual-table word at 0. Record only: the class's operations are not built yet.
class BeamSymbol {
public:
    virtual ~BeamSymbol();

    Top2T<BeamSymbol, 70, 3> _attributes; // 4: owner: attributes (BeamSymbolAttributeRel)
    uint8_t _value;                       // 8: a stem's owner value, a rest's value code
    uint8_t _reserved9;                   // 9: zero
};

#pragma pack(pop)

ROLE_MEMBER(BeamSymbol, _attributes);

static_assert(sizeof(BeamSymbol) == 10);
static_assert(offsetof(BeamSymbol, _attributes) == 4);
static_assert(offsetof(BeamSymbol, _value) == 8);
static_assert(offsetof(BeamSymbol, _reserved9) == 9);
