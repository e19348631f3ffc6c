/*
 * Matches free-standing slurs to transposed chords by horizontal position and shifts the ones that
 * belong to them. The slurs are reached through their marks in the given measure staves, and the
 * first and last point of each is then compared with the stems in that point's own measure staff.
 * Only a slur with both ends at moved chords is changed, and all its points shift by the same
 * height, so its shape stays.
 */
#include "edit/notes/TransposedSlurs.h"

#include "display/WindowSheet.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A slur's points are stored in thousandths of the line space, down positive;
// a staff step is half a line space.
constexpr int32_t kSlurUnitsPerStep = 500;
constexpr int kFirstSlurPoint = 0;
constexpr int kLastSlurPoint = Slur::kPoints - 1;

template <class T> bool Holds(const std::vector<T*>& items, T* item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The chord symbol of the measure staff whose stem stands nearest x
// (thousandths of the measure's usable width), null without one.
ChordSymbol* NearestChord(MeasureStaff* measureStaff, int32_t x) {
    ChordSymbol* nearest = nullptr;
    int32_t best = std::numeric_limits<int32_t>::max();
    // Every voice is searched, so a closer chord of a voice that did not move wins and keeps the
    // slur where it is.
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
            Stem* stem = chordSymbol ? chordSymbol->FirstStem() : nullptr;
            // Rests and chords without a stem have no x to compare, so they cannot claim a point.
            if (!stem) continue;
            const int32_t distance = std::abs(stem->GetPlacement().x - x);
            // On a tie the chord met first stays: for x 400, stems at 300 and 500 are both 100
            // away, and the second does not replace the first.
            if (distance < best) {
                best = distance;
                nearest = chordSymbol;
            }
        }
    return nearest;
}

bool EndLiesAtMovedChord(Slur* slur, int point, const std::vector<ChordSymbol*>& moved) {
    MeasureStaff* anchor = slur->GetAnchor(point);
    // Only h is compared, so the height of the point or the chord plays no part; a point without
    // an anchor matches nothing.
    ChordSymbol* nearest = anchor ? NearestChord(anchor, slur->GetOffset(point).h) : nullptr;
    return nearest && Holds(moved, nearest);
}

// The slurs anchored in the measure staves, each once.
std::vector<Slur*> SlursIn(const std::vector<MeasureStaff*>& measureStaves) {
    std::vector<Slur*> slurs;
    for (MeasureStaff* measureStaff : measureStaves)
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(measureStaff)) {
            auto* mark = dynamic_cast<MarkSlur*>(symbol);
            auto* slur = mark ? dynamic_cast<Slur*>(mark->GetSpanner()) : nullptr;
            // A slur can be met through several marks; listed twice, it would be moved twice as
            // far.
            if (slur && !Holds(slurs, slur)) slurs.push_back(slur);
        }
    return slurs;
}

void MoveSlur(WindowSheet* sheet, Slur* slur, int16_t steps) {
    const std::vector<MarkSlur*> marks = CollectChildren<SlurMarkSlurRel>(slur);
    // The marks leave the sheet before the points change and return once all have their new
    // offsets.
    if (sheet)
        for (MarkSlur* mark : marks)
            sheet->Remove(mark, true, true);
    for (int k = 0; k < Slur::kPoints; ++k) {
        const Point point = slur->GetOffset(k);
        // Up is negative in v: 2 steps take v 300 to -700, and -2 steps take it to 1300.
        slur->SetOffset(k, point.h, point.v - steps * kSlurUnitsPerStep);
    }
    if (sheet)
        for (MarkSlur* mark : marks)
            sheet->Insert(sheet->GetPage(), mark, true);
}

} // namespace

void MoveSlursWithChords(WindowSheet* sheet, const std::vector<MeasureStaff*>& measureStaves,
                         const std::vector<ChordSymbol*>& moved, int16_t steps) {
    if (steps == 0) return;
    for (Slur* slur : SlursIn(measureStaves))
        if (EndLiesAtMovedChord(slur, kFirstSlurPoint, moved) &&
            EndLiesAtMovedChord(slur, kLastSlurPoint, moved))
            MoveSlur(sheet, slur, steps);
}
