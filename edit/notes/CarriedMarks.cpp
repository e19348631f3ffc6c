#include "edit/notes/CarriedMarks.h"

#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/MarkPlaces.h"
#include "edit/notes/MeasureMoments.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/GenericNote.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace {

// The measure's first and last place, which stand fast.
constexpr int32_t kFirstPlaceInCarriedMarks = 0;
constexpr int32_t kLastPlaceInCarriedMarks = 1000;

// Where a column of a staff goes: the place its chords, grace chords and
// rests stood at (`from`), the leftmost and the rightmost place they now
// stand at, and the same of those of them that kept their moments (all of
// them when none did). The marks that stood at the column go with the
// leftmost of those that kept their moments: the music the step left alone
// keeps its marks; where all of them moved, with the earliest.
struct ColumnMove {
    int32_t from = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t keptLeft = 0;
    int32_t keptRight = 0;
};
// The columns of a staff in order of `from`, the measure's first and last place among them.
using KnotsInCarriedMarks = std::vector<ColumnMove>;

ColumnMove FixedColumnInCarriedMarks(int32_t place) {
    return ColumnMove{place, place, place, place, place};
}

KnotsInCarriedMarks ColumnsInCarriedMarks(const std::map<VoiceSymbol*, int32_t>& before,
                                          const std::map<VoiceSymbol*, int32_t>& after,
                                          const std::set<VoiceSymbol*>& kept) {
    std::map<int32_t, ColumnMove> columns;
    std::map<int32_t, std::pair<int32_t, int32_t>> keptPlaces;
    for (const auto& [symbol, place] : after) {
        const auto stood = before.find(symbol);
        if (stood == before.end()) continue;
        const auto [at, first] = columns.try_emplace(stood->second, FixedColumnInCarriedMarks(place));
        at->second.from = stood->second;
        at->second.left = std::min(at->second.left, place);
        at->second.right = std::max(at->second.right, place);
        if (!kept.count(symbol)) continue;
        const auto [keptAt, firstKept] = keptPlaces.try_emplace(stood->second, place, place);
        keptAt->second.first = std::min(keptAt->second.first, place);
        keptAt->second.second = std::max(keptAt->second.second, place);
    }
    KnotsInCarriedMarks knots;
    for (auto& [from, column] : columns) {
        const auto keptAt = keptPlaces.find(from);
        column.keptLeft = keptAt != keptPlaces.end() ? keptAt->second.first : column.left;
        column.keptRight = keptAt != keptPlaces.end() ? keptAt->second.second : column.right;
        knots.push_back(column);
    }
    if (knots.empty()) return knots;
    if (knots.front().from > kFirstPlaceInCarriedMarks)
        knots.insert(knots.begin(), FixedColumnInCarriedMarks(kFirstPlaceInCarriedMarks));
    if (knots.back().from < kLastPlaceInCarriedMarks)
        knots.push_back(FixedColumnInCarriedMarks(kLastPlaceInCarriedMarks));
    return knots;
}

// The same columns read so that they keep their order: each goes no further
// right than any column after it.
KnotsInCarriedMarks InOrderInCarriedMarks(KnotsInCarriedMarks knots) {
    for (size_t k = knots.size(); k-- > 1;) {
        const int32_t bound = knots[k].left;
        ColumnMove& column = knots[k - 1];
        for (int32_t* place : {&column.left, &column.right, &column.keptLeft, &column.keptRight})
            *place = std::min(*place, bound);
    }
    return knots;
}

// Where the columns now stand nearest a place `to`, on its left (or on its
// right): the greatest place below it (the least above it) that a column's
// symbols stand at, or `to` itself when none is.
int32_t NeighbourInCarriedMarks(const KnotsInCarriedMarks& knots, int32_t to, bool left) {
    std::optional<int32_t> found;
    for (const ColumnMove& knot : knots)
        for (int32_t place : {knot.left, knot.right}) {
            const bool beside = left ? place < to : place > to;
            if (beside && (!found || (left ? place > *found : place < *found))) found = place;
        }
    return found.value_or(to);
}

