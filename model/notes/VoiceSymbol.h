#pragma once

#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class GraphicPort;
class MeasureCrd;

#pragma pack(push, 2)

// A symbol of a voice (a chord, a grace chord or a rest), owner of its
// attributes, kept in its voice in the order of GetX. Record of 16 bytes,
// virtual-table word at 0.
class VoiceSymbol {
public:
    VoiceSymbol() {}
    explicit VoiceSymbol(RestoreTag) {}
    // Releases the link words; the symbol must be unlinked and without attributes.
    virtual ~VoiceSymbol();

    // The horizontal position that orders the voice, thousandths of the
    // usable width. Each kind gives its own (a chord its chord symbol's, a
    // rest its stored x); asking a kind that has none is a consistency failure.
    virtual int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate);

    // 1000 multiplied, for each tuplet mark among the symbol's attributes, by
    // the tuplet's written notes over its grouped notes; a tuplet whose numbers
    // are below 1 (only a damaged file has one) counts as 1:1.
    static double TupletFactorOf(VoiceSymbol* symbol);

    Bot2<3> _voice;                        // 4: member: voice (VoiceVoiceSymbolRel)
    Top2T<VoiceSymbol, 39, 3> _attributes; // 12: owner: attributes (VoiceSymbolAttributeRel)
};

#pragma pack(pop)

ROLE_MEMBER(VoiceSymbol, _attributes);

static_assert(sizeof(VoiceSymbol) == 16);
static_assert(offsetof(VoiceSymbol, _voice) == 4);
static_assert(offsetof(VoiceSymbol, _attributes) == 12);
