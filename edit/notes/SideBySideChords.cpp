#include "edit/notes/SideBySideChords.h"

#include "edit/notes/NoteAccidentals.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// Heads further apart than a second never meet.
constexpr int kSecond = 1;
// A stem's length is kept in hundredths of the line space; a step is half of one.
constexpr int32_t kHundredthsPerStep = 50;
constexpr int32_t kHundredths = 100;
constexpr int32_t kFullSize = 100;

// One head of a chord on the staff: its step, and its box left and right of
// the chord's place (page units) when the chord stands at it.
struct Head {
    int16_t step = 0;
    int32_t left = 0;
    int32_t right = 0;
    FontSymbol* glyph = nullptr;
    bool signed_ = false;
};

// A row of dots right of a chord's heads: its step, and how far the row
// reaches right of the column.
struct DotRow {
    int16_t step = 0;
    int32_t width = 0;
};

struct Arranged {
    ChordSymbol* chord = nullptr;
    bool up = false;
    bool crossStaff = false;
    std::vector<Head> heads;
    std::vector<Stem*> stems;
    // The drawn stem: its x from the place, and the steps it spans.
    bool stemmed = false;
    int32_t stemX = 0;
    int16_t stemLow = 0;
    int16_t stemHigh = 0;
    std::vector<DotRow> dots;
    int32_t dotGap = 0; // from the rightmost head to the dots
    int32_t shift = 0;
    bool placed = false;

    int32_t Rightmost() const {
        int32_t right = 0;
        for (const Head& head : heads)
            right = std::max(right, head.right);
        return right;
    }
    bool HasHeadAt(int16_t step) const {
        return std::any_of(heads.begin(), heads.end(),
                           [step](const Head& head) { return head.step == step; });
    }

    int32_t Leftmost() const {
        int32_t left = INT32_MAX;
        for (const Head& head : heads)
            left = std::min(left, head.left);
        return left == INT32_MAX ? 0 : left;
    }
};

// A head's box: an up stem stands right of its heads, a down stem left of
// them; a head of a second stands on the stem's other side.
Head HeadOf(GraphicPort* port, Staff* staff, Note* note, bool up) {
    Head head;
    head.step = note->GetStep();
    head.glyph = note->GetHead();
    head.signed_ = FindNoteAccidental(note) != nullptr;
    int32_t width = 0;
    if (head.glyph) {
        Rect r{0, 0, 0, 0};
        head.glyph->GetBounds(r, port, staff->GetLineSpace(), note->GetSize());
        width = r.right;
    }
    int32_t column = 0;
    if (up && note->GetSide() != Note::kLeftOfStem) column = 1;
    if (!up && note->GetSide() == Note::kLeftOfStem) column = -1;
    head.left = column * width;
    head.right = head.left + width;
    return head;
}

// The stem's line: right of the heads of an up stem, left of a down
// stem's, from the outer head on by the stem's length.
void GatherStem(Arranged& arranged, Stem* stem) {
    if (arranged.heads.empty() || !stem->IsVisible() || !NoteValue::HasStem(arranged.chord->GetValue()))
        return;
    int16_t low = INT16_MAX, high = INT16_MIN;
    int32_t width = 0;
    for (const Head& head : arranged.heads) {
        low = std::min(low, head.step);
        high = std::max(high, head.step);
        width = std::max(width, head.right - head.left);
    }
    const auto length = static_cast<int16_t>(stem->GetPlacement().length / kHundredthsPerStep);
    arranged.stemmed = true;
    arranged.stemX = arranged.up ? width : 0;
    arranged.stemLow = arranged.up ? low : static_cast<int16_t>(low - length);
    arranged.stemHigh = arranged.up ? static_cast<int16_t>(high + length) : high;
}