// Where a place goes when the columns move as `knots` say: at a column, with
// the column's marks; between two columns, after every symbol of the one and
// before every symbol of the other, in proportion between the rightmost of
// the first and the leftmost of the second, strictly between them. Where
// they now meet, a mark stands between those of their symbols that kept
// their moments, which a moved chord may pass, and where those meet too (or
// for a mark that leads to its chord, which it is drawn for) it goes with the
// nearer column (the one after it for a mark that leads), on its side of it,
// at the share of the room there that it had of the room between the two.
int32_t CarriedPlaceInCarriedMarks(const KnotsInCarriedMarks& knots, int32_t place, bool leads) {
    if (knots.empty() || place < knots.front().from || place > knots.back().from) return place;
    for (size_t k = 0; k < knots.size(); ++k) {
        if (place == knots[k].from) return knots[k].keptLeft;
        // A place at the next column goes with it, never between the two.
        if (k + 1 == knots.size() || place >= knots[k + 1].from) continue;
        const ColumnMove& column = knots[k];
        const ColumnMove& next = knots[k + 1];
        constexpr int32_t kRoomBetween = 2;
        int32_t low = column.right, high = next.left;
        if (high - low < kRoomBetween && !leads) low = column.keptRight, high = next.keptLeft;
        const double span = next.from - column.from;
        if (high - low < kRoomBetween) {
            if (leads || next.from - place < place - column.from) {
                const int32_t room = high - NeighbourInCarriedMarks(knots, high, true);
                return high - static_cast<int32_t>(std::lround((next.from - place) * room / span));
            }
            const int32_t room = NeighbourInCarriedMarks(knots, low, false) - low;
            return low + static_cast<int32_t>(std::lround((place - column.from) * room / span));
        }
        const auto carried =
            static_cast<int32_t>(std::lround(low + (place - column.from) * (high - low) / span));
        return std::clamp(carried, low + 1, high - 1);
    }
    return place;
}

// Whether carrying turned two points of one mark round.
bool TurnedInCarriedMarks(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
    for (size_t i = 0; i < from.size(); ++i)
        for (size_t j = 0; j < from.size(); ++j)
            if (from[i] < from[j] && to[i] > to[j]) return true;
    return false;
}

// The symbols that CarriedMarks::Unplaced lists now.
std::vector<VoiceSymbol*>& UnplacedInCarriedMarks() {
    static std::vector<VoiceSymbol*> unplaced;
    return unplaced;
}

bool IsUnplacedInCarriedMarks(VoiceSymbol* symbol) {
    const std::vector<VoiceSymbol*>& unplaced = UnplacedInCarriedMarks();
    return std::find(unplaced.begin(), unplaced.end(), symbol) != unplaced.end();
}

// Where each chord, grace chord and rest of the measure staff stands; a whole
// rest in the middle of its measure stands by a rule of its own and is no
// column, nor is a symbol not yet placed.
std::map<VoiceSymbol*, int32_t> PlacesInCarriedMarks(const MeasureMoments& moments,
                                                     MeasureStaff* measureStaff) {
    std::map<VoiceSymbol*, int32_t> places;
    for (const MeasureMoments::Start& start : moments.Starts())
        if (start.measureStaff == measureStaff && (start.AtMoment() || start.grace) &&
            !IsUnplacedInCarriedMarks(start.symbol))
            places[start.symbol] = StoredPlaceOfVoiceSymbol(start.symbol);
    return places;
}

// Which of the staff's placed symbols kept their moments through the step:
// a chord as CarriedMarks::KeptItsMoment says; a rest when it starts at the
// moment its column stood for, which the column's chords tell (the time a
// moved chord started at before, or an unmoved chord's own). A rest among
// rests alone is not known to have kept it.
std::set<VoiceSymbol*> KeptInCarriedMarks(const MeasureMoments& moments,
                                          const std::map<VoiceSymbol*, int32_t>& places) {
    std::map<int32_t, double> columnMoments;
    std::vector<std::pair<VoiceSymbol*, double>> placed;
    std::set<VoiceSymbol*> kept;
    for (const MeasureMoments::Start& start : moments.Starts()) {
        const auto at = places.find(start.symbol);
        if (at == places.end()) continue;
        placed.emplace_back(start.symbol, start.time);
        auto* chord = KindCast<Chords>(start.symbol);
        if (!chord) continue;
        columnMoments.try_emplace(at->second, PlaybackUpkeep::TimeBeforeStep(chord).value_or(start.time));
        if (CarriedMarks::KeptItsMoment(chord, start.time)) kept.insert(start.symbol);
    }
    for (const auto& [symbol, time] : placed) {
        if (KindCast<Chords>(symbol)) continue;
        const auto moment = columnMoments.find(places.at(symbol));
        if (moment != columnMoments.end() && MeasureMoments::Same(moment->second, time)) kept.insert(symbol);
    }
    return kept;
}

