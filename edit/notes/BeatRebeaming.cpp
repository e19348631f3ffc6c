/*
 * Rebuilds the beams of a run of stems and rests from nothing: the old beams are dissolved, then
 * each symbol in order is offered to the beam of the one before it. The symbols come from a voice,
 * from a caller's list or from what is drawn in the selection area, and all these ways end in the
 * same pass. The grouping choices are shared state that SetCurrentNotePref publishes. The document
 * commands and the recording entry set them first, while RebeamBeamSymbols and RebeamVoice use
 * those already in force.
 */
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
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/KindCast.h"
#include "port/GraphicPort.h"

#include <algorithm>

namespace {

// One stem is enough to keep a beam; finish dissolves a beam that fails this test instead of
// laying it out.
bool OnlyRestsInBeatRebeaming(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        if (!dynamic_cast<Pause*>(marker->GetHolder())) return false;
    return true;
}

bool InCrossBeam(BeamSymbol* symbol) {
    Beam* beam = FindBeamOfBeamSymbol(symbol);
    return beam && beam->IsCrossBeam();
}

// A rest itself, or the stem of the chord's first note; null for other symbols.
BeamSymbol* BeamSymbolOfVoiceSymbol(VoiceSymbol* symbol) {
    // A symbol is a chord or a rest, most often a chord: asked first.
    if (auto* chord = KindCast<Chords>(symbol)) {
        // The loop returns in its first turn, so only the first note is asked for its stem, and a
        // chord without notes gives null.
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            return StemNoteRel::GetStem(note);
        return nullptr;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest;
    return nullptr;
}

// A voice that is null, has no measure staff or lies on another document staff is refused before
// its number is looked at. The tool bar can widen the choice to every voice, but only for callers
// that ask to follow it.
bool VoiceWanted(Voice* voice, DocStaff* docStaff, int16_t number, bool followToolbar) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (!measureStaff || DocMeasureStaffRel::GetDocStaff(measureStaff) != docStaff) return false;
    if (followToolbar && ToolbarState::AllVoicesShown()) return true;
    return voice->GetNumber() == static_cast<uint16_t>(number);
}

} // namespace

std::vector<BeamSymbol*> VoiceBeamSymbols(Voice* voice) {
    std::vector<BeamSymbol*> symbols;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (BeamSymbol* beamSymbol = BeamSymbolOfVoiceSymbol(symbol)) symbols.push_back(beamSymbol);
    return symbols;
}

std::vector<BeamSymbol*> BeamSymbolsOf(const std::vector<VoiceSymbol*>& symbols) {
    std::vector<BeamSymbol*> beamSymbols;
    for (VoiceSymbol* symbol : symbols)
        if (BeamSymbol* beamSymbol = BeamSymbolOfVoiceSymbol(symbol)) beamSymbols.push_back(beamSymbol);
    return beamSymbols;
}

namespace {

// The ways of the pass: the full one of the commands and of a voice, and the
// short one of recording, which neither passes over cross-staff beams nor
// redraws.
struct PassForm {
    bool passOverCrossBeams;
    bool redraw;
};
constexpr PassForm kFullPass{true, true};
constexpr PassForm kRecordedPass{false, false};

void PassInBeatRebeaming(GraphicPort* port, WindowSheet* sheet, const std::vector<BeamSymbol*>& symbols,
                         PassForm form) {
    // Beaming changes no symbol's place or duration in its voice.
    const BeamSpansHeld spans;
    // Unbeam dissolves a whole beam, so the first symbol of a beam clears it for the rest, and
    // symbols of that beam outside the sequence lose it too. This loop ends before any joining
    // starts, so no new beam is dissolved by it.
    for (BeamSymbol* symbol : symbols)
        Unbeam(port, sheet, symbol, false);
    // r is the beam of the symbol handled before, q that of the current one. If the symbols a, b,
    // c, d are answered null, B1, null, B2, then B1 is finished at c, where q differs from r, and
    // B2 after the loop.
    Beam* r = nullptr;
    Beam* q = nullptr;
    // Answers whether the beam still stands. A beam of rests alone is dissolved through the holder
    // of its last marker, and must not be used after that; any other is laid out before it is
    // redrawn.
    auto finish = [&](Beam* beam) {
        if (OnlyRestsInBeatRebeaming(beam)) {
            Unbeam(port, sheet, beam->Markers().back()->GetHolder(), false);
            return false;
        }
        FinishBeam(port, beam);
        if (form.redraw) RedrawBeam(port, sheet, beam);
        return true;
    };
    for (BeamSymbol* symbol : symbols) {
        // Passing over a symbol leaves r and q as they were, so a beam still open here is finished
        // only when a later symbol gets another answer, or after the loop.
        if (form.passOverCrossBeams && InCrossBeam(symbol)) continue;
        q = AttachToPreviousBeam(symbol);
        if (r && r != q) {
            // r is complete. Dissolving it leaves q, the beam the current
            // symbol has just joined, to be finished in its turn.
            if (!finish(r)) r = nullptr;
        } else if (r && r == q && form.redraw) {
            // The current symbol has joined the beam that was already open, so its drawing is
            // taken away now and drawn again once, when the beam is finished.
            EraseBeam(port, sheet, r);
        }
        r = q;
    }
    // No symbol follows to close the last beam, so it is finished here. q is null when the
    // sequence was empty or its last symbol handled got no beam.
    if (q) finish(q);
}

} // namespace

