#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/MarkPlaces.h"
#include "edit/notes/MeasureMoments.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/GenericNote.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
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
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr const char* kVoiceRespacingModule = "ZunaNote";
// An accidental without an offset asks for a whole line space of room.
constexpr int32_t kDefaultAccidentalRoom = 1000;
constexpr int32_t kRoomDivisor = 10;

// The stored position of a voice symbol: a chord's through the stem of its
// first note, a rest's own.
int32_t StoredPositionInVoiceRespacing(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest->GetOffset().h;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) return stem->GetPlacement().x;
    return 0;
}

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
        const int32_t otherPosition = StoredPositionInVoiceRespacing(before);
        if (position <= otherPosition) position = position - previous + otherPosition;
    }
}

namespace {

// Chords moved across a clef change read another clef: their sound follows.
void FollowClefChanges(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        bool clef = false;
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
            clef = clef || dynamic_cast<MovingClaf*>(symbol) != nullptr;
        if (!clef) continue;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            PlaybackUpkeep::RefreshVoicePitches(voice);
    }
}

constexpr int32_t kLastPlace = 1000;

// Where each chord and rest of a measure staff that starts a moment stands
// (MeasureMoments: grace chords start none, nor does a whole rest standing in
// the measure's middle).
using SymbolPlaces = std::map<VoiceSymbol*, int32_t>;

SymbolPlaces SymbolPlacesOf(const MeasureMoments& measureMoments, MeasureStaff* measureStaff) {
    SymbolPlaces places;
    for (const MeasureMoments::Start& start : measureMoments.Starts())
        if (start.measureStaff == measureStaff && start.AtMoment())
            places[start.symbol] = StoredPositionInVoiceRespacing(start.symbol);
    return places;
}

// The dynamics mark that governs each chord of a measure staff, in the staff's order.
using Governors = std::vector<std::pair<Chords*, Dinamiche*>>;

// What a measure staff holding a mark that stands by its place (MarkPlaces)
// was before a layout: where its chords and rests stood, and which dynamics
// mark governed each of its chords when a mark there sets a velocity.
struct StaffBeforeLayout {
    SymbolPlaces places;
    Governors governors;
};
using StavesBeforeLayout = std::map<MeasureStaff*, StaffBeforeLayout>;

std::vector<Chords*> ChordsOfStaff(MeasureStaff* measureStaff) {
    std::vector<Chords*> chords;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
    return chords;
}

// The governing mark of each chord of the measure staff (DynamicMarkVelocities);
// nothing when no mark of the staff sets a velocity.
Governors GovernorsOf(AuxNotePref* preferences, MeasureStaff* measureStaff) {
    Governors governors;
    bool setsVelocity = false;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* mark = dynamic_cast<Dinamiche*>(symbol))
            setsVelocity = setsVelocity || DynamicMarkVelocities::OfMark(preferences, mark) !=
                                               DynamicMarkVelocities::kNoVelocity;
    if (!setsVelocity) return governors;
    for (Chords* chord : ChordsOfStaff(measureStaff))
        governors.emplace_back(chord, DynamicMarkVelocities::AtChord(preferences, chord).mark);
    return governors;
}

// The staves of the measure that hold a mark standing by its place, read
// before its layout. The measure's moments are read once for all of them,
// and not at all without marks.
StavesBeforeLayout StavesBeforeLayoutOf(Measure* measure) {
    StavesBeforeLayout staves;
    std::optional<MeasureMoments> measureMoments;
    AuxNotePref* preferences = nullptr;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        if (!HoldsPlacedMark(measureStaff)) continue;
        if (!measureMoments) {
            measureMoments.emplace(measure);
            preferences = DynamicMarkVelocities::PreferencesOf(DocumentOfMeasure(measure));
        }
        StaffBeforeLayout& before = staves[measureStaff];
        before.places = SymbolPlacesOf(*measureMoments, measureStaff);
        if (preferences) before.governors = GovernorsOf(preferences, measureStaff);
    }
    return staves;
}

// Where the places of the staff go when its chords and rests move from
// `before` to `after`, as (from, to) in order of from: each place where some
// of them stood (a column) goes where the leftmost of them now stands. The
// places before are those the chords kept through the edit that came before
// the layout, so a mark goes with the chords it stood at, whatever their new
// moments. When the edit sent the chords of one column to different moments
// (a chord taken out of one voice moves that voice's later chords, not the
// other voices'), the column's marks go to the earliest of them: a dynamics
// mark there still stands at or before every chord it governed. Empty when
// the columns came out of their order: there is no order to keep.
std::vector<std::pair<int32_t, int32_t>> CarriedColumns(const SymbolPlaces& before,
                                                        const SymbolPlaces& after) {
    std::map<int32_t, int32_t> columns;
    for (const auto& [symbol, place] : after) {
        const auto stood = before.find(symbol);
        if (stood == before.end()) continue;
        const auto [at, first] = columns.try_emplace(stood->second, place);
        if (!first) at->second = std::min(at->second, place);
    }
    std::vector<std::pair<int32_t, int32_t>> knots(columns.begin(), columns.end());
    for (size_t k = 1; k < knots.size(); ++k)
        if (knots[k].second < knots[k - 1].second) return {};
    return knots;
}

