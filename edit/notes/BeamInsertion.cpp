/*
 * Turns selected chords and rests into beams, or takes their beams away when the selection already
 * touches one. A selection is flattened into coordinate pointers, sorted by staff and voice, cut
 * into runs of neighbours, and each run is walked once by a RunBeamer, which looks at a symbol and
 * its successor to open, extend or close a beam. The beam grouping settings are read from shared
 * state when a RunBeamer is made, so they must be current by then. The coordinates are borrowed
 * from the selection's elements, so the selection has to outlive the walk.
 */
#include "edit/notes/BeamInsertion.h"

#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/BeamSelections.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectionBuilders.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/BeamLayout.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/StemDirection.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kBeamInsertionFile = "BeamInsertion";

// Zero stands for a symbol that is neither chord nor rest.
uint8_t ValueCodeOfInBeamInsertion(VoiceSymbol* symbol) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) return chord->GetValueCode();
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetValueCode();
    return 0;
}

bool IsChord(const VoiceSymbolCrd* crd) {
    return dynamic_cast<Chords*>(crd->GetVoiceSymbol()) != nullptr;
}

bool IsRest(const VoiceSymbolCrd* crd) {
    return dynamic_cast<Pause*>(crd->GetVoiceSymbol()) != nullptr;
}

// Really asks that no chord is present, so it is also true for an empty list.
bool OnlyRestsInBeamInsertion(const std::vector<const VoiceSymbolCrd*>& crds) {
    return std::all_of(crds.begin(), crds.end(), [](const VoiceSymbolCrd* crd) { return !IsChord(crd); });
}

// The beam of one run being built, with the first symbol of the open group.
class RunBeamer {
public:
    RunBeamer(GraphicPort* port, WindowSheet* sheet, bool crossStaff)
        : _port(port), _sheet(sheet), _cross(crossStaff) {
        const BeamGrouping& grouping = CurrentBeamGrouping();
        _complete = grouping.subgroupCompletion == BeamChoice::kCompleteSubgroups;
        _stemsOnRests = grouping.stemsOnRests != 0;
    }

    // Handle leaves a beam open only when it returns the index of a symbol that still exists, so
    // the last symbol handled closes the beam and none is left open when the loop ends.
    void Run(const std::vector<const VoiceSymbolCrd*>& run) {
        _run = &run;
        size_t cur = 0;
        if (!_complete)
            while (cur < run.size() && !IsChord(run[cur]))
                ++cur;
        while (cur < run.size()) {
            // With completion off, trailing rests push next to the end of the run, and the last
            // chord then closes the beam as if they were not there.
            size_t next = cur + 1;
            // Rests are passed over while completion is off.
            while (!_complete && next < run.size() && IsRest(run[next]))
                ++next;
            cur = Handle(cur, next);
        }
    }

private:
    // The null past the end lets Handle treat the end of the run like a successor that cannot
    // join.
    const VoiceSymbolCrd* At(size_t index) const { return index < _run->size() ? (*_run)[index] : nullptr; }

    Beam* NewBeam(const VoiceSymbolCrd& first) {
        if (!_cross) return new Beam();
        auto* beam = new CrossBeam();
        MeasureMeasureSymbolRel::InsertAfter(first.measure, beam, nullptr);
        return beam;
    }

    void AddIfBeamable(const VoiceSymbolCrd& symbol, BeamSymbol* beamSymbol) {
        if (IsBeamableValue(ValueCodeOfInBeamInsertion(symbol.GetVoiceSymbol())))
            AddBeamMarker(symbol.document, _beam, beamSymbol);
    }

    void Close(const VoiceSymbolCrd& s, BeamSymbol* bs) {
        Check(bs != nullptr, "beamSymbol", kBeamInsertionFile, __LINE__);
        // A group is a beam when a stem already joined it: the closing symbol
        // then joins it too. Markers on rests alone make no beam, whatever
        // closes the group.
        if (HasNonRestMarker(_beam)) {
            // The closing marker must be in before the layout, which takes the ends of the line
            // from the first and the last marker; the redraw then sees the final stems.
            AddIfBeamable(s, bs);
            LayOutInsertedBeam(_port, _beam, _first->system);
            RedrawBeam(_port, _sheet, _beam);
        } else if (!_beam->Markers().empty()) {
            // Rests alone make no beam: Unbeam takes every marker and the beam away.
            Unbeam(_port, _sheet, _beam->Markers().front()->GetHolder(), true);
        } else {
            // Reached when no marker was hung at all, because AddBeamMarker found each symbol
            // already carrying one.
            delete _beam;
        }
        _beam = nullptr;
        _first = nullptr;
    }

