#pragma once

#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class GraphicPort;
class MeasureCrd;

#pragma pack(push, 2)

// The base of the symbols attached to a whole measure (chord symbols, codas,
// tempo marks, ending anchors, cross-staff beams): a member of its measure,
// kept there in the order of GetX. Record of 12 bytes, virtual-table word at 0.
class MeasureSymbol {
public:
    MeasureSymbol() {}
    explicit MeasureSymbol(RestoreTag) {}
    // Releases the link words; the symbol must be unlinked before.
    virtual ~MeasureSymbol();

    // The symbol's horizontal position in the measure, the key of the
    // measure's order. Each kind gives its own; asking a kind that has none is
    // a consistency failure, so no order is ever made up.
    virtual int32_t GetX(GraphicPort* port, const MeasureCrd& coordinate);

    // Fills the measure drawing context (MeasureSymbolContext) from the
    // symbol's measure: system, page, document, the measure's left x and
    // width and its header width at scale 100.
    static void SetDrawContext(MeasureSymbol* symbol, GraphicPort* port);

    Bot2T<MeasureSymbol, 31, 3> _measure; // 4: member: measure (MeasureMeasureSymbolRel)
};

#pragma pack(pop)

ROLE_MEMBER(MeasureSymbol, _measure);

static_assert(sizeof(MeasureSymbol) == 12);
static_assert(offsetof(MeasureSymbol, _measure) == 4);
