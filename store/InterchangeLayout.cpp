/*
 * Turns objects read from an interchange file into their memory layout and tells how the pointers
 * among them must be adjusted. Both jobs are driven by tables: one lists byte moves for five
 * classes, the other lists corrections by holding class, field offset and named class. A reader
 * first makes sure an object has BytesMoved bytes, then lets ToNativeLayout rearrange it in place.
 * The two tables depend on each other, because a correction in words mirrors the bytes by which
 * the named part of an object moved.
 */
#include "store/InterchangeLayout.h"

#include <algorithm>
#include <cstring>

namespace {

using L = InterchangeLayout;

struct MoveInInterchangeLayout {
    uint32_t length, from, to; // a length of 0 ends a list
};

// The class-specific moves, done in order before every field moves up by 4.
struct ClassMoves {
    int16_t classId;
    bool fromCopy; // the moves read a copy of the object taken before the first of them
    MoveInInterchangeLayout moves[4];
};

// Offsets count from the start of the interchange object, before the shift by 4. kStem needs the
// copy: its first move writes bytes 6 to 17 and so covers bytes 12 to 15, which the second move
// reads. The other classes read nothing that an earlier move of theirs has overwritten.
const ClassMoves kClassMoves[] = {
    {L::kCrossBeam, false, {{8, 6, 10}}},
    {L::kSimpleStaff, false, {{22, 20, 12}, {24, 42, 38}}},
    {L::kStem, true, {{12, 0, 6}, {4, 12, 0}, {14, 26, 18}, {1, 20, 4}}},
    {L::kPause, false, {{23, 24, 20}}},
    {L::kStaffBot, false, {{34, 20, 12}}},
};

const ClassMoves* MovesOf(int16_t classId) {
    for (const ClassMoves& entry : kClassMoves)
        if (entry.classId == classId) return &entry;
    return nullptr;
}

// One row of the table of corrections: every holding class with every field
// offset and every named class listed. The lists end at the first 0.
struct CorrectionRow {
    // Zero ends each list, so neither class id 0 nor field offset 0 can be entered as a value.
    int16_t holders[15];
    int32_t offsets[5];
    int16_t named[3];
    L::Correction correction;
};

// A marked row adds nothing. The other deltas follow kClassMoves in 16-bit words: kStem's first
// bytes move up by 6, hence 3, and kStaffBot's fields move down by 8, hence -4. The shift by 4
// common to the classes is not part of them.
constexpr L::Correction kMarked{0, true};
constexpr L::Correction AddInInterchangeLayout(int32_t delta) {
    return {delta, false};
}

const CorrectionRow kCorrections[] = {
    {{L::kDocument}, {20}, {L::kSimpleFont, L::kCompositeSymbol}, kMarked},
    {{L::kDocument}, {8}, {L::kZunaFont}, kMarked},
    {{L::kSystem}, {12}, {L::kSimpleStaff}, AddInInterchangeLayout(-2)},
    {{L::kSystem}, {16}, {L::kMeasure, L::kMultiMeasure}, kMarked},
    {{L::kSimpleStaff}, {42, 46, 54, 58}, {L::kSimpleStaff}, AddInInterchangeLayout(-2)},
    {{L::kSimpleStaff}, {4}, {L::kSimpleStaff, L::kStaffBot}, kMarked},
    {{L::kAllStaff}, {4}, {L::kSimpleStaff}, AddInInterchangeLayout(-2)},
    {{L::kStaffCustom}, {4, 8, 16, 20}, {L::kSimpleStaff}, AddInInterchangeLayout(-2)},
    {{L::kStaffCustom}, {36}, {L::kStaffBot}, AddInInterchangeLayout(-4)},
    {{L::kStaffBot}, {38, 42}, {L::kStaffBot}, AddInInterchangeLayout(-4)},
    {{L::kStaffBot}, {4}, {L::kSimpleStaff, L::kStaffBot}, kMarked},
    {{L::kMeasure, L::kMultiMeasure}, {24}, {L::kTempo}, kMarked},
    {{L::kMeasure, L::kMultiMeasure}, {20}, {L::kTime}, kMarked},
    {{L::kMeasure, L::kMultiMeasure}, {20}, {L::kCrossBeam}, AddInInterchangeLayout(2)},
    {{L::kMeasure, L::kMultiMeasure}, {4, 8}, {L::kMeasure}, kMarked},
    {{L::kZunaFont}, {4}, {L::kZunaFont}, kMarked},
    {{L::kMeasureStaff}, {28}, {L::kDocStaff}, kMarked},
    {{L::kDocStaff}, {8}, {L::kSimpleStaff, L::kStaffBot}, kMarked},
    // StaticClaf, MovingClaf, TimeSignature, ClafSignature, MarkHairpin,
    // Dinamiche, SimboliVari, MarkOttava, MarkPedale, MarkTrillo, Arpeggio,
    // MarkSlur, MeasureStaffText, MultiPause: their measure staff.
    {{17, 18, 27, 28, 79, 81, 82, 83, 85, 87, 89, 90, 93, 106}, {8}, {L::kMeasureStaff}, kMarked},
    {{L::kChordSymbol}, {4}, {L::kTime}, kMarked},
    {{L::kChordSymbol}, {4}, {L::kCrossBeam}, AddInInterchangeLayout(2)},
    {{L::kChordSymbol}, {20}, {L::kStem}, AddInInterchangeLayout(3)},
    {{L::kNote, L::kGrace}, {16}, {L::kStem}, AddInInterchangeLayout(3)},
    {{L::kStem}, {10}, {L::kStem}, AddInInterchangeLayout(3)},
    {{L::kCompositeSymbol, L::kSimpleFont}, {4}, {L::kSimpleFont, L::kCompositeSymbol}, kMarked},
    {{L::kFlag, L::kBeamMarker}, {8}, {L::kStem}, AddInInterchangeLayout(-6)},
    {{L::kTime, L::kMarkEndings, L::kCoda}, {4}, {L::kTime}, kMarked},
    {{L::kTime, L::kMarkEndings, L::kCoda}, {4}, {L::kCrossBeam}, AddInInterchangeLayout(2)},
    {{L::kTimeOn, L::kTimeOff, L::kTempo}, {4}, {L::kTempo}, kMarked},
    {{L::kCrossBeam}, {14}, {L::kTime}, kMarked},
    {{L::kCrossBeam}, {14}, {L::kCrossBeam}, AddInInterchangeLayout(2)},
};

template <class T, std::size_t N> bool ContainsInInterchangeLayout(const T (&list)[N], T value) {
    for (std::size_t i = 0; i < N && list[i] != 0; ++i)
        if (list[i] == value) return true;
    return false;
}

} // namespace

