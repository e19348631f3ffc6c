/*
 * Turns the marked chords and rests of one voice into selections of beam markers, beam symbols or
 * cross-staff beams. Two builders walk the document from the first to the last system of EditRange
 * and test each symbol's drawing against the marked area; the other two start from the result of
 * SelectVoiceSymbols. Both ways reach the beam data through BeamSymbolOf. The walk reads
 * EditRange's port, region and end points, so these must be set before it runs.
 */
#include "edit/BeamSelections.h"

#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kBeamSelectionsFile = "ZunaSelect";

// Attributes of other kinds are passed over, so the marker need not be the first attribute. Null
// when there is no beam symbol or it has no marker.
BeamMarker* FirstMarkerInBeamSelections(BeamSymbol* beamSymbol) {
    if (!beamSymbol) return nullptr;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(beamSymbol))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return marker;
    return nullptr;
}

// Whether the symbol's drawing meets the marked area.
bool SymbolMarked(VoiceSymbol* symbol, GraphicPort* port, Page* page) {
    // A chord is tested by one bounding rectangle, a rest by a list of them, of which one hit is
    // enough.
    if (auto* chord = dynamic_cast<Chords*>(symbol)) return RectInEditRange(chord->GetBounds(port));
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        RectList rects;
        rest->AddBoundsToRegion(port, page, rects, nullptr);
        for (const Rect& rect : rects)
            if (RectInEditRange(rect)) return true;
    }
    // Symbols that are neither chord nor rest never count as marked.
    return false;
}

// The structure walk of the range: each marked chord or rest of voice v in the
// measure staves that `staff` names (every one when null), in measure order.
template <class Visit> void ForMarkedSymbols(DocStaff* staff, int16_t voiceNumber, Visit visit) {
    GraphicPort* port = EditRange::Port();
    WRegion* region = EditRange::Region();
    const SystemCrd& from = EditRange::From();
    const SystemCrd& to = EditRange::To();
    // Without a port, a non-empty region or both end systems there is nothing to walk, and the
    // visitor is not called.
    if (!port || !region || port->EmptyRegion(region) || !from.document || !from.system || !to.system) return;
    bool started = false;
    for (Page* page : Children<DocumentPageRel>(from.document))
        for (System* system : Children<PageSystemRel>(page)) {
            // The walk begins at the document's first page, and systems before the range are
            // skipped. With a range from the third to the fifth system, the first two are passed
            // over and the next three are visited.
            if (system == from.system) started = true;
            if (!started) continue;
            // Every measure of a system in the range is walked; SymbolMarked alone decides which
            // symbols count.
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                bool found = false;
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                    if (staff && DocMeasureStaffRel::GetDocStaff(measureStaff) != staff) continue;
                    found = true;
                    Voice* voice = nullptr;
                    for (Voice* each : Children<MeasureStaffVoiceRel>(measureStaff))
                        if (each->GetNumber() == uint16_t(voiceNumber)) {
                            voice = each;
                            break;
                        }
                    // A measure staff may lack this voice. It is skipped, but found is already
                    // set, so the check below still holds.
                    if (!voice) continue;
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (SymbolMarked(symbol, port, page)) visit(symbol, measure, voice);
                }
                // When one staff is asked for, each walked measure must have a measure staff
                // belonging to it.
                Check(!staff || found, "(MeasureStaff*)mis_staff", kBeamSelectionsFile, __LINE__);
            }
            // Tested after the measures, so the last system is included and a range within one
            // system visits that system once.
            if (system == to.system) return;
        }
    // Reached only when the end system was not met at or after the start system; by then the
    // visitor has seen the marked symbols up to the document's end.
    Check(false, "(System*)s", kBeamSelectionsFile, __LINE__);
}

