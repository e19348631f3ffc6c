#pragma once

#include <cstdint>
#include <vector>

class ChordSymbol;
class GraphicPort;
class Staff;

// The chords of several voices that strike together on one staff share one
// place. Where a head of one would stand a second from a head of another
// (or on it, unless the two heads are alike and print as one), the later
// chord stands beside the earlier: a down-stemmed chord right of an
// up-stemmed one by the head's width, so that their stems stand in one line
// as the stems of one chord do, any other a head and the clearance further.
// Up-stemmed chords are set first and keep the place. The signs of all of
// them then share one set of columns left of the leftmost head, where they
// would otherwise stand on each other or on another chord's head.
class SideBySideChords {
public:
    // How far right of the place each chord stands, page units, in the
    // order given; `gap` is the clearance kept between drawn symbols. With
    // `signsMoved` the signs are set in their columns too, and it tells
    // whether one moved; without it nothing of the score changes.
    static std::vector<int32_t> Arrange(GraphicPort* port, Staff* staff,
                                        const std::vector<ChordSymbol*>& chords, int32_t gap,
                                        bool* signsMoved = nullptr);
};
