#pragma once

// What the page check (EngravingCheck) and the read-back (PageReading) share
// when they ask whether symbols stand together and whether they sound together.
#include <cmath>
#include <cstdint>

// Places that differ by no more than this many thousandths of the usable width stand in line.
inline constexpr int32_t kInLine = 2;
// Moments are compared in millionths of a whole note.
inline constexpr double kMomentScale = 1e6;

// A moment in whole notes as the whole number moments are compared by.
inline long long MomentKey(double whole) {
    return std::llround(whole * kMomentScale);
}
