#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/notes/VoiceDuration.h"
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
// a list is given) and lets the sound and the marks placed among its chords follow.
MeasureSpacing::Outcome LayOutMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                      bool crossStaffShift, bool mayGrow = true,
                                      const std::vector<MeasureStaff*>* only = nullptr) {
    return CarriedMarks::Around(
        measure, [&] { return MeasureSpacing::Lay(port, measure, exempt, crossStaffShift, mayGrow, only); });
}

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
    RefileLaidOut(measure, LayOutMeasure(port, measure, last, true));
}

bool SpacesAutomatically(Document* document) {
    if (!document) return false;
    auto* notes =
        static_cast<NotePref*>(DocumentPreferencesRel::FindPreferences(document, NotePref::Record.Name()));
    return !notes || notes->GetAutoSpacing() != 0;
}

namespace {

// How a measure is laid out for a sign: room made taking it from the system,
// room made in the measure's own width, or laid out anew in its width.
enum class SignLayout { kMayGrow, kInItsWidth, kAnewInItsWidth };

// Makes the measure's room as RespaceMeasureForSign says, and re-files what moved.
void MakeRoomForSign(GraphicPort* port, Measure* measure, SignLayout how) {
    RefileLaidOut(measure, CarriedMarks::Around(measure, [&] {
                      switch (how) {
                      case SignLayout::kMayGrow:
                          return MeasureSpacing::MakeRoom(port, measure);
                      case SignLayout::kInItsWidth:
                          return MeasureSpacing::MakeRoomInItsWidth(port, measure);
                      case SignLayout::kAnewInItsWidth:
                          break;
                      }
                      return MeasureSpacing::Lay(port, measure, nullptr, true, false);
                  }));
}

} // namespace

void RespaceMeasureForSign(GraphicPort* port, Document* document, Measure* measure) {
    if (!measure || !SpacesAutomatically(document)) return;
    MakeRoomForSign(port, measure, SignLayout::kMayGrow);
}

void RespaceSystemForSigns(GraphicPort* port, Document* document, System* system) {
    if (!system || !SpacesAutomatically(document)) return;
    const std::vector<Measure*> measures = CollectChildren<SystemMeasureRel>(system);
    if (std::all_of(measures.begin(), measures.end(),
                    [port](Measure* measure) { return MeasureSpacing::Holds(port, measure); }))
        return;
    std::vector<int32_t> widths;
    for (Measure* measure : measures)
        widths.push_back(measure->GetWidth());
    MeasureSpacing::ShareSystemByNeeds(port, system);
    // A measure whose width changed is laid out anew even where its symbols
    // still stand clear: a chord set beside another voice's keeps its
    // offset in thousandths of the width, which a wider measure pulls apart.
    for (size_t i = 0; i < measures.size(); ++i)
        MakeRoomForSign(port, measures[i],
                        measures[i]->GetWidth() != widths[i] ? SignLayout::kAnewInItsWidth
                                                             : SignLayout::kInItsWidth);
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
    if (measure) LayOutMeasure(port, measure, nullptr, false);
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
                LayOutMeasure(port, measure, nullptr, true, false, &only);
        });
        return;
    }
    // First every measure in the room it has; then those without room take
    // it from their neighbours, which by then hold their own places.
    std::vector<Measure*> cramped;
    walk([&](Measure* measure) {
        if (!LayOutMeasure(port, measure, nullptr, true, false).fits) cramped.push_back(measure);
    });
    for (Measure* measure : cramped)
        LayOutMeasure(port, measure, nullptr, true);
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
    // As RespaceMeasureRange lays out one measure: in the room it has, and
    // taking room from its system only when that is too little.
    MeasureSpacing::Outcome outcome = LayOutMeasure(port, measure, nullptr, true, false);
    if (!outcome.fits) {
        const MeasureSpacing::Outcome grown = LayOutMeasure(port, measure, nullptr, true);
        outcome.moved.insert(outcome.moved.end(), grown.moved.begin(), grown.moved.end());
        outcome.widthsChanged = outcome.widthsChanged || grown.widthsChanged;
    }
    RefileLaidOut(measure, outcome);
    if (!outcome.widthsChanged) RefileNeighboursOfMoved(outcome.moved);
}
