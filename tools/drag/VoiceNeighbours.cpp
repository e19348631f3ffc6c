/*
 * Reads where a chord or rest stands and turns the places of the symbols around it into limits for
 * a drag, in one walk along the voice.
 */
#include "tools/drag/VoiceNeighbours.h"

#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

bool StoredVoiceSymbolX(VoiceSymbol* symbol, int32_t& x) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
        if (!chordSymbol) return false;
        x = chordSymbol->GetX();
        return true;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        x = rest->GetOffset().h;
        return true;
    }
    return false;
}

void BoundByVoiceNeighbours(VoiceSymbol* self, VoiceSymbolPlace placeOf, int32_t& low, int32_t& high) {
    Voice* voice = self ? VoiceVoiceSymbolRel::par(self) : nullptr;
    if (!voice) return;
    bool passed = false;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (symbol == self) {
            passed = true;
            continue;
        }
        int32_t x = 0;
        if (!placeOf(symbol, x)) continue;
        if (!passed) {
            // Overwritten by each placed symbol before self, so the nearest one counts: neighbours
            // at 200 and 500 give 201 to 499.
            low = x + 1;
        } else {
            // Neighbours at 300 and 301 leave no room: low is then 301 and high 300.
            high = x - 1;
            return;
        }
    }
}
