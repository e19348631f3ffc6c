#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the attributes of a voice symbol (dots, tremolos, lyrics, tuplet marks). Record of 20 bytes,
// virtual-table word at 0. Record only: the class's operations are not built yet.
class VoiceSymbolAttribute : public DrawPatch {
public:
    ~VoiceSymbolAttribute() override;

    Bot2T<VoiceSymbolAttribute, 39, 3> _voiceSymbol; // 4: member: voice symbol (VoiceSymbolAttributeRel)
    uint8_t _reserved12[8];                          // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(VoiceSymbolAttribute, _voiceSymbol);

static_assert(sizeof(VoiceSymbolAttribute) == 20);
static_assert(offsetof(VoiceSymbolAttribute, _voiceSymbol) == 4);
static_assert(offsetof(VoiceSymbolAttribute, _reserved12) == 12);
