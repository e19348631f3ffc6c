#include "edit/clipboard/PasteClipboard.h"

#include "display/CrdElement.h"
#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteGraphicObjects.h"
#include "edit/clipboard/PasteMarks.h"
#include "edit/clipboard/PasteRebuild.h"
#include "edit/clipboard/PasteTargetMapping.h"
#include "edit/clipboard/PasteVoiceSymbols.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/notes/BeamFitting.h"
#include "edit/notes/BeamLayout.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemRoom.h"
#include "edit/structure/VerseRoom.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/Spanner.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/CrossBeam.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"
#include "store/TrackedAllocation.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPasteClipboardFile = "ZunaClipboard";

// Empties the rings and the voice lists of the paste however it ends.
struct PasteTablesGuard {
    PasteContext& context;
    ~PasteTablesGuard() {
        ClipboardLists& lists = ClipboardLists::Instance();
        lists.tieNotes.Clear();
        lists.tuplets.Clear();
        lists.chordSymbols.Clear();
        lists.stems.Clear();
        lists.beams.Clear();
        for (BeamPairElem* pair : context.closedBeams)
            TrackedDelete(pair);
        context.closedBeams.clear();
        lists.pastedVoices.Clear();
        lists.graceVoices.Clear();
    }
};

template <class Visit> void ForEachElementInPasteClipboard(Selection& list, Visit visit) {
    SelectionIterator cursor(list);
    for (ListElem* element : cursor)
        if (!visit(element)) return;
}

// The live places of the source document, gathered once: its measures, its
// document staves and its page texts.
struct LivePlaces {
    std::unordered_set<Measure*> measures;
    std::unordered_set<DocStaff*> docStaves;
    std::unordered_set<PageText*> pageTexts;

    explicit LivePlaces(Document* document) {
        for (Measure* measure : DocumentMeasures(document))
            measures.insert(measure);
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            docStaves.insert(docStaff);
        for (Page* page : Children<DocumentPageRel>(document))
            for (PageText* text : Children<PagePageTextRel>(page))
                pageTexts.insert(text);
    }

    // The coordinate's measure is live and holds its measure staff, which
    // belongs to the coordinate's document staff.
    bool HoldsMeasureStaff(const MeasureStaffCrd& crd) const {
        if (!measures.count(crd.measure) || !docStaves.count(crd.docStaff)) return false;
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(crd.measure))
            if (measureStaff == crd.measureStaff)
                return DocMeasureStaffRel::GetDocStaff(measureStaff) == crd.docStaff;
        return false;
    }
};

bool VoiceHolds(MeasureStaff* measureStaff, Voice* voice, VoiceSymbol* symbol) {
    for (Voice* held : Children<MeasureStaffVoiceRel>(measureStaff)) {
        if (held != voice) continue;
        for (VoiceSymbol* other : Children<VoiceVoiceSymbolRel>(voice))
            if (other == symbol) return true;
        return false;
    }
    return false;
}

bool MeasureStaffHolds(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    for (StaffMeasureSymbol* other : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (other == symbol) return true;
    return false;
}

// Whether one of the measure staff's marks belongs to the spanner.
template <class Mark> bool MeasureStaffAnchors(MeasureStaff* measureStaff, Spanner* spanner) {
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* mark = dynamic_cast<Mark*>(symbol); mark && mark->GetSpanner() == spanner) return true;
    return false;
}