std::vector<Chords*> ChordsInCarriedMarks(MeasureStaff* measureStaff) {
    std::vector<Chords*> chords;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
    return chords;
}

// The dynamics marks of the measure that set a velocity, with their places.
std::map<Dinamiche*, int32_t> VelocityMarksInCarriedMarks(AuxNotePref* preferences, Measure* measure) {
    std::map<Dinamiche*, int32_t> marks;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol);
                mark &&
                DynamicMarkVelocities::OfMark(preferences, mark) != DynamicMarkVelocities::kNoVelocity) {
                Point at;
                mark->GetOffset(at);
                marks[mark] = at.h;
            }
    return marks;
}

// The governing mark of each chord of the measure, every staff's: a mark
// between a piano's staves governs the chords of both.
std::vector<std::pair<Chords*, Dinamiche*>> GovernorsInCarriedMarks(AuxNotePref* preferences,
                                                                    Measure* measure) {
    std::vector<std::pair<Chords*, Dinamiche*>> governors;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (Chords* chord : ChordsInCarriedMarks(measureStaff))
            if (!IsUnplacedInCarriedMarks(AsVoiceSymbol(chord)))
                governors.emplace_back(chord, DynamicMarkVelocities::AtChord(preferences, chord).mark);
    return governors;
}

// Carries the marks of the measure staff with its columns; true when one moved.
bool CarryPlacesInCarriedMarks(MeasureStaff* measureStaff, const KnotsInCarriedMarks& knots) {
    if (knots.empty()) return false;
    const std::vector<MarkPlace> places = MarkPlacesOf(measureStaff);
    std::map<const void*, std::vector<size_t>> ofMark;
    for (size_t i = 0; i < places.size(); ++i)
        ofMark[places[i].mark].push_back(i);
    std::vector<int32_t> carried(places.size());
    std::optional<KnotsInCarriedMarks> inOrder;
    for (const auto& [mark, points] : ofMark) {
        std::vector<int32_t> from, to;
        for (size_t i : points) {
            from.push_back(places[i].x);
            to.push_back(CarriedPlaceInCarriedMarks(knots, places[i].x, places[i].leads));
        }
        if (TurnedInCarriedMarks(from, to)) {
            if (!inOrder) inOrder = InOrderInCarriedMarks(knots);
            for (size_t p = 0; p < points.size(); ++p)
                to[p] = CarriedPlaceInCarriedMarks(*inOrder, from[p], places[points[p]].leads);
        }
        for (size_t p = 0; p < points.size(); ++p)
            carried[points[p]] = to[p];
    }
    bool moved = false;
    for (size_t i = 0; i < places.size(); ++i) {
        if (carried[i] == places[i].x) continue;
        places[i].moveTo(carried[i]);
        moved = true;
    }
    return moved;
}

// Where each chord and grace chord of the measure is struck, and where the
// dynamics rule reads it (DynamicMarkVelocities::ChordPlaces).
std::map<Chords*, CarriedMarks::Struck> StruckInCarriedMarks(const MeasureMoments& moments) {
    using Places = std::map<Chords*, int32_t>;
    std::map<MeasureStaff*, std::pair<Places, Places>> places;
    std::map<Chords*, CarriedMarks::Struck> struck;
    for (const MeasureMoments::Start& start : moments.Starts()) {
        auto* chord = dynamic_cast<Chords*>(start.symbol);
        if (!chord || IsUnplacedInCarriedMarks(start.symbol)) continue;
        auto staff = places.find(start.measureStaff);
        if (staff == places.end())
            staff = places
                        .emplace(start.measureStaff,
                                 std::pair{DynamicMarkVelocities::ChordPlaces(start.measureStaff),
                                           DynamicMarkVelocities::ChordPlaces(start.measureStaff, true)})
                        .first;
        const auto own = staff->second.first.find(chord);
        const auto withOther = staff->second.second.find(chord);
        if (own != staff->second.first.end() && withOther != staff->second.second.end())
            struck[chord] = {start.measureStaff, start.time, start.grace, own->second, withOther->second};
    }
    return struck;
}

