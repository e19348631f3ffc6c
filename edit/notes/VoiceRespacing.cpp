#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/MarkRoom.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/CrowdedSystems.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kVoiceRespacingModule = "ZunaNote";
// An accidental without an offset asks for a whole line space of room.
constexpr int32_t kDefaultAccidentalRoom = 1000;
constexpr int32_t kRoomDivisor = 10;

} // namespace

int32_t ChordAccidentalRoom(Chords* chord) {
    int32_t room = 0;
    for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
        for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
            if (auto* accidental = dynamic_cast<Accident*>(attribute)) {
                const int32_t offset = accidental->GetOffset().h;
                room = offset == 0 ? kDefaultAccidentalRoom : -offset;
            }
    return room / kRoomDivisor;
}

void ShiftCrossStaffStem(Stem* stem, int32_t& position, int32_t previous) {
    Voice* lastVoice = nullptr;
    for (GenericNote* note : Children<StemNoteRel>(stem)) {
        Chords* chord = ChordNoteRel::GetChord(note);
        Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
        if (!voice || voice == lastVoice) continue;
        lastVoice = voice;
        VoiceSymbol* before = nullptr;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (symbol == chord) break;
            before = symbol;
        }
        if (!before) continue;
        const int32_t otherPosition = StoredPlaceOfVoiceSymbol(before);
        if (position <= otherPosition) position = position - previous + otherPosition;
    }
}

namespace {

// Lays the measure out by time across its staves (only those listed, when
// a list is given) in the width it has, and lets the sound and the marks
// placed among its chords follow: along with them, and away from their
// staves where the music now reaches them (MarkRoom).
MeasureSpacing::Outcome LayOutMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                      bool crossStaffShift,
                                      const std::vector<MeasureStaff*>* only = nullptr) {
    MeasureSpacing::Outcome outcome = CarriedMarks::Around(
        measure, [&] { return MeasureSpacing::Lay(port, measure, exempt, crossStaffShift, only); });
    MarkRoom::ClearMarksOf(port, measure, outcome.moved);
    return outcome;
}

void Merge(MeasureSpacing::Outcome& into, const MeasureSpacing::Outcome& outcome) {
    into.moved.insert(into.moved.end(), outcome.moved.begin(), outcome.moved.end());
    into.widthsChanged = into.widthsChanged || outcome.widthsChanged;
    into.fits = into.fits && outcome.fits;
}

// Consecutive measures of one system share their span by what each needs
// (`needs`, when their caller has just found them), and each is laid out in
// its new width.
MeasureSpacing::Outcome ShareAndLay(GraphicPort* port, const std::vector<Measure*>& measures,
                                    VoiceSymbol* exempt, bool crossStaffShift,
                                    const std::vector<MeasureSpacing::Widths>* needs = nullptr) {
    MeasureSpacing::Outcome outcome;
    outcome.widthsChanged =
        needs ? MeasureSpacing::ShareByNeeds(measures, *needs) : MeasureSpacing::ShareByNeeds(port, measures);
    for (Measure* measure : measures)
        Merge(outcome, LayOutMeasure(port, measure, exempt, crossStaffShift));
    // Each measure's marks again, with the measures after it laid out too.
    for (Measure* measure : measures)
        MarkRoom::ClearMarksOf(port, measure, outcome.moved);
    return outcome;
}

std::vector<Measure*> MeasuresOfSystem(System* system) {
    return system ? CollectChildren<SystemMeasureRel>(system) : std::vector<Measure*>{};
}

// A system whose measures need more room than it has gives its last ones on
// to the next system, as a musician moves a bar on to the next line
// (CrowdedSystems); every system that gave or took measures then shares its
// width by what its measures need, each of them laid out anew.
MeasureSpacing::Outcome MoveOnAndLay(GraphicPort* port, System* system, VoiceSymbol* exempt,
                                     bool crossStaffShift) {
    Page* page = PageSystemRel::GetPage(system);
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    if (!document) return ShareAndLay(port, MeasuresOfSystem(system), exempt, crossStaffShift);
    const PageDrawContext& context = PageDrawContext::Current();
    WindowSheet* sheet = context.document == document ? context.sheet : nullptr;
    const MovedOn moved = MoveOnMeasuresThatDoNotFit(port, sheet, document, system, system);
    MeasureSpacing::Outcome outcome;
    bool laying = false;
    for (System* each : DocumentSystems(document)) {
        laying = laying || each == system;
        if (laying) Merge(outcome, ShareAndLay(port, MeasuresOfSystem(each), exempt, crossStaffShift));
        if (laying && (!moved.lastReceived || each == moved.lastReceived)) break;
    }
    outcome.widthsChanged = true;
    return outcome;
}

} // namespace

