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
#include "model/structure/iterators/CollectChildren.h"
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
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"
#include "platform/DebugChecks.h"
#include "store/HeldMemos.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int16_t kStavesOfTwoStaffInstrument = 2;
// Thousandths of a line space in one.
constexpr int64_t kThousandthsInDynamicMarkVelocities = 1000;

// The marks of a measure staff that set a velocity, with their x, in order of
// x; marks of one x keep their order in the staff. The moved mark is read at
// its former place.
struct PlacedMarkInDynamicMarkVelocities {
    int32_t x;
    Dinamiche* mark;
    int16_t velocity;
    bool ofOtherStaff; // a mark of the other staff of the instrument, between the two
};

// Where the rule reads a chord: against the marks of its own staff, and
// against those of the other staff of its instrument (ChordPlaces).
struct ReadPlaceInDynamicMarkVelocities {
    int32_t own;
    int32_t withOtherStaff;
};

// The staff group of a staff of a two-staff instrument (a piano's); null for any other staff.
StaffCustom* TwoStaffGroupInDynamicMarkVelocities(MeasureStaff* measureStaff) {
    auto* subStaff = dynamic_cast<StaffBot*>(measureStaff->GetStaff());
    StaffCustom* group = subStaff ? StaffCustomStaffBotRel::GetStaffCustom(subStaff) : nullptr;
    return group && group->GetStaffCount() == kStavesOfTwoStaffInstrument ? group : nullptr;
}

// The marks of a measure staff that set a velocity and govern the chords of
// `measureStaff`: its own, and, on a staff of a two-staff instrument, those
// of the other staff that stand between the two staves.
std::vector<PlacedMarkInDynamicMarkVelocities>
VelocityMarksInDynamicMarkVelocities(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                     const DynamicMarkVelocities::FormerPlace* moved) {
    std::vector<PlacedMarkInDynamicMarkVelocities> marks;
    auto add = [&](Dinamiche* mark, int32_t x, bool ofOtherStaff) {
        const int16_t velocity = DynamicMarkVelocities::OfMark(preferences, mark);
        if (velocity != DynamicMarkVelocities::kNoVelocity)
            marks.push_back({x, mark, velocity, ofOtherStaff});
    };
    // The staves in the measure's order, so that marks of one x keep the staves' order.
    MeasureStaff* partner = DynamicMarkVelocities::OtherStaffOfInstrument(measureStaff);
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    const std::vector<MeasureStaff*> homes = !partner || !measure
                                                 ? std::vector<MeasureStaff*>{measureStaff}
                                                 : CollectChildren<MeasureMeasureStaffRel>(measure);
    for (MeasureStaff* home : homes) {
        if (home != measureStaff && home != partner) continue;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(home))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                if (moved && mark == moved->mark) continue;
                Point at;
                mark->GetOffset(at);
                if (home == measureStaff || DynamicMarkVelocities::StandsBetweenTheStaves(home, at.v))
                    add(mark, at.h, home != measureStaff);
            }
        if (moved && moved->mark && moved->measureStaff == home &&
            (home == measureStaff || DynamicMarkVelocities::StandsBetweenTheStaves(home, moved->y)))
            add(moved->mark, moved->x, home != measureStaff);
    }
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return marks;
}

// The rule itself: the last of the measure staff's marks at or before x, else
// what the earlier measure staves carry in.
DynamicMarkVelocities::InForce
GoverningInDynamicMarkVelocities(const std::vector<PlacedMarkInDynamicMarkVelocities>& marks,
                                 std::optional<ReadPlaceInDynamicMarkVelocities> place,
                                 const DynamicMarkVelocities::InForce& carried) {
    DynamicMarkVelocities::InForce found = carried;
    for (const PlacedMarkInDynamicMarkVelocities& each : marks)
        if (!place ||
            DynamicMarkVelocities::Governs(each.x, each.ofOtherStaff ? place->withOtherStaff : place->own))
            found = {each.mark, each.velocity};
    return found;
}

