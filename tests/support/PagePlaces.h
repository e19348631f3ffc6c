#pragma once

// What the page check (EngravingCheck) and the read-back (PageReading) share
// when they ask whether symbols stand together and whether they sound together.
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

class DrawPatch;
class VoiceSymbol;

// Places that differ by no more than this many thousandths of the usable width stand in line.
inline constexpr int32_t kInLine = 2;
// Moments are compared in millionths of a whole note.
inline constexpr double kMomentScale = 1e6;

// A moment in whole notes as the whole number moments are compared by.
inline long long MomentKey(double whole) {
    return std::llround(whole * kMomentScale);
}

// Chords and rests with a place each, in thousandths of their measure's
// usable width (a chord's stem, a rest's offset). The places the user gave
// by hand, moving a chord or rest sideways, are the user's choice and not
// the program's layout: a drag may set a chord beside another or past
// another moment's column. While the chord stands where the user put it,
// the checks leave it out of the columns and of the ink it meets; once it
// stands elsewhere (its measure laid out again), it is checked as any other.
using SymbolPlaces = std::map<const VoiceSymbol*, int32_t>;

// Whether the symbol stands at the place the user gave it by hand.
inline bool StandsAsPlacedByHand(const SymbolPlaces& placedByHand, const VoiceSymbol* symbol, int32_t place) {
    const auto found = placedByHand.find(symbol);
    return found != placedByHand.end() && found->second == place;
}

// The objects the user placed by hand on a page, not the program: the marks
// a click or a drag put where they stand (dynamics, texts, lines). The ink
// check (PageInk) leaves them out of the ink they meet, as it leaves the
// chords and rests the user moved sideways (SymbolPlaces).
using ObjectsPlacedByHand = std::set<const DrawPatch*>;