// The rows of dots of the chord's own notes: in the note's space, or the
// space above a note on a line.
void GatherDots(GraphicPort* port, Staff* staff, Arranged& arranged) {
    const int32_t lineSpace = staff->GetLineSpace();
    arranged.dotGap = Dot::NoteGap(lineSpace);
    for (Chords* chord : Children<ChordSymbolChordRel>(arranged.chord))
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord)) {
            auto* dot = dynamic_cast<Dot*>(attribute);
            if (!dot || dot->GetCount() < 1) continue;
            Rect glyph{0, 0, lineSpace / 2, 0};
            if (dot->GetGlyph()) dot->GetGlyph()->GetBounds(glyph, port, lineSpace, kFullSize);
            const int32_t width =
                (dot->GetCount() - 1) * dot->GetSpacing() * lineSpace / kHundredths + glyph.right;
            for (GenericNote* generic : Children<ChordNoteRel>(chord))
                if (auto* note = dynamic_cast<Note*>(generic); note && note->FindStaff() == staff) {
                    arranged.dots.push_back(DotRow{Dot::RowStep(note->GetStep()), width});
                }
        }
}

Arranged Gather(GraphicPort* port, Staff* staff, ChordSymbol* chord) {
    Arranged arranged;
    arranged.chord = chord;
    Stem* drawn = nullptr;
    for (Stem* stem : Children<ChordSymbolStemRel>(chord)) {
        arranged.stems.push_back(stem);
        arranged.up = stem->IsUp();
        arranged.crossStaff = arranged.crossStaff || stem->IsCrossStaff();
        if (!drawn) drawn = stem;
        for (GenericNote* generic : Children<StemNoteRel>(stem))
            if (auto* note = dynamic_cast<Note*>(generic); note && note->FindStaff() == staff)
                arranged.heads.push_back(HeadOf(port, staff, note, arranged.up));
    }
    if (drawn) GatherStem(arranged, drawn);
    GatherDots(port, staff, arranged);
    return arranged;
}

// Whether two heads, standing where their chords' shifts put them, are drawn
// on each other: a second or a unison of unlike heads that overlap. Alike
// heads of a unison at one x print as one head that both chords share.
bool Meet(const Head& a, int32_t aShift, const Head& b, int32_t bShift) {
    if (std::abs(a.step - b.step) > kSecond) return false;
    const int32_t aLeft = a.left + aShift, bLeft = b.left + bShift;
    if (a.step == b.step && aLeft == bLeft && a.glyph == b.glyph) return false;
    return std::max(aLeft, bLeft) < std::min(a.right + aShift, b.right + bShift);
}

// The least shift (at or after `from`) that sets the chord's heads clear of
// one placed chord's heads, stem and dots, and its stem clear of that
// chord's heads; `from` when nothing meets there.
int32_t ShiftPast(const Arranged& chord, const Arranged& other, int32_t from, int32_t gap) {
    const int32_t otherStem = other.shift + other.stemX;
    for (const Head& head : chord.heads) {
        const int32_t left = head.left + from, right = head.right + from;
        const int32_t ownStem = from + chord.stemX;
        for (const Head& placed : other.heads)
            if (Meet(head, from, placed, other.shift)) {
                // A down stem right of an up stem's heads stands on that stem's line.
                const int32_t air = other.up && !chord.up ? 0 : gap;
                return std::max(from + 1, placed.right + other.shift + air - head.left);
            }
        // The other chord's stem runs through the head (its own line aside,
        // and a unison's shared head).
        if (other.stemmed && otherStem != ownStem && head.step >= other.stemLow &&
            head.step <= other.stemHigh && !other.HasHeadAt(head.step) && otherStem >= left - gap &&
            otherStem <= right + gap)
            return std::max(from + 1, otherStem + gap - head.left);
        for (const DotRow& row : other.dots) {
            const int32_t dotLeft = other.shift + other.Rightmost() + other.dotGap;
            if (std::abs(head.step - row.step) <= kSecond && dotLeft - gap < right &&
                left < dotLeft + row.width + gap)
                return std::max(from + 1, dotLeft + row.width + gap - head.left);
        }
    }
    // The chord's dots stand on a head of the other chord: the chord goes
    // right of that head.
    for (const DotRow& row : chord.dots)
        for (const Head& placed : other.heads) {
            const int32_t dotLeft = from + chord.Rightmost() + chord.dotGap;
            const int32_t left = placed.left + other.shift, right = placed.right + other.shift;
            if (std::abs(placed.step - row.step) <= kSecond && dotLeft - gap < right &&
                left < dotLeft + row.width + gap)
                return std::max(from + 1, right + gap - chord.Leftmost());
        }
    // The chord's stem runs through a head of the other chord.
    if (chord.stemmed)
        for (const Head& placed : other.heads) {
            const int32_t stem = from + chord.stemX;
            if (stem == otherStem || chord.HasHeadAt(placed.step)) continue;
            if (placed.step < chord.stemLow || placed.step > chord.stemHigh) continue;
            if (stem < placed.left + other.shift - gap || stem > placed.right + other.shift + gap) continue;
            // Onto the other's stem line where that is further right, else clear of the head.
            if (other.stemmed && otherStem - chord.stemX > from) return otherStem - chord.stemX;
            return std::max(from + 1, placed.right + other.shift + gap - chord.stemX);
        }
    return from;
}

