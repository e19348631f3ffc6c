#include "edit/notes/VoiceRespacing.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SelectionBuilders.h"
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
#include "model/notes/GenericNote.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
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

// A moment of a measure: when it starts (whole notes from the measure's
// start) and the leftmost place of the chords and rests that start then.
struct MomentPlace {
    double time = 0.0;
    int32_t place = 0;
};

// The moments of the measure at which a chord or rest of the staff starts,
// in time order (MeasureMoments: grace chords start none, nor does a whole
// rest standing in the measure's middle).
std::vector<MomentPlace> MomentPlacesOf(const MeasureMoments& measureMoments, MeasureStaff* measureStaff) {
    std::map<size_t, MomentPlace> starts;
    for (const MeasureMoments::Start& start : measureMoments.Starts()) {
        if (start.measureStaff != measureStaff || !start.AtMoment()) continue;
        const int32_t place = StoredPositionInVoiceRespacing(start.symbol);
        const auto [at, first] =
            starts.try_emplace(start.moment, MomentPlace{measureMoments.Times()[start.moment], place});
        if (!first) at->second.place = std::min(at->second.place, place);
    }
    std::vector<MomentPlace> moments;
    for (const auto& [moment, place] : starts)
        moments.push_back(place);
    return moments;
}

// The moments of each staff of the measure that holds a mark standing by
// its place (MarkPlaces): a mark stands among the chords and rests of its own
// staff. The measure's moments are read once for all of them, and not at all
// without marks.
using StaffMomentPlaces = std::map<MeasureStaff*, std::vector<MomentPlace>>;

StaffMomentPlaces MomentPlacesOf(Measure* measure) {
    StaffMomentPlaces moments;
    std::optional<MeasureMoments> measureMoments;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        if (!HoldsPlacedMark(measureStaff)) continue;
        if (!measureMoments) measureMoments.emplace(measure);
        moments[measureStaff] = MomentPlacesOf(*measureMoments, measureStaff);
    }
    return moments;
}

// Where a place between the moments goes when they move from `before` to
// `after` (the same moments): in proportion between the two moments around
// it, the measure's first and last place standing fast; strictly between
// two moments it stays strictly between them.
int32_t CarriedPlace(const std::vector<MomentPlace>& before, const std::vector<MomentPlace>& after,
                     int32_t place) {
    std::vector<std::pair<int32_t, int32_t>> knots;
    if (before.front().place > 0) knots.emplace_back(0, 0);
    for (size_t m = 0; m < before.size(); ++m)
        knots.emplace_back(before[m].place, after[m].place);
    if (before.back().place < kLastPlace) knots.emplace_back(kLastPlace, kLastPlace);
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

// Keeps the marks of a staff of the measure that stand by their place
// (MarkPlaces: dynamics marks, arpeggios, texts, the ends of slurs and
// lines) where they stood among the staff's chords and rests, which a layout
// moved from the places `before`: a mark stays under or beside the chord it
// was written for, wherever the other staves' chords go, and a dynamics mark
// governs the same chords. Adds the measure staff to `moved` when a mark
// moved, unless listed.
void CarryPlacedMarksOfStaff(MeasureStaff* measureStaff, const std::vector<MomentPlace>& before,
                             const std::vector<MomentPlace>& after, std::vector<MeasureStaff*>& moved) {
    if (before.empty() || after.size() != before.size()) return;
    for (size_t m = 0; m < before.size(); ++m) {
        if (!MeasureMoments::Same(after[m].time, before[m].time)) return;
        // Moments out of their order leave no order to keep.
        if (m > 0 && (before[m].place <= before[m - 1].place || after[m].place <= after[m - 1].place)) return;
    }
    for (const MarkPlace& mark : MarkPlacesOf(measureStaff)) {
        const int32_t place = CarriedPlace(before, after, mark.x);
        if (place == mark.x) continue;
        mark.moveTo(place);
        if (std::find(moved.begin(), moved.end(), measureStaff) == moved.end()) moved.push_back(measureStaff);
    }
}

// The same for every staff of the measure, from the moments read before its layout.
void CarryPlacedMarks(Measure* measure, const StaffMomentPlaces& before, std::vector<MeasureStaff*>& moved) {
    std::optional<MeasureMoments> after;
    for (const auto& [measureStaff, moments] : before)
        if (MeasureMeasureStaffRel::GetMeasure(measureStaff) == measure) {
            if (!after) after.emplace(measure);
            CarryPlacedMarksOfStaff(measureStaff, moments, MomentPlacesOf(*after, measureStaff), moved);
        }
}

// Lays the measure out by time across its staves (only those listed, when
// a list is given) and lets the sound and the marks placed among its chords follow.
MeasureSpacing::Outcome LayOutMeasure(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                      bool crossStaffShift, bool mayGrow = true,
                                      const std::vector<MeasureStaff*>* only = nullptr) {
    const StaffMomentPlaces before = MomentPlacesOf(measure);
    MeasureSpacing::Outcome outcome =
        MeasureSpacing::Lay(port, measure, exempt, crossStaffShift, mayGrow, only);
    FollowClefChanges(measure);
    CarryPlacedMarks(measure, before, outcome.moved);
    return outcome;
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

// Makes the measure's room as RespaceMeasureForSign says, taking room from
// its system only with mayGrow.
void MakeRoomForSign(GraphicPort* port, Measure* measure, bool mayGrow) {
    const StaffMomentPlaces before = MomentPlacesOf(measure);
    MeasureSpacing::Outcome outcome =
        mayGrow ? MeasureSpacing::MakeRoom(port, measure) : MeasureSpacing::MakeRoomInItsWidth(port, measure);
    FollowClefChanges(measure);
    CarryPlacedMarks(measure, before, outcome.moved);
    RefileLaidOut(measure, outcome);
}

} // namespace

void RespaceMeasureForSign(GraphicPort* port, Document* document, Measure* measure) {
    if (!measure || !SpacesAutomatically(document)) return;
    MakeRoomForSign(port, measure, true);
}

void RespaceSystemForSigns(GraphicPort* port, Document* document, System* system) {
    if (!system || !SpacesAutomatically(document)) return;
    const std::vector<Measure*> measures = CollectChildren<SystemMeasureRel>(system);
    if (std::all_of(measures.begin(), measures.end(),
                    [port](Measure* measure) { return MeasureSpacing::Holds(port, measure); }))
        return;
    MeasureSpacing::ShareSystemByNeeds(port, system);
    for (Measure* measure : measures)
        MakeRoomForSign(port, measure, false);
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