// A chord whose governing mark the move changed takes the velocity now in
// force at it, as after any edit of the marks (DynamicMarkVelocities::Follow):
// a mark carried with the chord it was written under may now stand at the
// column of another voice's chord.
void FollowDynamicsInCarriedMarks(Measure* measure,
                                  const std::vector<std::pair<Chords*, Dinamiche*>>& governors) {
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

// A slur's point as it stands: its measure staff, x and y.
struct SlurPointInCarriedMarks {
    MeasureStaff* anchor = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};
using SlurPointsInCarriedMarks = std::array<SlurPointInCarriedMarks, Slur::kPoints>;

SlurPointsInCarriedMarks PointsOfSlurInCarriedMarks(Slur* slur) {
    SlurPointsInCarriedMarks points;
    for (int k = 0; k < Slur::kPoints; ++k)
        points[size_t(k)] = {slur->GetAnchor(k), slur->GetOffset(k).h, slur->GetOffset(k).v};
    return points;
}

// The slurs anchored in the measure, with their points before the carry.
std::vector<std::pair<Slur*, SlurPointsInCarriedMarks>> SlursInCarriedMarks(Measure* measure) {
    std::vector<std::pair<Slur*, SlurPointsInCarriedMarks>> slurs;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff)) {
            auto* mark = dynamic_cast<MarkSlur*>(symbol);
            Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
            if (!slur || std::any_of(slurs.begin(), slurs.end(),
                                     [slur](const auto& known) { return known.first == slur; }))
                continue;
            slurs.emplace_back(slur, PointsOfSlurInCarriedMarks(slur));
        }
    return slurs;
}

// Whether point a comes before point b in the order the layout puts a
// slur's points in: by their measures' running left, then by x in one
// measure (Slur::SortControlPoints).
bool BeforeInCarriedMarks(const SlurPointInCarriedMarks& a, const SlurPointInCarriedMarks& b) {
    Measure* ma = a.anchor ? MeasureMeasureStaffRel::GetMeasure(a.anchor) : nullptr;
    Measure* mb = b.anchor ? MeasureMeasureStaffRel::GetMeasure(b.anchor) : nullptr;
    if (!ma || !mb) return false;
    return mb->GetLeft() > ma->GetLeft() || (ma == mb && a.x < b.x);
}

bool InOrderInCarriedMarks(const SlurPointsInCarriedMarks& points) {
    for (size_t k = 1; k < points.size(); ++k)
        if (BeforeInCarriedMarks(points[k], points[k - 1])) return false;
    return true;
}

bool SameMeasureInCarriedMarks(const SlurPointInCarriedMarks& a, const SlurPointInCarriedMarks& b) {
    return a.anchor && b.anchor &&
           MeasureMeasureStaffRel::GetMeasure(a.anchor) == MeasureMeasureStaffRel::GetMeasure(b.anchor);
}

