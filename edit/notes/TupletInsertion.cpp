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
#include "edit/notes/MarkRoom.h"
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
#include <cstddef>
#include <functional>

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

// Durations that differ by less are one, in whole notes.
constexpr double kSameDurationInTupletInsertion = 1e-9;

std::vector<VoiceSymbol*> NonGraceMembersInTupletInsertion(const std::vector<const VoiceSymbolCrd*>& run) {
    std::vector<VoiceSymbol*> members;
    for (const VoiceSymbolCrd* crd : run)
        if (!dynamic_cast<GraceChord*>(crd->GetVoiceSymbol())) members.push_back(crd->GetVoiceSymbol());
    return members;
}

} // namespace

namespace {

// The end (exclusive) of the group that starts at `from` and lasts `span`
// whole notes as written: its symbols up to the one that ends exactly at
// the span, with the grace chords before them; none (0) when the run ends
// before the span is filled or a symbol reaches past it.
size_t GroupEnd(const std::vector<const VoiceSymbolCrd*>& run, size_t from, double span) {
    double filled = 0.0;
    for (size_t i = from; i < run.size(); ++i) {
        if (dynamic_cast<GraceChord*>(run[i]->GetVoiceSymbol())) continue;
        filled += WrittenDuration(run[i]->GetVoiceSymbol());
        if (filled > span + kSameDurationInTupletInsertion) return 0;
        if (filled > span - kSameDurationInTupletInsertion) return i + 1;
    }
    return 0;
}

} // namespace

std::vector<std::vector<const VoiceSymbolCrd*>> TupletGroups(const std::vector<const VoiceSymbolCrd*>& run,
                                                             int16_t n) {
    const std::vector<std::vector<const VoiceSymbolCrd*>> whole{run};
    const std::vector<VoiceSymbol*> members = NonGraceMembersInTupletInsertion(run);
    if (n < 1 || members.size() <= size_t(n)) return whole;
    for (VoiceSymbol* symbol : members)
        if (WrittenDuration(symbol) <= 0.0) return whole;
    // Each group lasts n of one written value of its own: the longest value
    // among the symbols left whose n make a group that ends on a symbol (three
    // eighths, then three quarters, marked 3:2 are two triplets; an eighth,
    // two sixteenths and an eighth one triplet of eighths). Grace chords go
    // with the symbol they lead to.
    std::vector<std::vector<const VoiceSymbolCrd*>> groups;
    size_t from = 0;
    while (from < run.size()) {
        std::vector<double> values;
        for (size_t i = from; i < run.size(); ++i)
            if (!dynamic_cast<GraceChord*>(run[i]->GetVoiceSymbol()))
                values.push_back(WrittenDuration(run[i]->GetVoiceSymbol()));
        if (values.empty()) break;
        std::sort(values.begin(), values.end(), std::greater<>());
        size_t end = 0;
        for (double value : values)
            if ((end = GroupEnd(run, from, n * value)) != 0) break;
        if (end == 0) return whole;
        groups.emplace_back(run.begin() + std::ptrdiff_t(from), run.begin() + std::ptrdiff_t(end));
        from = end;
    }
    // Grace chords after the last group's last symbol stay with it.
    if (from < run.size()) {
        if (groups.empty()) return whole;
        groups.back().insert(groups.back().end(), run.begin() + std::ptrdiff_t(from), run.end());
    }
    return groups.size() > 1 ? groups : whole;
}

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