void RebeamBeamSymbols(GraphicPort* port, WindowSheet* sheet, const std::vector<BeamSymbol*>& symbols) {
    PassInBeatRebeaming(port, sheet, symbols, kFullPass);
}

void RebeamRecorded(GraphicPort* port, WindowSheet* sheet, Document* document,
                    const std::vector<BeamSymbol*>& symbols) {
    // Must come before the pass, since joining reads the grouping choices published here.
    SetCurrentNotePref(document, port);
    PassInBeatRebeaming(port, sheet, symbols, kRecordedPass);
}

void RebeamVoice(GraphicPort* port, WindowSheet* sheet, Voice* voice) {
    RebeamBeamSymbols(port, sheet, VoiceBeamSymbols(voice));
}

namespace {

// Works in two steps: the drawn objects tell which chords and rests are selected, then a walk of
// the document staff puts them in score order. With followToolbar false the voice number alone
// decides.
std::vector<BeamSymbol*> CollectBeamSymbols(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                            int16_t voice, bool followToolbar) {
    std::vector<VoiceSymbol*> selected;
    SelectionIterator cursor(DrawnObjectCache::InSelectionArea(port, sheet));
    for (ListElem* element : cursor) {
        DrawPatch* patch = static_cast<DrawPatchElement*>(element)->GetDrawPatch();
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(patch)) {
            // One chord symbol can stand for several chords, perhaps of different voices, so each
            // chord is tested by its own voice.
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                if (VoiceWanted(VoiceVoiceSymbolRel::par(chord), docStaff, voice, followToolbar))
                    selected.push_back(chord);
        } else if (auto* rest = dynamic_cast<Pause*>(patch)) {
            VoiceSymbol* symbol = AsVoiceSymbol(rest);
            if (VoiceWanted(VoiceVoiceSymbolRel::par(symbol), docStaff, voice, followToolbar))
                selected.push_back(symbol);
        }
    }
    std::vector<BeamSymbol*> symbols;
    if (selected.empty()) return symbols;
    // The pass needs score order, which the order of the drawn objects need not be. The walk also
    // meets each symbol once, so a chord gathered twice above is still listed once.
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

} // namespace

std::vector<BeamSymbol*> SelectedBeamSymbols(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff,
                                             int16_t voice) {
    return CollectBeamSymbols(port, sheet, docStaff, voice, true);
}

void RebeamDocument(GraphicPort* port, WindowSheet* sheet, Document* document, DocStaff* only) {
    // The tool bar is not followed here, so other voices are left out even when it shows them all.
    constexpr int16_t kFirstVoice = 1;
    SetCurrentNotePref(document, port);
    std::vector<DocStaff*> staves = only ? std::vector<DocStaff*>{only} : SelectAllDocStaves(document);
    std::vector<std::vector<BeamSymbol*>> sequences;
    // All staves are gathered before the first is beamed, because the pass changes drawn objects
    // that the gathering reads.
    for (DocStaff* docStaff : staves)
        sequences.push_back(CollectBeamSymbols(port, sheet, docStaff, kFirstVoice, false));
    for (const std::vector<BeamSymbol*>& sequence : sequences)
        if (!sequence.empty()) RebeamBeamSymbols(port, sheet, sequence);
    FlushPendingRedraws();
}

void GroupOnBeat(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice) {
    SetCurrentNotePref(document, port);
    std::vector<std::vector<BeamSymbol*>> sequences;
    // One sequence for each staff, so the pass starts afresh with no open beam at every staff.
    // Staves with nothing selected give an empty sequence, skipped below.
    for (DocStaff* docStaff : SelectAllDocStaves(document))
        sequences.push_back(SelectedBeamSymbols(port, sheet, docStaff, voice));
    for (const std::vector<BeamSymbol*>& sequence : sequences)
        if (!sequence.empty()) RebeamBeamSymbols(port, sheet, sequence);
    FlushPendingRedraws();
}