MeasureSpacing::Outcome SpaceMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                     bool crossStaffShift) {
    if (!measure) return {};
    System* system = SystemMeasureRel::GetSystem(measure);
    if (!system) return LayOutMeasure(port, measure, exempt, crossStaffShift);
    if (SystemMeasureRel::CountMeasures(system) > 1 && !SystemHoldsItsMeasures(port, system))
        return MoveOnAndLay(port, system, exempt, crossStaffShift);
    if (MeasureSpacing::WantsRoom(port, measure))
        return ShareAndLay(port, MeasuresOfSystem(system), exempt, crossStaffShift);
    return LayOutMeasure(port, measure, exempt, crossStaffShift);
}

namespace {

VoiceSymbol* LastSymbolOf(Voice* voice) {
    VoiceSymbol* last = nullptr;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
        last = symbol;
    return last;
}

// When the drawing context shows the page of the laid-out measure, re-files
// the measure staves that moved, and has the window drawn afresh when the
// measure took room from the others of its system.
void RefileLaidOut(Measure* measure, const MeasureSpacing::Outcome& outcome) {
    System* system = SystemMeasureRel::GetSystem(measure);
    const PageDrawContext& context = PageDrawContext::Current();
    if (!system || !context.sheet || !context.page || PageSystemRel::GetPage(system) != context.page) return;
    // Measures of the system changed their widths: everything on it moved,
    // and the page is drawn afresh after the step, as are its Undo and Redo.
    if (outcome.widthsChanged && WindowZuna::instance) {
        WindowZuna::instance->SetNeedsFullRedraw(true);
        WindowZuna::instance->RequestRedrawAfterStep();
    }
    for (MeasureStaff* measureStaff : outcome.moved)
        RedrawMeasureStaff(measureStaff);
}

} // namespace

void RespaceVoice(GraphicPort* port, Voice* voice) {
    Measure* measure = MeasureOfVoice(voice);
    VoiceSymbol* last = LastSymbolOf(voice);
    if (!measure || !last) return;
    RefileLaidOut(measure, SpaceMeasure(port, measure, last, true));
}

bool SpacesAutomatically(Document* document) {
    if (!document) return false;
    auto* notes =
        static_cast<NotePref*>(DocumentPreferencesRel::FindPreferences(document, NotePref::Record.Name()));
    return !notes || notes->GetAutoSpacing() != 0;
}

namespace {

// Whether the measure's symbols stand clear where they are, in the width it needs.
bool StandsAsItNeeds(GraphicPort* port, Measure* measure) {
    return MeasureSpacing::Holds(port, measure) && MeasureSpacing::HasRoom(port, measure);
}

} // namespace

void RespaceMeasureForSign(GraphicPort* port, Document* document, Measure* measure) {
    if (!measure) return;
    if (SpacesAutomatically(document) && !StandsAsItNeeds(port, measure)) {
        RefileLaidOut(measure, SpaceMeasure(port, measure, nullptr, true));
        return;
    }
    // The music the sign moved stays where it went: the marks stand clear of it.
    MeasureSpacing::Outcome outcome;
    MarkRoom::ClearMarksOf(port, measure, outcome.moved);
    RefileLaidOut(measure, outcome);
}

void RespaceSystemForSigns(GraphicPort* port, Document* document, System* system) {
    if (!system || !SpacesAutomatically(document)) return;
    const std::vector<Measure*> measures = MeasuresOfSystem(system);
    if (std::all_of(measures.begin(), measures.end(),
                    [port](Measure* measure) { return StandsAsItNeeds(port, measure); }))
        return;
    // A measure cannot take its room from the others' places alone: those
    // were laid out for the widths the others had before.
    const MeasureSpacing::Outcome outcome = ShareAndLay(port, measures, nullptr, true);
    if (!measures.empty()) RefileLaidOut(measures.front(), outcome);
}

void RespaceSystemsFromForSigns(GraphicPort* port, Document* document, System* start) {
    bool reached = false;
    for (System* system : DocumentSystems(document)) {
        reached = reached || system == start;
        if (reached) RespaceSystemForSigns(port, document, system);
    }
}

void RespacePastedVoice(GraphicPort* port, Voice* voice) {
    Measure* measure = MeasureOfVoice(voice);
    if (measure) SpaceMeasure(port, measure, nullptr, false);
}