// Where a place goes when the columns move as `columns` says: in proportion
// between the two columns around it, the measure's first and last place
// standing fast; strictly between two columns it stays strictly between them.
int32_t CarriedPlace(std::vector<std::pair<int32_t, int32_t>> knots, int32_t place) {
    if (knots.front().first > 0) knots.insert(knots.begin(), {0, 0});
    if (knots.back().first < kLastPlace) knots.emplace_back(kLastPlace, kLastPlace);
    if (place < knots.front().first || place > knots.back().first) return place;
    for (size_t k = 0; k < knots.size(); ++k) {
        if (place == knots[k].first) return knots[k].second;
        if (k + 1 == knots.size() || place > knots[k + 1].first) continue;
        const auto [from, to] = knots[k];
        const auto [nextFrom, nextTo] = knots[k + 1];
        const auto carried = static_cast<int32_t>(
            std::lround(to + double(place - from) * (nextTo - to) / double(nextFrom - from)));
        if (nextTo - to < 2) return carried;
        return std::clamp(carried, to + 1, nextTo - 1);
    }
    return place;
}

// A chord whose governing mark the layout changed takes the velocity now in
// force at it, as after any edit of the marks (DynamicMarkVelocities::Follow):
// a mark carried with the chord it was written under may now stand at the
// column of another voice's chord.
void FollowCarriedDynamics(Measure* measure, const Governors& governors) {
    if (governors.empty()) return;
    AuxNotePref* preferences = DynamicMarkVelocities::PreferencesOf(DocumentOfMeasure(measure));
    std::vector<std::pair<Chords*, int16_t>> changed;
    for (const auto& [chord, governor] : governors) {
        const DynamicMarkVelocities::InForce now = DynamicMarkVelocities::AtChord(preferences, chord);
        if (now.mark != governor) changed.emplace_back(chord, now.velocity);
    }
    for (const auto& [chord, velocity] : changed)
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            PlaybackUpkeep::SetNoteVelocity(note, velocity);
}

// Keeps the marks of a staff of the measure that stand by their place
// (MarkPlaces: dynamics marks, arpeggios, texts, the ends of slurs and
// lines) where they stood among the staff's chords and rests, which a layout
// moved from the places `before`: a mark stays under or beside the chord it
// was written for, wherever the other staves' chords go, and a dynamics mark
// governs the same chords. Adds the measure staff to `moved` when a mark
// moved, unless listed.
void CarryPlacedMarksOfStaff(MeasureStaff* measureStaff, const SymbolPlaces& before,
                             const SymbolPlaces& after, std::vector<MeasureStaff*>& moved) {
    const std::vector<std::pair<int32_t, int32_t>> columns = CarriedColumns(before, after);
    if (columns.empty()) return;
    for (const MarkPlace& mark : MarkPlacesOf(measureStaff)) {
        const int32_t place = CarriedPlace(columns, mark.x);
        if (place == mark.x) continue;
        mark.moveTo(place);
        if (std::find(moved.begin(), moved.end(), measureStaff) == moved.end()) moved.push_back(measureStaff);
    }
}

// The same for every staff of the measure, from what was read before its
// layout, and the chords' velocities follow the dynamics marks carried.
void CarryPlacedMarks(Measure* measure, const StavesBeforeLayout& before, std::vector<MeasureStaff*>& moved) {
    std::optional<MeasureMoments> after;
    for (const auto& [measureStaff, staff] : before)
        if (MeasureMeasureStaffRel::GetMeasure(measureStaff) == measure) {
            if (!after) after.emplace(measure);
            CarryPlacedMarksOfStaff(measureStaff, staff.places, SymbolPlacesOf(*after, measureStaff), moved);
            FollowCarriedDynamics(measure, staff.governors);
        }
}

// Lays the measure out with `lay` (a MeasureSpacing layout) and lets its
// clef changes and the marks placed among its chords follow.
template <typename Layout> MeasureSpacing::Outcome LayOutMeasureWith(Measure* measure, Layout lay) {
    const StavesBeforeLayout before = StavesBeforeLayoutOf(measure);
    MeasureSpacing::Outcome outcome = lay();
    FollowClefChanges(measure);
    CarryPlacedMarks(measure, before, outcome.moved);
    return outcome;
}

// Lays the measure out by time across its staves (only those listed, when
// a list is given) and lets the sound and the marks placed among its chords follow.
MeasureSpacing::Outcome LayOutMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                      bool crossStaffShift, bool mayGrow = true,
                                      const std::vector<MeasureStaff*>* only = nullptr) {
    return LayOutMeasureWith(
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
    RefileLaidOut(measure, LayOutMeasureWith(measure, [&] {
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
                FollowClefChanges(measure);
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
}