// A slur whose points stood in order and came out of it, its points carried
// with the columns of their own staves, gets them back in order with the
// same ends: the points it was drawn from and to, each where its chord now
// stands. Where the two ends came to stand the other way round, the slur
// runs from the one now first, its inner points turned with it, each its
// distance from its own end on the other side; each inner point then stands
// between the ends, the one of the first end no further right than the
// other. True when it changed the slur.
bool KeepSlurEndsInCarriedMarks(Slur* slur, const SlurPointsInCarriedMarks& before) {
    SlurPointsInCarriedMarks now = PointsOfSlurInCarriedMarks(slur);
    if (!InOrderInCarriedMarks(before) || InOrderInCarriedMarks(now)) return false;
    constexpr size_t kFirst = 0, kInnerOfFirst = 1, kInnerOfLast = 2, kLast = Slur::kPoints - 1;
    if (BeforeInCarriedMarks(now[kLast], now[kFirst])) {
        std::reverse(now.begin(), now.end());
        for (const auto& [inner, end] : {std::pair{kInnerOfFirst, kFirst}, std::pair{kInnerOfLast, kLast}})
            if (SameMeasureInCarriedMarks(now[inner], now[end])) now[inner].x = 2 * now[end].x - now[inner].x;
    }
    for (size_t inner : {kInnerOfFirst, kInnerOfLast}) {
        if (SameMeasureInCarriedMarks(now[inner], now[kFirst]))
            now[inner].x = std::max(now[inner].x, now[kFirst].x);
        if (SameMeasureInCarriedMarks(now[inner], now[kLast]))
            now[inner].x = std::min(now[inner].x, now[kLast].x);
    }
    if (SameMeasureInCarriedMarks(now[kInnerOfFirst], now[kInnerOfLast]) &&
        now[kInnerOfFirst].x > now[kInnerOfLast].x) {
        const int32_t middle = (now[kInnerOfFirst].x + now[kInnerOfLast].x) / 2;
        now[kInnerOfFirst].x = now[kInnerOfLast].x = middle;
    }
    for (int k = 0; k < Slur::kPoints; ++k) {
        const SlurPointInCarriedMarks& point = now[size_t(k)];
        if (slur->GetAnchor(k) != point.anchor) slur->SetAnchor(k, point.anchor);
        if (slur->GetOffset(k).h != point.x || slur->GetOffset(k).v != point.y)
            slur->SetOffset(k, point.x, point.y);
    }
    return true;
}

template <class Clef> bool HoldsClefInCarriedMarks(MeasureStaff* measureStaff) {
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (dynamic_cast<Clef*>(symbol)) return true;
    return false;
}

} // namespace

int32_t StoredPlaceOfVoiceSymbol(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest->GetOffset().h;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) return stem->GetPlacement().x;
    return 0;
}

bool CarriedMarks::KeptItsMoment(Chords* chord, double time) {
    const std::optional<double> before = PlaybackUpkeep::TimeBeforeStep(chord);
    return !before || MeasureMoments::Same(*before, time);
}

CarriedMarks::CarriedMarks(Measure* measure) : _measure(measure) {
    if (!measure) return;
    std::optional<MeasureMoments> moments;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        if (!HoldsPlacedMark(measureStaff)) continue;
        // The measure's moments are read once for all its staves, and not at all without marks.
        if (!moments) moments.emplace(measure);
        Staff& staff = _staves[measureStaff];
        staff.places = PlacesInCarriedMarks(*moments, measureStaff);
        staff.kept = KeptInCarriedMarks(*moments, staff.places);
    }
    AuxNotePref* preferences =
        moments ? DynamicMarkVelocities::PreferencesOf(DocumentOfMeasure(measure)) : nullptr;
    if (!preferences) return;
    _velocityMarks = VelocityMarksInCarriedMarks(preferences, measure);
    if (_velocityMarks.empty()) return;
    _governors = GovernorsInCarriedMarks(preferences, measure);
    _struck = StruckInCarriedMarks(*moments);
}

void CarriedMarks::Carry(std::vector<MeasureStaff*>& moved) const {
    if (!_measure) return;
    FollowClefChanges(_measure);
    std::optional<MeasureMoments> after;
    auto movedIn = [&moved](MeasureStaff* measureStaff) {
        if (std::find(moved.begin(), moved.end(), measureStaff) == moved.end()) moved.push_back(measureStaff);
    };
    // The slurs' points as they stood: a slur over two staves is carried staff by staff.
    const std::vector<std::pair<Slur*, SlurPointsInCarriedMarks>> slurs =
        _staves.empty() ? std::vector<std::pair<Slur*, SlurPointsInCarriedMarks>>{}
                        : SlursInCarriedMarks(_measure);
    for (const auto& [measureStaff, staff] : _staves) {
        if (MeasureMeasureStaffRel::GetMeasure(measureStaff) != _measure) continue;
        if (!after) after.emplace(_measure);
        const KnotsInCarriedMarks knots =
            ColumnsInCarriedMarks(staff.places, PlacesInCarriedMarks(*after, measureStaff), staff.kept);
        if (CarryPlacesInCarriedMarks(measureStaff, knots)) movedIn(measureStaff);
    }
    for (const auto& [slur, points] : slurs)
        if (KeepSlurEndsInCarriedMarks(slur, points))
            for (const SlurPointInCarriedMarks& point : points)
                if (point.anchor && MeasureMeasureStaffRel::GetMeasure(point.anchor) == _measure)
                    movedIn(point.anchor);
    if (after && !_velocityMarks.empty()) {
        for (MeasureStaff* measureStaff : KeepStayedChordsGoverned(*after))
            movedIn(measureStaff);
    }
    FollowDynamicsInCarriedMarks(_measure, _governors);
}

