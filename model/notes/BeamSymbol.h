#pragma once

#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class GraphicPort;

#pragma pack(push, 2)

// A stem or a rest as the owner of beam-symbol attributes (flags, beam
// markers). Record of 10 bytes, virtual-table word at 0.
class BeamSymbol {
public:
    BeamSymbol() {}
    explicit BeamSymbol(uint8_t value) : _value(value) {}
    explicit BeamSymbol(RestoreTag) {}
    // Releases the attributes' header word; the attributes must be gone before.
    virtual ~BeamSymbol();
    // Where beams attach, in thousandths of the measure's usable width. Each
    // kind gives its own (the stem line of a stem, the stored x of a rest);
    // asking a kind that has none is a consistency failure.
    virtual int32_t GetBeamX(GraphicPort* port);

    uint8_t GetOwnerValue() const { return _value; }

    Top2T<BeamSymbol, 70, 3> _attributes; // 4: owner: attributes (BeamSymbolAttributeRel)

protected:
    uint8_t _value;     // 8: a stem's owner value, a rest's value code
    uint8_t _reserved9; // 9: zero

    friend struct BeamSymbolLayout;
};

#pragma pack(pop)

ROLE_MEMBER(BeamSymbol, _attributes);

struct BeamSymbolLayout {
    static_assert(sizeof(BeamSymbol) == 10);
    static_assert(offsetof(BeamSymbol, _attributes) == 4);
    static_assert(offsetof(BeamSymbol, _value) == 8);
    static_assert(offsetof(BeamSymbol, _reserved9) == 9);
};
