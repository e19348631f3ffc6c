#include "edit/notes/DynamicMarkVelocities.h"

#include "edit/notes/MeasureMoments.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The marks of a measure staff that set a velocity, with their x, in order of
// x; marks of one x keep their order in the staff. The moved mark is read at
// its former place.
struct PlacedMarkInDynamicMarkVelocities {
    int32_t x;
    Dinamiche* mark;
    int16_t velocity;
};

std::vector<PlacedMarkInDynamicMarkVelocities>
VelocityMarksInDynamicMarkVelocities(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                     const DynamicMarkVelocities::FormerPlace* moved) {
    std::vector<PlacedMarkInDynamicMarkVelocities> marks;
    auto add = [&](Dinamiche* mark, int32_t x) {
        const int16_t velocity = DynamicMarkVelocities::OfMark(preferences, mark);
        if (velocity != DynamicMarkVelocities::kNoVelocity) marks.push_back({x, mark, velocity});
    };
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
            if (moved && mark == moved->mark) continue;
            Point at;
            mark->GetOffset(at);
            add(mark, at.h);
        }
    if (moved && moved->mark && moved->measureStaff == measureStaff) add(moved->mark, moved->x);
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return marks;
}

// The rule itself: the last of the measure staff's marks at or before x, else
// what the earlier measure staves carry in.
DynamicMarkVelocities::InForce
GoverningInDynamicMarkVelocities(const std::vector<PlacedMarkInDynamicMarkVelocities>& marks,
                                 std::optional<int32_t> x, const DynamicMarkVelocities::InForce& carried) {
    DynamicMarkVelocities::InForce found = carried;
    for (const PlacedMarkInDynamicMarkVelocities& each : marks)
        if (!x || DynamicMarkVelocities::Governs(each.x, *x)) found = {each.mark, each.velocity};
    return found;
}

// What the measure staves before this one carry into it.
DynamicMarkVelocities::InForce
CarriedIntoInDynamicMarkVelocities(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                   const DynamicMarkVelocities::FormerPlace* moved) {
    for (MeasureStaff* each = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff); each;
         each = DocMeasureStaffRel::PreviousMeasureStaff(each)) {
        const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, each, moved);
        if (!marks.empty()) return GoverningInDynamicMarkVelocities(marks, std::nullopt, {});
    }
    return {};
}

// A chord or rest of a measure staff with the time its voice strikes it at
// (whole notes from the measure's start; a grace chord none) and its own x.
struct StruckInDynamicMarkVelocities {
    double time;
    Chords* chord; // null for a rest
    int32_t x;
};
// The time of a grace chord, which no moment's time is.
constexpr double kGraceInDynamicMarkVelocities = -1.0;

void SetChordVelocityInDynamicMarkVelocities(Chords* chord, int16_t velocity) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        PlaybackUpkeep::SetNoteVelocity(note, velocity);
}

} // namespace

AuxNotePref* DynamicMarkVelocities::PreferencesOf(Document* document) {
    if (!document) return nullptr;
    return static_cast<AuxNotePref*>(
        DocumentPreferencesRel::FindPreferences(document, AuxNotePref::Record.Name()));
}

int16_t DynamicMarkVelocities::OfKind(AuxNotePref* preferences, int kind) {
    const int entry = DynamicsKinds::VelocityEntry(kind);
    return entry ? preferences->GetVelocityEntry(entry) : kNoVelocity;
}

int16_t DynamicMarkVelocities::OfMark(AuxNotePref* preferences, Dinamiche* mark) {
    FontSymbol* glyph = mark->GetGlyph();
    return OfKind(preferences, glyph ? DynamicsKinds::KindOfGlyph(glyph->GetName()) : 0);
}

bool DynamicMarkVelocities::SetsVelocity(Document* document, Dinamiche* mark) {
    AuxNotePref* preferences = PreferencesOf(document);
    return preferences && mark && OfMark(preferences, mark) != kNoVelocity;
}

std::map<Chords*, int32_t> DynamicMarkVelocities::ChordPlaces(MeasureStaff* measureStaff) {
    std::map<Chords*, int32_t> places;
    // Every chord, grace chord and rest of the staff: a grace chord strikes
    // before its moment and belongs to none.
    std::vector<StruckInDynamicMarkVelocities> struck;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        double time = 0.0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            const bool grace = MeasureMoments::IsGraceChord(symbol);
            auto* chord = dynamic_cast<Chords*>(symbol);
            ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
            auto* rest = chord ? nullptr : dynamic_cast<Pause*>(symbol);
            if (chordSymbol) places[chord] = chordSymbol->GetX();
            if (chordSymbol || rest)
                struck.push_back({grace ? kGraceInDynamicMarkVelocities : time, chord,
                                  chordSymbol ? chordSymbol->GetX() : rest->GetOffset().h});
            if (!grace) time += SymbolDuration(symbol);
        }
    }
    // The chords of each moment stand as one where nothing of another moment
    // stands among them: the layout sets them in one column, a head beside
    // another voice's at most.
    std::map<double, std::pair<int32_t, int32_t>, std::less<>> spans;
    for (const StruckInDynamicMarkVelocities& each : struck) {
        if (!each.chord || each.time == kGraceInDynamicMarkVelocities) continue;
        auto at = std::find_if(spans.begin(), spans.end(),
                               [&](const auto& span) { return MeasureMoments::Same(span.first, each.time); });
        if (at == spans.end()) at = spans.emplace(each.time, std::pair{each.x, each.x}).first;
        at->second = {std::min(at->second.first, each.x), std::max(at->second.second, each.x)};
    }
    for (const auto& moment : spans) {
        const double time = moment.first;
        const int32_t left = moment.second.first, right = moment.second.second;
        const bool together = std::none_of(struck.begin(), struck.end(), [&](const auto& other) {
            return !MeasureMoments::Same(other.time, time) && other.x >= left && other.x <= right;
        });
        if (!together) continue;
        for (const StruckInDynamicMarkVelocities& each : struck)
            if (each.chord && MeasureMoments::Same(each.time, time)) places[each.chord] = right;
    }
    return places;
}