std::vector<MeasureStaff*> CarriedMarks::KeepStayedChordsGoverned(const MeasureMoments& after) const {
    std::vector<MeasureStaff*> moved;
    const std::map<Chords*, Struck> now = StruckInCarriedMarks(after);
    for (const auto& [mark, wasX] : _velocityMarks) {
        MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        if (!home || MeasureMeasureStaffRel::GetMeasure(home) != _measure) continue;
        Point at;
        mark->GetOffset(at);
        // Where the chords that kept their moments now stand: the last that
        // stood before the mark, and the first that it governed.
        std::optional<int32_t> before, first;
        std::vector<int32_t> places;
        for (MeasureStaff* governed : DynamicMarkVelocities::GovernedStaves(mark))
            for (const auto& [chord, struck] : now) {
                if (struck.measureStaff != governed) continue;
                // A chord of the other staff is read as a mark between the staves reads it.
                const bool own = governed == home;
                const int32_t place = own ? struck.place : struck.placeWithOtherStaff;
                places.push_back(place);
                // A chord the step moved in time goes where its voice now
                // strikes it, under the marks there; one that kept its time
                // keeps its mark.
                const auto was = _struck.find(chord);
                if (was == _struck.end() || was->second.measureStaff != governed ||
                    !KeptItsMoment(chord, struck.time))
                    continue;
                if (DynamicMarkVelocities::Governs(wasX,
                                                   own ? was->second.place : was->second.placeWithOtherStaff))
                    first = std::min(first.value_or(place), place);
                else
                    before = std::max(before.value_or(place), place);
            }
        const bool inPlace = (!before || at.h > *before) && (!first || at.h <= *first);
        if (inPlace || (before && first && *before >= *first)) continue;
        // The first chord after the kept chords it did not govern, no further
        // than the first one it governed.
        std::optional<int32_t> x;
        for (int32_t place : places)
            if ((!before || place > *before) && (!first || place <= *first) && (!x || place < *x)) x = place;
        mark->SetOffset(x ? *x : first ? *first : *before + 1, at.v);
        moved.push_back(home);
    }
    return moved;
}

CarriedMarks::Unplaced::Unplaced(const std::vector<VoiceSymbol*>& symbols)
    : _outer(UnplacedInCarriedMarks()) {
    UnplacedInCarriedMarks().insert(UnplacedInCarriedMarks().end(), symbols.begin(), symbols.end());
}

CarriedMarks::Unplaced::~Unplaced() {
    UnplacedInCarriedMarks() = _outer;
}

void CarriedMarks::FollowClefChanges(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        if (!HoldsClefInCarriedMarks<MovingClaf>(measureStaff)) continue;
        // The staff's notes here, and those of the later measures that read
        // the clef in force at this one's end, up to the staff's next clef: a
        // clef change laid out past another changes that clef.
        MeasureStaff* last = measureStaff;
        for (MeasureStaff* next = DocMeasureStaffRel::NextMeasureStaff(measureStaff); next;
             next = DocMeasureStaffRel::NextMeasureStaff(next)) {
            if (HoldsClefInCarriedMarks<StaticClaf>(next)) break;
            last = next;
            if (HoldsClefInCarriedMarks<MovingClaf>(next)) break;
        }
        PlaybackUpkeep::RefreshStaffPitches(measureStaff, last);
    }
}