// What the measure staves before this one carry into it, walked back.
DynamicMarkVelocities::InForce
WalkedCarriedIntoInDynamicMarkVelocities(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                         const DynamicMarkVelocities::FormerPlace* moved) {
    for (MeasureStaff* each = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff); each;
         each = DocMeasureStaffRel::PreviousMeasureStaff(each)) {
        const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, each, moved);
        if (!marks.empty()) return GoverningInDynamicMarkVelocities(marks, std::nullopt, {});
    }
    return {};
}

// What each measure staff was found to be carried into while a CarriedHeld
// lives, by preferences and measure staff; the count of CarriedHeld alive.
std::map<std::pair<AuxNotePref*, MeasureStaff*>, DynamicMarkVelocities::InForce> gCarriedHeld;
int gCarriedHeldCount = 0;

bool SameInForceInDynamicMarkVelocities(const DynamicMarkVelocities::InForce& a,
                                        const DynamicMarkVelocities::InForce& b) {
    return a.mark == b.mark && a.velocity == b.velocity;
}

// What the measure staves before this one carry into it: the governing mark
// of the last one before it that has marks.
DynamicMarkVelocities::InForce
CarriedIntoInDynamicMarkVelocities(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                   const DynamicMarkVelocities::FormerPlace* moved) {
    if (gCarriedHeldCount == 0 || moved)
        return WalkedCarriedIntoInDynamicMarkVelocities(preferences, measureStaff, moved);
    if (const auto known = gCarriedHeld.find({preferences, measureStaff}); known != gCarriedHeld.end()) {
        if constexpr (kDebugChecks)
            Check(SameInForceInDynamicMarkVelocities(known->second, WalkedCarriedIntoInDynamicMarkVelocities(
                                                                        preferences, measureStaff, nullptr)),
                  "DynamicMarkVelocities::CarriedHeld: a held velocity changed", "DynamicMarkVelocities",
                  __LINE__);
        return known->second;
    }
    // Back to the first measure staff with marks, or one already found; then
    // forward again, each carrying into the next what it had carried in or
    // what its own marks give.
    std::vector<MeasureStaff*> walked;
    DynamicMarkVelocities::InForce carried;
    for (MeasureStaff* each = DocMeasureStaffRel::PreviousMeasureStaff(measureStaff); each;
         each = DocMeasureStaffRel::PreviousMeasureStaff(each)) {
        const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, each, nullptr);
        if (!marks.empty()) {
            carried = GoverningInDynamicMarkVelocities(marks, std::nullopt, {});
            break;
        }
        if (const auto known = gCarriedHeld.find({preferences, each}); known != gCarriedHeld.end()) {
            carried = known->second;
            break;
        }
        walked.push_back(each);
    }
    // The measure staves walked have no marks: each carries on what came into it.
    for (MeasureStaff* each : walked)
        gCarriedHeld[{preferences, each}] = carried;
    gCarriedHeld[{preferences, measureStaff}] = carried;
    return carried;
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

MeasureStaff* DynamicMarkVelocities::OtherStaffOfInstrument(MeasureStaff* measureStaff) {
    StaffCustom* group = measureStaff ? TwoStaffGroupInDynamicMarkVelocities(measureStaff) : nullptr;
    Measure* measure = group ? DocMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
    if (!measure) return nullptr;
    for (MeasureStaff* other : Children<MeasureMeasureStaffRel>(measure))
        if (other != measureStaff && TwoStaffGroupInDynamicMarkVelocities(other) == group) return other;
    return nullptr;
}

bool DynamicMarkVelocities::StandsBetweenTheStaves(MeasureStaff* home, int32_t y) {
    MeasureStaff* other = OtherStaffOfInstrument(home);
    if (!other) return false;
    const Staff* own = home->GetStaff();
    const Staff* partner = other->GetStaff();
    const int64_t at = own->GetTop() + int64_t(y) * own->GetLineSpace() / kThousandthsInDynamicMarkVelocities;
    const Staff* upper = own->GetTop() < partner->GetTop() ? own : partner;
    const Staff* lower = upper == own ? partner : own;
    return at > upper->GetBottom() && at < lower->GetTop();
}