Page* PageOfVoiceInPasteClipboard(Voice* voice) {
    MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
    Measure* measure = measureStaff ? DocMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

std::vector<Beam*> NewBeams(PasteContext& context) {
    std::vector<Beam*> beams;
    ClipboardLists::Instance().beams.ForEach([&](BeamPairElem* pair) { beams.push_back(pair->GetSecond()); });
    for (BeamPairElem* pair : context.closedBeams)
        beams.push_back(pair->GetSecond());
    return beams;
}

std::vector<BeamMarker*> MarkersOf(Beam* beam) {
    return CollectChildren<BeamBeamMarkerRel>(beam);
}

// A beam that only one pasted stem joined is taken apart: the stem gets its
// flag back. Returns whether the beam is gone.
bool DissolveLoneBeam(PasteContext& context, Beam* beam) {
    if (beam->IsCrossBeam()) return false;
    std::vector<BeamMarker*> markers = MarkersOf(beam);
    if (markers.size() != 1) return false;
    BeamMarker* marker = markers.front();
    BeamSymbol* holder = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    BeamBeamMarkerRel::Unlink(marker);
    if (holder) BeamSymbolAttributeRel::Unlink(holder, marker);
    delete marker;
    delete beam;
    if (auto* stem = dynamic_cast<Stem*>(holder)) AddStemFlag(context.port, context.target, stem);
    return true;
}

System* SystemOfBeam(Beam* beam) {
    std::vector<BeamMarker*> markers = MarkersOf(beam);
    Measure* measure = markers.empty() ? nullptr : markers.front()->GetMeasure();
    return measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
}

// Drops the pairs whose beam went.
template <class Gone> void ForgetBeams(PasteContext& context, Gone gone) {
    PairRing<BeamPairElem>& ring = ClipboardLists::Instance().beams;
    std::vector<BeamPairElem*> open;
    ring.ForEach([&](BeamPairElem* pair) { open.push_back(pair); });
    for (BeamPairElem* pair : open)
        if (gone(pair->GetSecond())) ring.Discard(pair);
    auto& closed = context.closedBeams;
    for (auto it = closed.begin(); it != closed.end();) {
        if (gone((*it)->GetSecond())) {
            TrackedDelete(*it);
            it = closed.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

bool ClipboardReferencesAreLive(const PasteSource& source) {
    if (!source.document) return false;
    const LivePlaces live(source.document);
    if (source.firstMeasure && !live.measures.count(source.firstMeasure)) return false;
    if (source.firstDocStaff && !live.docStaves.count(source.firstDocStaff)) return false;
    ClipboardLists& lists = ClipboardLists::Instance();
    const bool cut = source.pendingCut;
    bool ok = true;
    ForEachElementInPasteClipboard(lists.voiceSymbols, [&](ListElem* element) {
        auto* held = static_cast<VoiceSymbolElement*>(element);
        const VoiceSymbolCrd& crd = *held->GetCrd();
        ok = live.HoldsMeasureStaff(crd) && (cut || VoiceHolds(crd.measureStaff, crd.voice, crd.voiceSymbol));
        return ok;
    });
    for (Selection* list : {&lists.dynamics, &lists.staffTexts, &lists.graphicObjects}) {
        ForEachElementInPasteClipboard(*list, [&](ListElem* element) {
            const StaffMeasureSymbolCrd& crd = *static_cast<DinamicheElement*>(element)->GetCrd();
            ok = ok && live.HoldsMeasureStaff(crd) && (cut || MeasureStaffHolds(crd.measureStaff, crd));
            return ok;
        });
    }
    ForEachElementInPasteClipboard(lists.hairpins, [&](ListElem* element) {
        const SpannerRecord<Hairpin>& record = *static_cast<HairpinElement*>(element)->Get();
        ok = ok && live.HoldsMeasureStaff(record.crd) &&
             (cut || MeasureStaffAnchors<MarkHairpin>(record.crd.measureStaff, record.spanner));
        return ok;
    });
    ForEachElementInPasteClipboard(lists.slurs, [&](ListElem* element) {
        const SpannerRecord<Slur>& record = *static_cast<SlurElement*>(element)->Get();
        ok = ok && live.HoldsMeasureStaff(record.crd) &&
             (cut || MeasureStaffAnchors<MarkSlur>(record.crd.measureStaff, record.spanner));
        return ok;
    });
    ForEachElementInPasteClipboard(lists.pageTexts, [&](ListElem* element) {
        ok = ok && (cut || live.pageTexts.count(static_cast<PageTextElement*>(element)->GetPageText()));
        return ok;
    });
    return ok;
}

void ResortBeamMarkers(Beam* beam) {
    std::vector<BeamMarker*> markers = MarkersOf(beam);
    for (BeamMarker* marker : markers)
        BeamBeamMarkerRel::Unlink(marker);
    for (BeamMarker* marker : markers)
        BeamBeamMarkerRel::InsertByPosition(beam, marker);
}

namespace {

// Sets each pasted chord and rest where its original stood in the copied
// measure. They were put at the caret to take their order in their voices;
// the layout that follows reads where they stand to carry the marks of their
// measures with them (CarriedMarks), so that the marks copied with them (a
// dynamic under its chord, a text over its beat), which keep their places
// in the copied measure, go with the chords they stood at, whatever the caret.
void StandWhereCopied(PasteContext& context) {
    for (const auto& [symbol, place] : context.copiedPlaces) {
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            rest->SetOffset(place, rest->GetOffset().v);
            continue;
        }
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) continue;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) stem->SetPlacement(place, stem->GetLength());
    }
    context.copiedPlaces.clear();
}

} // namespace

// Lays out the measures of the pasted voices, and sets the stems of the
// voices that a paste brought beside others (or left alone) apart as the
// voices in use ask. The layout reads the stems' sides (chords of two voices
// stand side by side where a head or a stem of one would meet the other's),
// so a measure whose stems turned is laid out again by their new sides.
void FinishPastedVoices(PasteContext& context, const VoicesInUseBefore& voicesBefore) {
    ClipboardLists& lists = ClipboardLists::Instance();
    std::vector<VoiceElement*> voices;
    ForEachElementInPasteClipboard(lists.pastedVoices, [&](ListElem* element) {
        voices.push_back(static_cast<VoiceElement*>(element));
        return true;
    });
    // One pasted voice of each measure: laying one out lays out its measure.
    std::vector<Voice*> laidOut;
    std::vector<Measure*> measures;
    for (VoiceElement* element : voices) {
        Voice* voice = element->GetCrd()->voice;
        MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
        Check(measureStaff != nullptr, "(Staff*)StaffPar(vCrd)", kPasteClipboardFile, __LINE__);
        Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
        if (std::find(measures.begin(), measures.end(), measure) != measures.end()) continue;
        measures.push_back(measure);
        laidOut.push_back(voice);
    }
    StandWhereCopied(context);
    for (Voice* voice : laidOut)
        RespacePastedVoice(context.port, voice);
    for (Beam* beam : NewBeams(context))
        ResortBeamMarkers(beam);
    ForgetBeams(context, [&](Beam* beam) { return DissolveLoneBeam(context, beam); });
    if (voicesBefore.StemsFollow(context.port))
        for (Voice* voice : laidOut)
            RespacePastedVoice(context.port, voice);
    for (VoiceElement* element : voices) {
        Voice* voice = element->GetCrd()->voice;
        Page* page = PageOfVoiceInPasteClipboard(voice);
        if (context.window && context.sheet && page && page == context.window->GetPage()) {
            SetDrawContext(context.port, context.target, page, context.sheet);
            RedrawMeasureStaff(MeasureStaffVoiceRel::GetMeasureStaff(voice));
        }
        lists.pastedVoices.Remove(element);
        TrackedDelete(element);
    }
}

void RetimePastedGraceVoices() {
    ClipboardLists& lists = ClipboardLists::Instance();
    std::vector<VoiceElement*> voices;
    ForEachElementInPasteClipboard(lists.graceVoices, [&](ListElem* element) {
        voices.push_back(static_cast<VoiceElement*>(element));
        return true;
    });
    for (VoiceElement* element : voices) {
        Voice* voice = element->GetCrd()->voice;
        Check(!voice->IsEmpty(), "vs", kPasteClipboardFile, __LINE__);
        PlaybackUpkeep::UpdateVoiceGraceTiming(voice);
        lists.graceVoices.Remove(element);
        TrackedDelete(element);
    }
}

void RefitPastedBeams(PasteContext& context) {
    for (Beam* beam : NewBeams(context)) {
        std::vector<BeamMarker*> markers = MarkersOf(beam);
        if (markers.empty()) continue;
        System* system = SystemOfBeam(beam);
        if (!system) continue;
        auto isRest = [](BeamMarker* marker) {
            return dynamic_cast<Pause*>(BeamSymbolAttributeRel::GetBeamSymbol(marker)) != nullptr;
        };
        if (context.clefShift && (isRest(markers.front()) || isRest(markers.back())))
            FitBeamSymbolsToLine(context.port, beam, system, ComputeBeamLine(context.port, beam));
        // A cross-staff beam is fitted against the system of its own measure.
        if (beam->IsCrossBeam()) FitStemsToBeam(context.port, beam, system);
    }
}

namespace {

// The first and last numbers of the pages that hold the pasted voices;
// {1, 0} when none was pasted.
std::pair<int16_t, int16_t> PastedPages() {
    std::pair<int16_t, int16_t> pages{std::numeric_limits<int16_t>::max(), 0};
    ForEachElementInPasteClipboard(ClipboardLists::Instance().pastedVoices, [&](ListElem* element) {
        Voice* voice = static_cast<VoiceElement*>(element)->GetCrd()->voice;
        Measure* measure = voice ? MeasureOfVoice(voice) : nullptr;
        System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
        if (Page* page = system ? PageSystemRel::GetPage(system) : nullptr) {
            pages.first = std::min(pages.first, page->GetNumber());
            pages.second = std::max(pages.second, page->GetNumber());
        }
        return true;
    });
    if (pages.second == 0) pages.first = 1;
    return pages;
}

} // namespace

bool CheckPastedCrossStaffStems(PasteContext& context) {
    for (Beam* beam : NewBeams(context)) {
        if (!beam->IsCrossBeam()) continue;
        for (BeamMarker* marker : MarkersOf(beam)) {
            auto* stem = dynamic_cast<Stem*>(BeamSymbolAttributeRel::GetBeamSymbol(marker));
            if (!stem) continue;
            Measure* first = nullptr;
            for (GenericNote* note : Children<StemNoteRel>(stem)) {
                Chords* chord = ChordNoteRel::GetChord(note);
                Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
                Measure* measure = voice ? MeasureOfVoice(voice) : nullptr;
                if (!first) first = measure;
                if (!measure || measure != first) return false;
            }
        }
    }
    return true;
}

bool ClipboardHoldsContent() {
    ClipboardLists& lists = ClipboardLists::Instance();
    for (Selection* list : {&lists.voiceSymbols, &lists.dynamics, &lists.staffTexts, &lists.graphicObjects,
                            &lists.pageTexts, &lists.hairpins, &lists.slurs})
        if (list->IsNotEmpty()) return true;
    return false;
}

namespace {
// The multi-measure rests of the document that hold no music.
std::vector<Measure*> RestsWithoutMusic(Document* document) {
    std::vector<Measure*> rests;
    for (Measure* measure : DocumentMeasures(document))
        if (RestHoldsNoMusic::Refuses(measure) && !RestHoldsNoMusic::FaultIn(measure))
            rests.push_back(measure);
    return rests;
}

// Whether one of the rests holds music now.
bool MusicWentIntoRests(const std::vector<Measure*>& rests) {
    for (Measure* rest : rests)
        if (RestHoldsNoMusic::FaultIn(rest)) return true;
    return false;
}
} // namespace

PasteResult PasteClipboard(GraphicPort* port, WindowZuna* window, const PasteRequest& request) {
    if (!request.source.document || !window) return PasteResult::Nothing;
    // Nothing copied (an empty area, a cut taken back by Undo): nothing to do.
    if (!ClipboardHoldsContent()) return PasteResult::Nothing;
    // Copied music that an edit has since taken out of the score is no longer there to paste.
    if (!ClipboardReferencesAreLive(request.source)) return PasteResult::Invalid;
    PasteContext context;
    context.port = port;
    context.window = window;
    context.sheet = window->GetSheet();
    context.source = request.source;
    context.target = window->GetDocument();
    context.voice = request.voice;
    context.allVoices = request.allVoices;
    PasteTablesGuard guard{context};
    if (!context.target || !request.caret || !request.caret->measureStaff) return PasteResult::Nothing;
    SetSymbolCopyDocuments(request.source.document, context.target);

    MeasureStaffCrd target = *request.caret;
    CompleteMeasureStaffCrd(target);
    const int32_t position = request.caretPosition == 0 ? -1 : request.caretPosition;
    const std::vector<Measure*> rests = RestsWithoutMusic(context.target);
    const VoicesInUseBefore voicesBefore(context.target);
    switch (PasteVoiceSymbols(context, target, position)) {
    case VoicePasteResult::MeasureFull:
        return PasteResult::MeasureFull;
    case VoicePasteResult::MultiMeasureRest:
        return PasteResult::MultiMeasureRest;
    case VoicePasteResult::PastLastStaff:
        return PasteResult::PastLastStaff;
    case VoicePasteResult::Pasted:
        break;
    }
    RebuildPastedTies(context);

    PasteStaffTexts(context, target, position);
    PasteGraphicObjects(context, target);
    PastePageTexts(context, target, request.x, request.y);
    PasteHairpins(context, target);
    PasteSlurs(context, target);
    PasteDynamics(context, target, position);
    ClipboardLists::Instance().tieNotes.Clear();
    ClipboardLists::Instance().tuplets.Clear();
    // A mark, text or drawing of a copied staff that fell below the last
    // staff was left out: the paste is refused whole, as for the music.
    if (context.staffPastLast) return PasteResult::PastLastStaff;
    // The marks that went on past the music into a multi-measure rest (a
    // hairpin's end, a text, a dynamic) are music in it: the paste is refused whole.
    if (MusicWentIntoRests(rests)) return PasteResult::MultiMeasureRest;

    // A voice pasted beside another on its staff sets the two apart.
    FinishPastedVoices(context, voicesBefore);
    RetimePastedGraceVoices();
    RefitPastedBeams(context);
    if (!CheckPastedCrossStaffStems(context)) return PasteResult::Invalid;
    // The pasted verses keep their room below their staves.
    KeepRoomForVerses(port, context.target, context.sungSystems);
    // The pasted music keeps its ink on the paper (notes far over their
    // staff pasted into a page's first system): the page's systems move for
    // it, the texts by their music with them.
    const auto [fromPage, toPage] = PastedPages();
    PageTextsByTheMusic texts(port, window->GetSheet(), context.target, fromPage, toPage);
    if (KeepSystemsOnThePaper(port, context.target, fromPage, toPage)) texts.Follow();
    return PasteResult::Pasted;
}

PasteResult PasteAsOneStep(GraphicPort* port, WindowZuna* window, const PasteRequest& request) {
    MemoryManager* manager = MemoryManager::Instance();
    // The paste's own step reads the lists to its end, also when it goes into their document.
    KeepClipboardForPaste keep;
    manager->BeginEdit();
    const PasteResult result = PasteClipboard(port, window, request);
    window->SetNeedsFullRedraw(true);
    if (result == PasteResult::Pasted) {
        manager->EndEdit();
        return result;
    }
    // Nothing of a refused paste stays, and the step before it is still the
    // one that Undo and Redo act on. The page is drawn anew by the caller.
    window->RollBackStep(false);
    return result;
}
