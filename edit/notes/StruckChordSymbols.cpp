/*
 * Gathers the chord symbols used in one measure staff by walking its voices and their symbols,
 * passing over symbols that are not chords and chords that have no chord symbol.
 */
#include "edit/notes/StruckChordSymbols.h"

#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <set>

std::vector<ChordSymbol*> ChordSymbolsOf(MeasureStaff* cell) {
    std::vector<ChordSymbol*> found;
    // The set only tells whether a chord symbol was met before; its pointer order never reaches
    // the caller, who gets the vector.
    std::set<ChordSymbol*> met;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                if (ChordSymbol* placed = chord->GetChordSymbol(); placed && met.insert(placed).second)
                    found.push_back(placed);
    return found;
}