    // Handles the symbol at cur with the one at next (none past the end);
    // answers where the walk goes on.
    size_t Handle(size_t cur, size_t next) {
        const VoiceSymbolCrd& s = *At(cur);
        const VoiceSymbolCrd* r = At(next);
        BeamSymbol* bs = BeamSymbolOf(s.GetVoiceSymbol());
        // In a plain run of eighth, eighth, quarter, eighth within one measure, the first eighth
        // opens a beam, the second cannot join the quarter and closes it with two markers, the
        // quarter does nothing, and the last eighth, having no successor, gets a one-marker beam.
        const bool together = r && CanBeamTogether(s, *r);
        if (!_beam && together) {
            _first = &s;
            _beam = NewBeam(s);
            AddBeamMarker(s.document, _beam, bs);
        } else if (!_beam && CanBeamAlone(s)) {
            // This beam is complete at once, so it stays out of _beam and never passes through
            // Close.
            Beam* beam = NewBeam(s);
            AddBeamMarker(s.document, beam, bs);
            FinishSingleMarkerBeam(beam);
            RedrawBeam(_port, _sheet, beam);
        } else if (_beam && together) {
            // Only inner rests are held back here; a rest that opens or closes the group gets its
            // marker without this test.
            if (!(IsRest(&s) && !_stemsOnRests)) AddBeamMarker(s.document, _beam, bs);
        } else if (_beam) {
            // For eighth, eighth, quarter, eighth in one measure, the second eighth meets the
            // quarter at index 2; next moves to 3, the second eighth gets its marker and the walk
            // resumes at the last eighth with the beam still open. Were the quarter the last
            // symbol, r would become null and the beam would close on the second eighth.
            if (_cross && r && r->measure == s.measure) {
                // Within one measure a cross-staff beam goes on past what cannot join.
                r = At(++next);
                if (r && r->measure == s.measure) {
                    AddIfBeamable(s, bs);
                    LayOutInsertedBeam(_port, _beam, _first->system);
                    return next;
                }
            }
            Close(s, bs);
        }
        return next;
    }

    GraphicPort* _port;
    WindowSheet* _sheet;
    bool _cross;
    bool _complete = false;
    bool _stemsOnRests = false;
    // Borrowed from the caller for the length of Run.
    const std::vector<const VoiceSymbolCrd*>* _run = nullptr;
    Beam* _beam = nullptr;
    // Set and cleared together with _beam; its system is what the layout is given.
    const VoiceSymbolCrd* _first = nullptr;
};

} // namespace

// The cast is unchecked, so the selection may hold nothing but VoiceSymbolElements.
std::vector<const VoiceSymbolCrd*> VoiceSymbolCrds(Selection& selection) {
    std::vector<const VoiceSymbolCrd*> crds;
    for (ListElem* element : SelectionIterator(selection))
        crds.push_back(static_cast<VoiceSymbolElement*>(element)->GetCrd());
    return crds;
}

bool CanBeamTogether(const VoiceSymbolCrd& a, const VoiceSymbolCrd& b) {
    if (a.measure != b.measure) return false;
    if (!BeamSymbolOf(a.GetVoiceSymbol()) || !BeamSymbolOf(b.GetVoiceSymbol())) return false;
    return IsBeamableValue(ValueCodeOfInBeamInsertion(a.GetVoiceSymbol())) &&
           IsBeamableValue(ValueCodeOfInBeamInsertion(b.GetVoiceSymbol()));
}

// Unlike CanBeamTogether this demands a stem, so a lone rest never gets a beam.
bool CanBeamAlone(const VoiceSymbolCrd& symbol) {
    return dynamic_cast<Stem*>(BeamSymbolOf(symbol.GetVoiceSymbol())) != nullptr &&
           IsBeamableValue(ValueCodeOfInBeamInsertion(symbol.GetVoiceSymbol()));
}