// The chord entry is null for a rest, and the beam symbol is null for a chord without notes or
// stem.
BeamSymbolRecord RecordOfInBeamSelections(VoiceSymbol* symbol, Measure* measure, Voice* voice) {
    return BeamSymbolRecord{BeamSymbolOf(symbol), measure, dynamic_cast<Chords*>(symbol), voice};
}
} // namespace

BeamSymbol* BeamSymbolOf(VoiceSymbol* symbol) {
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest;
    auto* chord = dynamic_cast<Chords*>(symbol);
    // The first step of a fresh iterator gives the first note, or null when the chord has none.
    GenericNote* first = chord ? Children<ChordNoteRel>(chord).Next() : nullptr;
    return first ? StemNoteRel::GetStem(first) : nullptr;
}

Selection SelectBeamMarkers(DocStaffCrd&, int16_t voice) {
    Selection result;
    // The null staff makes the walk take every staff; symbols without a marker add nothing.
    ForMarkedSymbols(nullptr, voice, [&](VoiceSymbol* symbol, Measure*, Voice*) {
        if (BeamMarker* marker = FirstMarkerInBeamSelections(BeamSymbolOf(symbol)))
            result.Add(TrackedCreate<ListElem>(kBeamSelectionsFile, __LINE__, marker));
    });
    return result;
}

Selection SelectStaffBeamSymbols(const DocStaffCrd& staff, int16_t voice) {
    Selection result;
    // An element is added even when the symbol has no beam symbol, so readers must allow for null
    // there. A null docStaff would take in every staff.
    ForMarkedSymbols(staff.docStaff, voice, [&](VoiceSymbol* symbol, Measure* measure, Voice* owner) {
        result.Add(TrackedCreate<BeamSymbolElement>(kBeamSelectionsFile, __LINE__,
                                                    RecordOfInBeamSelections(symbol, measure, owner)));
    });
    return result;
}

Selection SelectBeamSymbols(const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    Selection symbols = SelectVoiceSymbols(filter, voice);
    for (ListElem* element : SelectionIterator(symbols)) {
        // The cast is unchecked and relies on SelectVoiceSymbols returning only
        // VoiceSymbolElements.
        auto* symbolElement = static_cast<VoiceSymbolElement*>(element);
        const VoiceSymbolCrd& crd = *symbolElement->GetCrd();
        result.Add(TrackedCreate<BeamSymbolElement>(
            kBeamSelectionsFile, __LINE__,
            RecordOfInBeamSelections(crd.GetVoiceSymbol(), crd.GetMeasure(), symbolElement->GetVoice())));
    }
    return result;
}

Selection SelectCrossBeams(const DocStaffCrd& filter, int16_t voice) {
    Selection result;
    Selection symbols = SelectVoiceSymbols(filter, voice);
    for (ListElem* element : SelectionIterator(symbols)) {
        const VoiceSymbolCrd& crd = *static_cast<VoiceSymbolElement*>(element)->GetCrd();
        BeamSymbol* beamSymbol = BeamSymbolOf(crd.GetVoiceSymbol());
        if (!beamSymbol) continue;
        // All attributes are examined, not just the first marker, since one symbol may carry
        // markers of several beams.
        for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(beamSymbol)) {
            auto* marker = dynamic_cast<BeamMarker*>(attribute);
            Beam* beam = marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
            if (!beam || !beam->IsCrossBeam()) continue;
            // A beam over four selected chords is met four times; the search through the result
            // keeps only the first meeting.
            bool taken = false;
            for (ListElem* each : SelectionIterator(result))
                taken = taken || static_cast<BeamElement*>(each)->Get()->beam == beam;
            if (taken) continue;
            // The recorded place is that of the first selected symbol found on the beam, which
            // need not be where the beam starts.
            result.Add(
                TrackedCreate<BeamElement>(kBeamSelectionsFile, __LINE__,
                                           BeamRecord{beam, MeasureCrd(crd.document, crd.GetPage(),
                                                                       crd.GetSystem(), crd.GetMeasure())}));
        }
    }
    return result;
}
