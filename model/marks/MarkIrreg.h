#pragma once

#include "model/notes/VoiceSymbolAttribute.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Measure;
class VoiceSymbol;

#pragma pack(push, 2)

// A tuplet mark on a voice symbol. Record of 36 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class MarkIrreg : public VoiceSymbolAttribute {
public:
    ~MarkIrreg() override;

    Bot2T<MarkIrreg, 38, 3> _spanner; // 20: member: tuplet (MarkIrregIrregRel)
    VoiceSymbol* _voiceSymbol;        // 28: the marked voice symbol
    Measure* _measure;                // 32
};

#pragma pack(pop)

ROLE_MEMBER(MarkIrreg, _spanner);

static_assert(sizeof(MarkIrreg) == 36);
static_assert(offsetof(MarkIrreg, _spanner) == 20);
static_assert(offsetof(MarkIrreg, _voiceSymbol) == 28);
static_assert(offsetof(MarkIrreg, _measure) == 32);