// The least shift that sets the chord clear of every chord already placed.
int32_t ShiftClear(const Arranged& chord, const std::vector<Arranged>& all, int32_t gap) {
    int32_t shift = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Arranged& other : all) {
            if (!other.placed || &other == &chord) continue;
            const int32_t next = ShiftPast(chord, other, shift, gap);
            if (next != shift) {
                shift = next;
                moved = true;
            }
        }
    }
    return shift;
}

// Whether signs of two chords stand within a column's reach of each other,
// or a chord's signs would stand right of another chord's heads.
bool SignsNeedSharing(const std::vector<Arranged>& all, int32_t base) {
    for (size_t i = 0; i < all.size(); ++i) {
        const bool signed_ = std::any_of(all[i].heads.begin(), all[i].heads.end(),
                                         [](const Head& head) { return head.signed_; });
        if (!signed_) continue;
        if (all[i].shift + all[i].Leftmost() != base) return true;
        for (size_t j = i + 1; j < all.size(); ++j)
            for (const Head& a : all[i].heads)
                for (const Head& b : all[j].heads)
                    if (a.signed_ && b.signed_ && std::abs(a.step - b.step) < kAccidentalColumnReach)
                        return true;
    }
    return false;
}

} // namespace

std::vector<int32_t> SideBySideChords::Arrange(GraphicPort* port, Staff* staff,
                                               const std::vector<ChordSymbol*>& chords, int32_t gap,
                                               bool* signsMoved) {
    std::vector<int32_t> shifts(chords.size(), 0);
    if (chords.size() < 2 || !staff) return shifts;
    std::vector<Arranged> all;
    for (ChordSymbol* chord : chords)
        all.push_back(Gather(port, staff, chord));
    // A stem across staves keeps its place, as its other staff's chords do.
    for (Arranged& each : all)
        each.placed = each.crossStaff;
    for (const bool up : {true, false})
        for (Arranged& each : all)
            if (!each.placed && each.up == up) {
                each.shift = ShiftClear(each, all, gap);
                each.placed = true;
            }
    int32_t base = INT32_MAX;
    for (const Arranged& each : all)
        if (!each.heads.empty()) base = std::min(base, each.shift + each.Leftmost());
    if (signsMoved && base != INT32_MAX && SignsNeedSharing(all, base)) {
        std::vector<std::pair<Stem*, int32_t>> stems;
        for (const Arranged& each : all)
            if (!each.crossStaff)
                for (Stem* stem : each.stems)
                    stems.emplace_back(stem, base - (each.shift + each.Leftmost()));
        *signsMoved = SetMomentAccidentalColumns(port, stems);
    }
    for (size_t i = 0; i < all.size(); ++i)
        shifts[i] = all[i].shift;
    return shifts;
}