DynamicMarkVelocities::InForce DynamicMarkVelocities::At(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                                         int32_t x) {
    if (!preferences || !measureStaff) return {};
    return GoverningInDynamicMarkVelocities(
        VelocityMarksInDynamicMarkVelocities(preferences, measureStaff, nullptr), x,
        CarriedIntoInDynamicMarkVelocities(preferences, measureStaff, nullptr));
}

DynamicMarkVelocities::InForce DynamicMarkVelocities::AtChord(AuxNotePref* preferences, Chords* chord) {
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (!measureStaff) return {};
    const std::map<Chords*, int32_t> places = ChordPlaces(measureStaff);
    const auto place = places.find(chord);
    if (place == places.end()) return {};
    return At(preferences, measureStaff, place->second);
}

void DynamicMarkVelocities::ForEachChord(Document* document, const std::set<DocStaff*>& staves,
                                         const std::function<void(Chords*, const InForce&)>& visit,
                                         const FormerPlace* moved) {
    AuxNotePref* preferences = PreferencesOf(document);
    if (!preferences) return;
    // What each staff carries out of the measures walked.
    std::map<DocStaff*, InForce> carried;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
                    DocStaff* staff = DocMeasureStaffRel::GetDocStaff(measureStaff);
                    if (!staves.empty() && !staves.count(staff)) continue;
                    const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, measureStaff, moved);
                    const InForce before = carried[staff];
                    const std::map<Chords*, int32_t> places = ChordPlaces(measureStaff);
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol); chord && places.count(chord))
                                visit(chord,
                                      GoverningInDynamicMarkVelocities(marks, places.at(chord), before));
                    carried[staff] = GoverningInDynamicMarkVelocities(marks, std::nullopt, before);
                }
}

DynamicMarkVelocities::Governors DynamicMarkVelocities::Remember(Document* document, DocStaff* staff,
                                                                 const FormerPlace* moved) {
    Governors governors;
    if (staff) governors.staves.insert(staff);
    ForEachChord(
        document, governors.staves,
        [&](Chords* chord, const InForce& inForce) { governors.marks[chord] = inForce.mark; }, moved);
    return governors;
}

DynamicMarkVelocities::Governors
DynamicMarkVelocities::RememberStavesOf(Document* document, const std::vector<Dinamiche*>& marks) {
    Governors governors;
    for (Dinamiche* mark : marks)
        if (MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
            home && SetsVelocity(document, mark))
            governors.staves.insert(DocMeasureStaffRel::GetDocStaff(home));
    if (governors.staves.empty()) return governors;
    ForEachChord(document, governors.staves,
                 [&](Chords* chord, const InForce& inForce) { governors.marks[chord] = inForce.mark; });
    return governors;
}

void DynamicMarkVelocities::Follow(Document* document, const Governors& before) {
    if (before.marks.empty()) return;
    std::vector<std::pair<Chords*, int16_t>> changed;
    ForEachChord(document, before.staves, [&](Chords* chord, const InForce& inForce) {
        const auto found = before.marks.find(chord);
        if (found != before.marks.end() && found->second != inForce.mark)
            changed.emplace_back(chord, inForce.velocity);
    });
    // Set once the walk is over: a velocity set changes no ring the walk reads.
    for (const auto& [chord, velocity] : changed)
        SetChordVelocityInDynamicMarkVelocities(chord, velocity);
}

void DynamicMarkVelocities::FollowNewValues(Document* document, const std::array<int16_t, 12>& old) {
    std::vector<std::pair<GenericNote*, int16_t>> changed;
    ForEachChord(document, {}, [&](Chords* chord, const InForce& inForce) {
        FontSymbol* glyph = inForce.mark ? inForce.mark->GetGlyph() : nullptr;
        const int entry =
            glyph ? DynamicsKinds::VelocityEntry(DynamicsKinds::KindOfGlyph(glyph->GetName())) : 0;
        if (entry < 1 || entry > int(old.size())) return;
        const int16_t was = old[size_t(entry - 1)];
        if (was == inForce.velocity) return;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            if (NoteOn* start = SoundEventUpkeep::FindNoteOn(note); start && start->GetVelocity() == was)
                changed.emplace_back(note, inForce.velocity);
    });
    // Set once the walk is over, as Follow sets them.
    for (const auto& [note, velocity] : changed)
        PlaybackUpkeep::SetNoteVelocity(note, velocity);
}