void RespaceMeasureRange(Document* document, GraphicPort* port, WindowSheet* sheet, uint8_t allStaves,
                         int16_t first, int16_t last) {
    Measure* from = FindMeasureByNumber(document, first);
    Measure* to = FindMeasureByNumber(document, last);
    Check(from && to, "(Measure*)measFrom && (Measure*)measTo", kVoiceRespacingModule, __LINE__);
    Check(SystemMeasureRel::GetSystem(from) && SystemMeasureRel::GetSystem(to),
          "(System*)sysFrom && (System*)sysTo", kVoiceRespacingModule, __LINE__);
    const std::vector<Measure*> measures = DocumentMeasures(document);
    auto walk = [&](auto respaceMeasure) {
        bool started = false;
        for (Measure* measure : measures) {
            if (measure == from) started = true;
            if (!started) continue;
            respaceMeasure(measure);
            if (measure == to) break;
        }
    };
    // The places of a measure are shared by all its staves: they are found
    // from every staff, and without allStaves only the symbols of the marked
    // staves move (the measure then takes no room from its neighbours).
    std::vector<DocStaff*> marked;
    if (!allStaves) marked = SelectRegionDocStaves(port, sheet, document);
    const auto onlyOf = [&](Measure* measure) {
        std::vector<MeasureStaff*> only;
        for (DocStaff* docStaff : marked)
            if (MeasureStaff* measureStaff = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff))
                only.push_back(measureStaff);
        return only;
    };
    if (!allStaves) {
        walk([&](Measure* measure) {
            const std::vector<MeasureStaff*> only = onlyOf(measure);
            if (only.empty())
                CarriedMarks::FollowClefChanges(measure);
            else
                LayOutMeasure(port, measure, nullptr, true, &only);
        });
        return;
    }
    // The measures of each system in the range share what their span gives
    // by what each needs; where that is too little, all the system's
    // measures share its width.
    std::vector<std::vector<Measure*>> runs;
    walk([&](Measure* measure) {
        System* system = SystemMeasureRel::GetSystem(measure);
        if (runs.empty() || SystemMeasureRel::GetSystem(runs.back().front()) != system) runs.emplace_back();
        runs.back().push_back(measure);
    });
    for (const std::vector<Measure*>& run : runs) {
        // What each measure needs is found once, for the check and for the
        // sharing: nothing moves between them.
        std::vector<MeasureSpacing::Widths> needs;
        int64_t needed = 0;
        for (Measure* measure : run) {
            needs.push_back(MeasureSpacing::Needs(port, measure));
            needed += needs.back().least;
        }
        const bool enough = needed <= int64_t(run.back()->GetRight()) - run.front()->GetLeft();
        const std::vector<Measure*> measures =
            enough ? run : MeasuresOfSystem(SystemMeasureRel::GetSystem(run.front()));
        ShareAndLay(port, measures, nullptr, true, measures == run ? &needs : nullptr);
    }
}

bool RespaceRetimedMeasures(Document* document, GraphicPort* port, WindowSheet* sheet,
                            const std::vector<Measure*>& measures) {
    if (measures.empty() || !SpacesAutomatically(document)) return false;
    for (Measure* measure : measures)
        RespaceMeasureRange(document, port, sheet, 1, measure->GetNumber(), measure->GetNumber());
    return true;
}

namespace {

// A tie, slur or line that runs into a moved measure staff from the one
// before it, or out of it into the one after, is filed with that neighbour:
// it is filed again with it, so that its ends are drawn where its chords now
// stand. A neighbour on another page is not shown and keeps its filing.
void RefileNeighboursOfMoved(const std::vector<MeasureStaff*>& moved) {
    const PageDrawContext& context = PageDrawContext::Current();
    if (!context.sheet || !context.page) return;
    std::vector<MeasureStaff*> refiled;
    for (MeasureStaff* measureStaff : moved)
        for (MeasureStaff* neighbour : {DocMeasureStaffRel::PreviousMeasureStaff(measureStaff),
                                        DocMeasureStaffRel::NextMeasureStaff(measureStaff)}) {
            if (!neighbour || std::count(moved.begin(), moved.end(), neighbour) ||
                std::count(refiled.begin(), refiled.end(), neighbour))
                continue;
            Measure* measure = MeasureMeasureStaffRel::GetMeasure(neighbour);
            System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
            if (!system || PageSystemRel::GetPage(system) != context.page) continue;
            RedrawMeasureStaff(neighbour);
            refiled.push_back(neighbour);
        }
}

} // namespace

void RespaceErasedMeasure(Document* document, GraphicPort* port, Measure* measure) {
    if (!measure || !SpacesAutomatically(document)) return;
    const MeasureSpacing::Outcome outcome = SpaceMeasure(port, measure, nullptr, true);
    RefileLaidOut(measure, outcome);
    if (!outcome.widthsChanged) RefileNeighboursOfMoved(outcome.moved);
}