// The test for an existing marker comes before RemoveFlags, so a refused symbol is left untouched.
BeamMarker* AddBeamMarker(Document*, Beam* beam, BeamSymbol* symbol) {
    if (!beam || !symbol) return nullptr;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(symbol))
        if (dynamic_cast<BeamMarker*>(attribute)) return nullptr;
    RemoveFlags(symbol);
    auto* marker = new BeamMarker(CurrentBeamGrouping().stemsOnRests);
    BeamSymbolAttributeRel::Link(symbol, marker);
    BeamBeamMarkerRel::InsertByPosition(beam, marker);
    return marker;
}

bool HasNonRestMarker(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        if (dynamic_cast<Stem*>(marker->GetHolder())) return true;
    return false;
}

bool UngroupSelection(GraphicPort* port, WindowSheet* sheet, Document*, Selection& selection) {
    bool beamed = false;
    // Unbeam stands left of the || on purpose: the other way round, the first success would
    // short-circuit the calls for the remaining symbols.
    for (const VoiceSymbolCrd* crd : VoiceSymbolCrds(selection))
        if (BeamSymbol* bs = BeamSymbolOf(crd->GetVoiceSymbol()))
            beamed = Unbeam(port, sheet, bs, false) || beamed;
    return beamed;
}

std::vector<std::vector<const VoiceSymbolCrd*>> VoiceSymbolRuns(Selection& selection) {
    // Grouped by staff and voice number, each group in selection order.
    std::vector<std::pair<std::pair<DocStaff*, uint16_t>, std::vector<const VoiceSymbolCrd*>>> groups;
    for (ListElem* element : SelectionIterator(selection)) {
        auto* held = static_cast<VoiceSymbolElement*>(element);
        const VoiceSymbolCrd* crd = held->GetCrd();
        const uint16_t number = held->GetVoice() ? held->GetVoice()->GetNumber() : 0;
        const auto key = std::make_pair(crd->docStaff, number);
        // A linear search over a vector, not a map, keeps the groups in the order in which their
        // staff and voice first appear.
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
        group->second.push_back(crd);
    }
    std::vector<std::vector<const VoiceSymbolCrd*>> runs;
    for (auto& group : groups) {
        std::vector<const VoiceSymbolCrd*> run;
        for (const VoiceSymbolCrd* crd : group.second) {
            // If the first, second and fourth symbols of a voice are selected, the fourth is no
            // neighbour of the second, which gives the runs {1, 2} and {4}.
            if (!run.empty() && !AreVoiceNeighbours(run.back()->GetVoiceSymbol(), crd->GetVoiceSymbol())) {
                runs.push_back(run);
                run.clear();
            }
            run.push_back(crd);
        }
        if (!run.empty()) runs.push_back(run);
    }
    return runs;
}

void BeamVoiceSymbolRuns(GraphicPort* port, WindowSheet* sheet, const std::vector<const VoiceSymbolCrd*>& run,
                         bool crossStaff) {
    // A new RunBeamer for each run, so no open beam carries over from one to the next.
    RunBeamer(port, sheet, crossStaff).Run(run);
}

void BeamVoiceSymbolRuns(GraphicPort* port, WindowSheet* sheet, Selection& run, bool crossStaff) {
    BeamVoiceSymbolRuns(port, sheet, VoiceSymbolCrds(run), crossStaff);
}

void GroupSelection(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t voice) {
    // Has to precede the beaming below, as each RunBeamer and each new marker reads the current
    // beam grouping.
    SetCurrentNotePref(document, port);
    std::vector<Selection> staves;
    for (DocStaff* docStaff : SelectAllDocStaves(document))
        staves.push_back(SelectVoiceSymbols(DocStaffCrd(document, docStaff), voice));
    for (Selection& selection : staves) {
        const std::vector<const VoiceSymbolCrd*> crds = VoiceSymbolCrds(selection);
        if (crds.empty() || OnlyRestsInBeamInsertion(crds)) continue;
        // Beams are removed or made for a staff in one call, never both, so the symbols that go on
        // to be beamed are those for which Unbeam found nothing.
        if (UngroupSelection(port, sheet, document, selection)) continue;
        for (const std::vector<const VoiceSymbolCrd*>& run : VoiceSymbolRuns(selection))
            BeamVoiceSymbolRuns(port, sheet, run, false);
    }
    ClearRegionObjectCache();
}
