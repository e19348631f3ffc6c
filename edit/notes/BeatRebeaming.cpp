#include "edit/notes/BeatRebeaming.h"

#include "display/DrawPatchElement.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectionBuilders.h"
#include "edit/ToolbarState.h"
#include "edit/notes/BeamLayout.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/GraphicPort.h"

#include <algorithm>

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

// A rest itself, or the stem of the chord's first note; null for other symbols.
BeamSymbol* BeamSymbolOfVoiceSymbol(VoiceSymbol* symbol) {
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest;
    if (auto* chord = dynamic_cast<Chords*>(symbol))
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            return StemNoteRel::GetStem(note);
    return nullptr;
}

// The objects drawn in the selection area, read from the window sheet on the
// first build of the command and kept in the drawn-object cache.
Selection& DrawnObjects(GraphicPort* port, WindowSheet* sheet) {
    Selection& cache = DrawnObjectCache::Get();
    if (!DrawnObjectCache::IsValid()) {
        WRegion* area = port ? port->GetSelection() : nullptr;
        if (sheet && area) {
            Selection drawn = sheet->SelectInRegion(area);
            cache.MoveAllFrom(drawn);
        }
        DrawnObjectCache::SetValid();
    }
    return cache;
}

bool VoiceWanted(Voice* voice, DocStaff* docStaff, int16_t number) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (!measureStaff || DocMeasureStaffRel::GetDocStaff(measureStaff) != docStaff) return false;
    return ToolbarState::AllVoicesShown() || voice->GetNumber() == static_cast<uint16_t>(number);
}

} // namespace

std::vector<BeamSymbol*> VoiceBeamSymbols(Voice* voice) {
    std::vector<BeamSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (BeamSymbol* beamSymbol = BeamSymbolOfVoiceSymbol(symbol)) symbols.push_back(beamSymbol);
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

std::vector<BeamSymbol*> SelectedBeamSymbols(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                             int16_t voice) {
    std::vector<VoiceSymbol*> selected;
    SelectionIterator cursor(DrawnObjects(port, sheet));
    for (ListElem* element : cursor) {
        DrawPatch* patch = static_cast<DrawPatchElement*>(element)->GetDrawPatch();
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(patch)) {
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                if (VoiceWanted(VoiceVoiceSymbolRel::par(chord), docStaff, voice)) selected.push_back(chord);
        } else if (auto* rest = dynamic_cast<Pause*>(patch)) {
            VoiceSymbol* symbol = AsVoiceSymbol(rest);
            if (VoiceWanted(VoiceVoiceSymbolRel::par(symbol), docStaff, voice)) selected.push_back(symbol);
        }
    }
    std::vector<BeamSymbol*> symbols;
    if (selected.empty()) return symbols;
    for (MeasureStaff* measureStaff : Children<DocMeasureStaffRel>(docStaff))
        for (Voice* each : Children<MeasureStaffVoiceRel>(measureStaff)) {
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(each)) {
                BeamSymbol* beamSymbol = BeamSymbolOfVoiceSymbol(symbol);
                if (beamSymbol && std::find(selected.begin(), selected.end(), symbol) != selected.end())
                    symbols.push_back(beamSymbol);
            }
        }
    return symbols;
}

void GroupOnBeat(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice) {
    SetCurrentNotePref(document, port);
    std::vector<std::vector<BeamSymbol*>> sequences;
    for (DocStaff* docStaff : SelectAllDocStaves(document))
        sequences.push_back(SelectedBeamSymbols(port, sheet, docStaff, voice));
    for (const std::vector<BeamSymbol*>& sequence : sequences)
        if (!sequence.empty()) RebeamBeamSymbols(port, sheet, sequence);
    FlushPendingRedraws();
}
