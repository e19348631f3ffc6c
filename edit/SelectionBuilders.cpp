/*
 * Finds stems and document staves through the chords and rests drawn in the highlighted area.
 * ForEachDrawn hands over each drawn object from the shared cache, the builders pick chord symbols
 * and rests by class, and the relations lead from there up to voice and document staff or down to
 * note and stem. The chords, not the drawn symbol, carry voice and staff, so a chord symbol is
 * opened into its chords before anything is decided.
 */
#include "edit/SelectionBuilders.h"

#include "display/DrawPatchElement.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/ToolbarState.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/GraphicPort.h"
#include "store/TrackedAllocation.h"

#include <algorithm>

namespace {

constexpr const char* kSelectionBuildersFile = "SelectionBuilders";

// The document staff of a voice symbol's voice, null when it hangs in none.
DocStaff* DocStaffOf(VoiceSymbol* symbol, Voice** voiceOut) {
    Voice* voice = VoiceVoiceSymbolRel::par(symbol);
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    // Handed out even if the voice turns out to have no measure staff, and null if there is no
    // voice. Callers should judge by the returned staff.
    if (voiceOut) *voiceOut = voice;
    return measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
}

bool Wanted(VoiceSymbol* symbol, DocStaff* docStaff, int16_t voiceNumber) {
    Voice* voice = nullptr;
    DocStaff* own = DocStaffOf(symbol, &voice);
    if (!own || (docStaff && own != docStaff)) return false;
    // The voice is not null here, because a document staff was reached through it. The voice
    // number matters just when the tool bar does not show all voices.
    return ToolbarState::AllVoicesShown() || voice->GetNumber() == uint16_t(voiceNumber);
}

template <class Visit> void ForEachDrawn(GraphicPort* port, WindowSheet* sheet, Visit visit) {
    SelectionIterator cursor(DrawnObjectCache::InSelectionArea(port, sheet));
    for (ListElem* element : cursor)
        visit(static_cast<DrawPatchElement*>(element)->GetDrawPatch());
}

} // namespace

// Goes from chord symbol to chord to first note to stem. Staff and voice are tested per chord, so
// one symbol can give a stem for one voice and none for another.
Selection SelectStems(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff, int16_t voice) {
    Selection stems;
    std::vector<Stem*> taken;
    ForEachDrawn(port, sheet, [&](DrawPatch* patch) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(patch);
        if (!chordSymbol) return;
        // A chord's stem is the stem of its first note: a chord symbol shared
        // by voices holds one stem per voice.
        for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol)) {
            if (!Wanted(chord, docStaff, voice)) continue;
            GenericNote* first = Children<ChordNoteRel>(chord).Next();
            Stem* stem = first ? StemNoteRel::GetStem(first) : nullptr;
            // A chord without notes, or whose first note has no stem, adds nothing. Stems already
            // taken are skipped, so chords that share a stem yield one element and the order of
            // meeting is kept.
            if (!stem || std::find(taken.begin(), taken.end(), stem) != taken.end()) continue;
            taken.push_back(stem);
            stems.Add(TrackedCreate<ListElem>(kSelectionBuildersFile, __LINE__, stem));
        }
    });
    return stems;
}

std::vector<DocStaff*> SelectAllDocStaves(Document* document) {
    std::vector<DocStaff*> staves;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        staves.push_back(docStaff);
    return staves;
}

// Works in two passes: the first gathers the staff of each drawn chord and rest, repeats included,
// and the second puts them in order.
std::vector<DocStaff*> SelectRegionDocStaves(GraphicPort* port, WindowSheet* sheet, Document* document) {
    std::vector<DocStaff*> touched;
    ForEachDrawn(port, sheet, [&](DrawPatch* patch) {
        VoiceSymbol* symbol = nullptr;
        if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(patch)) {
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                if (DocStaff* docStaff = DocStaffOf(chord, nullptr)) touched.push_back(docStaff);
        } else if (auto* rest = dynamic_cast<Pause*>(patch)) {
            symbol = rest;
            if (DocStaff* docStaff = DocStaffOf(symbol, nullptr)) touched.push_back(docStaff);
        }
    });
    std::vector<DocStaff*> staves;
    // Walking the document's staves gives their order and removes repeats at once: with staves A,
    // B, C and touched C, A, C the result is A, C.
    for (DocStaff* docStaff : SelectAllDocStaves(document))
        if (std::find(touched.begin(), touched.end(), docStaff) != touched.end()) staves.push_back(docStaff);
    return staves;
}
