#pragma once

#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the attributes of a stem or rest (flags, beam markers). Record of 12 bytes, virtual-table word
// at 0.
class BeamSymbolAttribute {
public:
    BeamSymbolAttribute() {}
    explicit BeamSymbolAttribute(RestoreTag) {}
    // Releases the link words; the attribute must be unlinked before.
    virtual ~BeamSymbolAttribute();

    Bot2T<BeamSymbolAttribute, 70, 3> _beamSymbol; // 4: member: stem or rest (BeamSymbolAttributeRel)
};

#pragma pack(pop)

ROLE_MEMBER(BeamSymbolAttribute, _beamSymbol);

static_assert(sizeof(BeamSymbolAttribute) == 12);
static_assert(offsetof(BeamSymbolAttribute, _beamSymbol) == 4);
