#include "edit/notes/TupletInsertion.h"

#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/BeamSelections.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectionBuilders.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/BeamInsertion.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>

namespace {

bool ContainsInTupletInsertion(const std::vector<VoiceSymbol*>& members, VoiceSymbol* symbol) {
    return std::find(members.begin(), members.end(), symbol) != members.end();
}

std::vector<Irregular*> TupletsOn(const std::vector<VoiceSymbol*>& members) {
    std::vector<Irregular*> tuplets;
    for (VoiceSymbol* symbol : members)
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                if (Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark))
                    if (std::find(tuplets.begin(), tuplets.end(), tuplet) == tuplets.end())
                        tuplets.push_back(tuplet);
    return tuplets;
}

void Retime(const std::vector<VoiceSymbol*>& members) {
    for (VoiceSymbol* symbol : members) {
        PlaybackUpkeep::RemoveSymbolEvents(symbol);
        PlaybackUpkeep::InsertSymbolEvents(symbol);
    }
}

} // namespace

bool TupletHasExactly(Irregular* tuplet, const std::vector<VoiceSymbol*>& members) {
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
        if (!ContainsInTupletInsertion(members, VoiceSymbolAttributeRel::GetVoiceSymbol(mark))) return false;
    for (VoiceSymbol* symbol : members) {
        bool marked = false;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                marked = marked || MarkIrregIrregRel::GetIrregular(mark) == tuplet;
        if (!marked) return false;
    }
    return true;
}

Irregular* FindMatchingTuplet(const std::vector<VoiceSymbol*>& members, int16_t n, int16_t m) {
    for (Irregular* tuplet : TupletsOn(members))
        if (tuplet->GetNumerator() == n && tuplet->GetDenominator() == m && TupletHasExactly(tuplet, members))
            return tuplet;
    return nullptr;
}

TupletOutcome MakeTuplet(GraphicPort*, WindowSheet* sheet, const std::vector<const VoiceSymbolCrd*>& run,
                         int16_t n, int16_t m) {
    std::vector<const VoiceSymbolCrd*> crds;
    std::vector<VoiceSymbol*> members;
    for (const VoiceSymbolCrd* crd : run)
        if (!dynamic_cast<GraceChord*>(crd->GetVoiceSymbol())) {
            crds.push_back(crd);
            members.push_back(crd->GetVoiceSymbol());
        }
    // Grace chords alone would make a tuplet without marks.
    if (members.empty()) return TupletOutcome::kNothing;
    if (Irregular* match = FindMatchingTuplet(members, n, m)) {
        DeleteIrregular(sheet, match);
        ClearRegionObjectCache();
        return TupletOutcome::kRemoved;
    }
    Irregular* tuplet = Irregular::Create(n, m);
    if (!tuplet) return TupletOutcome::kNothing;
    std::vector<MarkIrreg*> marks;
    for (const VoiceSymbolCrd* crd : crds) {
        VoiceSymbol* symbol = crd->GetVoiceSymbol();
        PlaybackUpkeep::RemoveSymbolEvents(symbol);
        auto* mark = new MarkIrreg(symbol, crd->measure);
        MarkIrregIrregRel::Link(tuplet, mark);
        VoiceSymbolAttributeRel::Link(symbol, mark);
        marks.push_back(mark);
        PlaybackUpkeep::InsertSymbolEvents(symbol);
    }
    double total = 0.0;
    if (VoiceExceedsMeter(VoiceVoiceSymbolRel::par(members.front()), total) &&
        SpacesAutomatically(crds.front()->document)) {
        // Taken back in the same step, so that Undo cannot bring it back; no
        // mark was drawn yet.
        DeleteIrregular(nullptr, tuplet);
        ClearRegionObjectCache();
        return TupletOutcome::kRefused;
    }
    if (sheet)
        for (MarkIrreg* mark : marks)
            sheet->Insert(crds.front()->page, mark, true);
    Retime(members);
    return TupletOutcome::kMade;
}

void RemoveSelectedBeams(GraphicPort* port, WindowSheet* sheet, int16_t voice) {
    Selection beams = SelectCrossBeams(DocStaffCrd(nullptr, nullptr), voice);
    std::vector<Beam*> all;
    for (ListElem* element : SelectionIterator(beams))
        all.push_back(static_cast<BeamElement*>(element)->Get()->beam);
    for (Beam* beam : all) {
        ClearRegionObjectCache();
        std::vector<BeamSymbol*> holders;
        for (BeamMarker* marker : beam->Markers())
            if (BeamSymbol* holder = marker->GetHolder()) holders.push_back(holder);
        if (holders.empty()) continue;
        // The beam goes whole, every stem of it flagged again; then its
        // cross-staff stems are split per staff.
        Unbeam(port, sheet, holders.front(), true);
        for (BeamSymbol* holder : holders)
            if (auto* stem = dynamic_cast<Stem*>(holder); stem && stem->IsCrossStaff())
                RebuildCrossStaffBeam(port, sheet, stem);
    }
    ClearRegionObjectCache();
}

TupletTally InsertTuplets(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice, int16_t n,
                          int16_t m) {
    SetCurrentNotePref(document, port);
    RemoveSelectedBeams(port, sheet, voice);
    TupletTally tally;
    std::vector<Selection> staves;
    for (DocStaff* docStaff : SelectAllDocStaves(document))
        staves.push_back(SelectVoiceSymbols(DocStaffCrd(document, docStaff), voice));
    const auto retimed = [&tally](const std::vector<const VoiceSymbolCrd*>& run) {
        Measure* measure = run.front()->measure;
        if (std::find(tally.retimed.begin(), tally.retimed.end(), measure) == tally.retimed.end())
            tally.retimed.push_back(measure);
    };
    for (Selection& selection : staves)
        for (const std::vector<const VoiceSymbolCrd*>& run : VoiceSymbolRuns(selection))
            switch (MakeTuplet(port, sheet, run, n, m)) {
            case TupletOutcome::kMade:
                ++tally.made;
                retimed(run);
                break;
            case TupletOutcome::kRemoved:
                ++tally.removed;
                retimed(run);
                break;
            case TupletOutcome::kRefused:
                ++tally.refused;
                break;
            case TupletOutcome::kNothing:
                break;
            }
    ClearRegionObjectCache();
    return tally;
}