namespace {

// A run or a group of it: its coordinates and its non-grace symbols.
struct TupletGroupInTupletInsertion {
    std::vector<const VoiceSymbolCrd*> crds;
    std::vector<VoiceSymbol*> members;
};

// A new tuplet over the members, each taken out of the timeline and put back
// with its new duration; null for a ratio below 1:1.
Irregular* NewTupletInTupletInsertion(const TupletGroupInTupletInsertion& group, int16_t n, int16_t m) {
    Irregular* tuplet = Irregular::Create(n, m);
    if (!tuplet) return nullptr;
    for (const VoiceSymbolCrd* crd : group.crds) {
        VoiceSymbol* symbol = crd->GetVoiceSymbol();
        PlaybackUpkeep::RemoveSymbolEvents(symbol);
        auto* mark = new MarkIrreg(symbol, crd->measure);
        MarkIrregIrregRel::Link(tuplet, mark);
        VoiceSymbolAttributeRel::Link(symbol, mark);
        PlaybackUpkeep::InsertSymbolEvents(symbol);
    }
    return tuplet;
}

} // namespace

TupletOutcome MakeTuplet(GraphicPort* port, WindowSheet* sheet, const std::vector<const VoiceSymbolCrd*>& run,
                         int16_t n, int16_t m) {
    return MakeTuplets(port, sheet, {run}, n, m);
}

TupletOutcome MakeTuplets(GraphicPort*, WindowSheet* sheet,
                          const std::vector<std::vector<const VoiceSymbolCrd*>>& groups, int16_t n,
                          int16_t m) {
    std::vector<TupletGroupInTupletInsertion> all;
    for (const std::vector<const VoiceSymbolCrd*>& group : groups) {
        TupletGroupInTupletInsertion each;
        for (const VoiceSymbolCrd* crd : group)
            if (!dynamic_cast<GraceChord*>(crd->GetVoiceSymbol())) {
                each.crds.push_back(crd);
                each.members.push_back(crd->GetVoiceSymbol());
            }
        // Grace chords alone would make a tuplet without marks.
        if (!each.members.empty()) all.push_back(each);
    }
    if (all.empty()) return TupletOutcome::kNothing;
    bool removed = false;
    std::vector<std::pair<Irregular*, const TupletGroupInTupletInsertion*>> made;
    for (const TupletGroupInTupletInsertion& group : all) {
        if (Irregular* match = FindMatchingTuplet(group.members, n, m)) {
            DeleteIrregular(sheet, match);
            removed = true;
        } else if (Irregular* tuplet = NewTupletInTupletInsertion(group, n, m)) {
            made.emplace_back(tuplet, &group);
        }
    }
    if (removed) ClearRegionObjectCache();
    if (made.empty()) return removed ? TupletOutcome::kRemoved : TupletOutcome::kNothing;
    // The groups of a run are made or refused together: the voice is held
    // to its meter with all of them, as it would be with one tuplet.
    double total = 0.0;
    const TupletGroupInTupletInsertion& first = all.front();
    if (VoiceExceedsMeter(VoiceVoiceSymbolRel::par(first.members.front()), total) &&
        SpacesAutomatically(first.crds.front()->document)) {
        // Taken back in the same step, so that Undo cannot bring them back;
        // no mark was drawn yet.
        for (const auto& [tuplet, group] : made)
            DeleteIrregular(nullptr, tuplet);
        ClearRegionObjectCache();
        return TupletOutcome::kRefused;
    }
    for (const auto& [tuplet, group] : made) {
        if (sheet)
            for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
                sheet->Insert(first.crds.front()->page, mark, true);
        Retime(group->members);
    }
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
    const auto make = [&](const std::vector<const VoiceSymbolCrd*>& run,
                          const std::vector<std::vector<const VoiceSymbolCrd*>>& groups) {
        switch (MakeTuplets(port, sheet, groups, n, m)) {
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
    };
    for (Selection& selection : staves)
        for (const std::vector<const VoiceSymbolCrd*>& run : VoiceSymbolRuns(selection)) {
            // A run that is one tuplet of the ratio loses it whole, as it was made.
            if (FindMatchingTuplet(NonGraceMembersInTupletInsertion(run), n, m))
                make(run, {run});
            else
                make(run, TupletGroups(run, n));
        }
    ClearRegionObjectCache();
    // A tuplet's number that comes to stand on a mark pushes it away from its staff.
    MarkRoom::ClearMarksOf(port, tally.retimed);
    return tally;
}