// Takes the furthest end of either side of a move. For kStem that is 26 + 14 = 40, for kCrossBeam
// 10 + 8 = 18. The minimum of 4 keeps the size - 4 in ToNativeLayout from wrapping below zero.
uint32_t InterchangeLayout::BytesMoved(int16_t classId) {
    if (classId == kStringa) return 0;
    uint32_t reach = 4;
    if (const ClassMoves* entry = MovesOf(classId))
        for (const MoveInInterchangeLayout& move : entry->moves)
            if (move.length) reach = std::max({reach, move.from + move.length, move.to + move.length});
    return reach;
}

void InterchangeLayout::ToNativeLayout(int16_t classId, uint8_t* object, uint32_t size) {
    if (classId == kStringa) return; // a string has no virtual table and keeps its layout
    if (const ClassMoves* entry = MovesOf(classId)) {
        // 64 bytes are enough while kStem, which reaches 40, is the one class that reads from the
        // copy; a longer class added with fromCopy needs a larger buffer.
        uint8_t copy[64];
        const uint8_t* source = object;
        if (entry->fromCopy) {
            std::memcpy(copy, object, std::min<uint32_t>(size, sizeof copy));
            source = copy;
        }
        for (const MoveInInterchangeLayout& move : entry->moves)
            if (move.length) std::memmove(object + move.to, source + move.from, move.length);
    }
    // Room for the virtual-table word, which the class's Creator writes afterwards.
    std::memmove(object + 4, object, size - 4);
}

// The first row that lists all three values decides, and a combination in no row gives no delta
// and no mark. A kNote pointer at offset 16 naming a kStem gets 3 words, that is 6 bytes.
InterchangeLayout::Correction InterchangeLayout::CorrectionFor(int16_t holdingClass, int32_t fieldOffset,
                                                               int16_t namedClass) {
    for (const CorrectionRow& row : kCorrections)
        if (ContainsInInterchangeLayout(row.holders, holdingClass) &&
            ContainsInInterchangeLayout(row.offsets, fieldOffset) &&
            ContainsInInterchangeLayout(row.named, namedClass))
            return row.correction;
    return {0, false};
}
