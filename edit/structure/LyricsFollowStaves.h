#pragma once

#include <cstdint>
#include <vector>

class Staff;
class System;

// While it lives, the staves of a system may move or change size inside it
// (spread over the system's share of the page, re-stacked after a size or
// distance change): when it ends, the lyrics of every measure of the system
// stand under their staves as they stood before, by the rule of
// Liriche::HeightUnder, a lyric's height being counted from the system's top.
// Inside the caller's edit step.
class LyricsFollowStaves {
public:
    explicit LyricsFollowStaves(System* system);
    ~LyricsFollowStaves();
    LyricsFollowStaves(const LyricsFollowStaves&) = delete;
    LyricsFollowStaves& operator=(const LyricsFollowStaves&) = delete;

private:
    struct Line {
        Staff* staff;
        int32_t bottom;
        int32_t lineSpace;
    };
    System* _system;
    std::vector<Line> _lines;
};
