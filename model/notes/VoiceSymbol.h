#pragma once

#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A symbol of a voice (a chord or a rest), owner of its attributes. Record of 16 bytes, virtual-table word at
// 0. Record only: the class's operations are not built yet.
class VoiceSymbol {
public:
    virtual ~VoiceSymbol();

    Bot2<3> _voice;                        // 4: member: voice (VoiceVoiceSymbolRel)
    Top2T<VoiceSymbol, 39, 3> _attributes; // 12: owner: attributes (VoiceSymbolAttributeRel)
};

#pragma pack(pop)

ROLE_MEMBER(VoiceSymbol, _attributes);

static_assert(sizeof(VoiceSymbol) == 16);
static_assert(offsetof(VoiceSymbol, _voice) == 4);
static_assert(offsetof(VoiceSymbol, _attributes) == 12);
