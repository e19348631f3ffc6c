#pragma once

#include "model/notes/VoiceSymbol.h"
#include "model/structure/AggregationRel.h"
#include "model/structure/Voice.h"

// The symbols of a voice (relation 21): chords and rests, kept in time order by their callers. A single
// aggregation of kind 3; every link write passes the undo barrier.
class VoiceVoiceSymbolRel
    : private SingleAggregationRel<Voice, Top2T<Voice, 21, 3>, VoiceSymbol,
                                   RoleAt<VoiceSymbol, Bot2<3>, offsetof(VoiceSymbol, _voice)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Voice* voice, VoiceSymbol* symbol);
    // `after` null: the symbol becomes the first.
    static void LinkAfter(Voice* voice, VoiceSymbol* symbol, VoiceSymbol* after);
    static void Unlink(VoiceSymbol* symbol);
    // The voice of the symbol, null when it is unlinked.
    static Voice* par(VoiceSymbol* symbol);
};