std::vector<MeasureStaff*> DynamicMarkVelocities::GovernedStaves(Dinamiche* mark) {
    MeasureStaff* home = mark ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) : nullptr;
    if (!home) return {};
    Point at;
    mark->GetOffset(at);
    if (!StandsBetweenTheStaves(home, at.v)) return {home};
    return {home, OtherStaffOfInstrument(home)};
}

std::map<Chords*, int32_t> DynamicMarkVelocities::ChordPlaces(MeasureStaff* measureStaff,
                                                              bool withOtherStaff) {
    std::map<Chords*, int32_t> places;
    // Every chord, grace chord and rest of the staff: a grace chord strikes
    // before its moment and belongs to none.
    std::vector<StruckInDynamicMarkVelocities> struck;
    std::vector<MeasureStaff*> staves{measureStaff};
    if (MeasureStaff* other = withOtherStaff ? OtherStaffOfInstrument(measureStaff) : nullptr)
        staves.push_back(other);
    for (MeasureStaff* staff : staves)
        for (Voice* voice : Children<MeasureStaffVoiceRel>(staff)) {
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

DynamicMarkVelocities::CarriedHeld::CarriedHeld() {
    HeldMemos::Enter();
    ++gCarriedHeldCount;
}

DynamicMarkVelocities::CarriedHeld::~CarriedHeld() {
    HeldMemos::Leave();
    if (--gCarriedHeldCount == 0) gCarriedHeld.clear();
}

DynamicMarkVelocities::InForce DynamicMarkVelocities::At(AuxNotePref* preferences, MeasureStaff* measureStaff,
                                                         int32_t x) {
    if (!preferences || !measureStaff) return {};
    return GoverningInDynamicMarkVelocities(
        VelocityMarksInDynamicMarkVelocities(preferences, measureStaff, nullptr),
        ReadPlaceInDynamicMarkVelocities{x, x},
        CarriedIntoInDynamicMarkVelocities(preferences, measureStaff, nullptr));
}

DynamicMarkVelocities::InForce DynamicMarkVelocities::AtChord(AuxNotePref* preferences, Chords* chord) {
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (!preferences || !measureStaff) return {};
    const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, measureStaff, nullptr);
    // Without marks of its own measure staff, a chord (every chord drawn,
    // which ChordPlaces places) takes what the measure staves before carry
    // in, wherever it stands: its place is not looked for among the others'.
    if (marks.empty())
        return chord->GetChordSymbol()
                   ? CarriedIntoInDynamicMarkVelocities(preferences, measureStaff, nullptr)
                   : InForce{};
    const std::map<Chords*, int32_t> places = ChordPlaces(measureStaff);
    const auto place = places.find(chord);
    if (place == places.end()) return {};
    const bool other =
        std::any_of(marks.begin(), marks.end(), [](const auto& each) { return each.ofOtherStaff; });
    const int32_t withOtherStaff = other ? ChordPlaces(measureStaff, true).at(chord) : place->second;
    return GoverningInDynamicMarkVelocities(
        marks, ReadPlaceInDynamicMarkVelocities{place->second, withOtherStaff},
        CarriedIntoInDynamicMarkVelocities(preferences, measureStaff, nullptr));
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
                    // A mark between the two staves of an instrument governs both.
                    MeasureStaff* partner = OtherStaffOfInstrument(measureStaff);
                    if (!staves.empty() && !staves.count(staff) &&
                        !(partner && staves.count(DocMeasureStaffRel::GetDocStaff(partner))))
                        continue;
                    const auto marks = VelocityMarksInDynamicMarkVelocities(preferences, measureStaff, moved);
                    const InForce before = carried[staff];
                    const std::map<Chords*, int32_t> places = ChordPlaces(measureStaff);
                    const bool other = std::any_of(marks.begin(), marks.end(),
                                                   [](const auto& each) { return each.ofOtherStaff; });
                    const std::map<Chords*, int32_t> withOtherStaff =
                        other ? ChordPlaces(measureStaff, true) : places;
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol); chord && places.count(chord))
                                visit(chord, GoverningInDynamicMarkVelocities(
                                                 marks,
                                                 ReadPlaceInDynamicMarkVelocities{places.at(chord),
                                                                                  withOtherStaff.at(chord)},
                                                 before));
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
