#include "edit/notes/BeatRebeaming.h"

#include "edit/notes/BeamLayout.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

bool OnlyRests(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        if (!dynamic_cast<Pause*>(marker->GetHolder())) return false;
    return true;
}

bool InCrossBeam(BeamSymbol* symbol) {
    Beam* beam = FindBeamOfBeamSymbol(symbol);
    return beam && beam->IsCrossBeam();
}

// Lays out and redraws a finished beam; a beam of rests alone is dissolved.
// Answers false when it dissolved it.
bool Finish(GraphicPort* port, WindowSheet* sheet, Beam* beam) {
    if (OnlyRests(beam)) {
        Unbeam(port, sheet, beam->Markers().back()->GetHolder(), false);
        return false;
    }
    FinishBeam(port, beam);
    RedrawBeam(port, sheet, beam);
    return true;
}

} // namespace

std::vector<BeamSymbol*> VoiceBeamSymbols(Voice* voice) {
    std::vector<BeamSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            symbols.push_back(rest);
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                if (Stem* stem = StemNoteRel::GetStem(note)) symbols.push_back(stem);
                break;
            }
        }
    }
    return symbols;
}

void RebeamBeamSymbols(GraphicPort* port, WindowSheet* sheet, const std::vector<BeamSymbol*>& symbols) {
    for (BeamSymbol* symbol : symbols)
        Unbeam(port, sheet, symbol, false);
    Beam* r = nullptr;
    Beam* q = nullptr;
    for (BeamSymbol* symbol : symbols) {
        if (InCrossBeam(symbol)) continue;
        q = AttachToPreviousBeam(symbol);
        if (r && r != q) {
            // r is complete. Dissolving it leaves q, the beam the current
            // symbol has just joined, to be finished in its turn.
            if (!Finish(port, sheet, r)) r = nullptr;
        } else if (r && r == q) {
            EraseBeam(port, sheet, r);
        }
        r = q;
    }
    if (q) Finish(port, sheet, q);
}

void RebeamVoice(GraphicPort* port, WindowSheet* sheet, Voice* voice) {
    RebeamBeamSymbols(port, sheet, VoiceBeamSymbols(voice));
}
