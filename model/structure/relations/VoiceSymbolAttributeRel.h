#pragma once

#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/relations/AggregationRel.h"

// The attributes of a voice symbol (relation 39): dots, tremolos, lyrics, tuplet marks. A single aggregation
// of kind 3; every link write passes the undo barrier.
class VoiceSymbolAttributeRel
    : private SingleAggregationRel<VoiceSymbol, Top2T<VoiceSymbol, 39, 3>, VoiceSymbolAttribute,
                                   Bot2T<VoiceSymbolAttribute, 39, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(VoiceSymbol* symbol, VoiceSymbolAttribute* attribute);
    static void Unlink(VoiceSymbolAttribute* attribute);
    // The symbol of the attribute, null when it is unlinked.
    static VoiceSymbol* GetVoiceSymbol(VoiceSymbolAttribute* attribute);
};
