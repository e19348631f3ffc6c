#pragma once

#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/SingleAggregationRel.h"

// The attributes of a voice symbol (relation 39): dots, tremolos, lyrics, tuplet marks. A single aggregation
// of kind 3; every link write passes the undo barrier.
class VoiceSymbolAttributeRel
    : private SingleAggregationRel<VoiceSymbol, Top2T<VoiceSymbol, 39, 3>, VoiceSymbolAttribute,
                                   Bot2T<VoiceSymbolAttribute, 39, 3>> {
public:
    using SingleAggregationRel::Cursor;
    using SingleAggregationRel::Member;
    using SingleAggregationRel::Owner;

    static void Link(VoiceSymbol* symbol, VoiceSymbolAttribute* attribute);
    static void Unlink(VoiceSymbolAttribute* attribute);
    // The symbol of the attribute, null when it is unlinked.
    static VoiceSymbol* GetVoiceSymbol(VoiceSymbolAttribute* attribute);
};
