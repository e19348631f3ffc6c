#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class MeasureStaff;

// A mark that stands by its place among the chords and rests of a measure
// staff rather than drawing itself from a chord: x in thousandths of the
// measure's usable width, how to put it at another x (its height stays), the
// mark it is a place of (a slur, hairpin or line has several), and whether
// the mark stands before the chord it belongs to (an arpeggio) rather than
// at or under it.
struct MarkPlace {
    int32_t x = 0;
    std::function<void(int32_t)> moveTo;
    const void* mark = nullptr;
    bool leads = false;
};

// The places of the marks of the measure staff: dynamics marks, arpeggios
// (top and bottom), staff texts and free symbols, and each end or control
// point of a slur, hairpin, octave, pedal or trill line whose frame is the
// measure staff. Marks drawn from their chord (articulations, ties, tuplet
// brackets) keep no place of their own and are not among them.
std::vector<MarkPlace> MarkPlacesOf(MeasureStaff* measureStaff);

// Whether the measure staff holds any mark that MarkPlacesOf lists.
bool HoldsPlacedMark(MeasureStaff* measureStaff);
