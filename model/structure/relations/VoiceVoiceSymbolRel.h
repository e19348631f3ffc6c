#pragma once

#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/AggregationRel.h"

class Document;
class GraphicPort;
class Measure;
class Staff;

// The symbols of a voice (relation 21): chords and rests, kept by horizontal position: callers append a new
// symbol with Link and move it to its place with Reorder. A single aggregation of kind 3; every link write
// passes the undo barrier.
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
    // Moves a symbol of the voice in front of the first other symbol whose x (VoiceSymbol::GetX, read through
    // SymbolKeys with a voice coordinate of document, page, system, measure, staff and voice) is greater
    // than its own; it stays where it is when none is. A symbol is never moved towards the end.
    static void Reorder(GraphicPort* port, Staff* staff, Voice* voice, VoiceSymbol* symbol, Measure* measure,
                        Document* document);
    // The voice of the symbol, null when it is unlinked.
    static Voice* par(VoiceSymbol* symbol);
};
