/*
 * Holds the one extraction state the passes share, emptied before the session deletes the
 * extraction pool.
 */
#include "edit/extraction/ExtractionState.h"

void ExtractionState::Reset() {
    for (BufferRing* ring : {&docStaves, &staffGroups, &ottavas, &hairpins, &slurs, &pedals, &trills,
                             &chordSymbols, &stems, &ties, &tuplets, &endings})
        ring->Clear();
    beams.Clear();
    measures.clear();
    source = extracted = nullptr;
    chosen.clear();
    systemsOnPage = measuresInSystem = 0;
}

ExtractionState& Extraction() {
    // Built on the first call; later sessions reuse it after Reset.
    static ExtractionState state;
    return state;
}
