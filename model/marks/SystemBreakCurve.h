#pragma once

#include <cstdint>

class Measure;

// Where a curve between two notes (a tie, a slur) is cut by a system break:
// each system shows a whole half of it, the first from its note to just inside
// the end of its staff, the second from after the next system's clef and key
// to its note. One rule for every curve, so that ties and slurs broken at the
// same place end and resume at the same place.
struct SystemBreakCurve {
    // Running x where a half leaving its system ends: just inside the right
    // edge of the system's last measure.
    static int32_t LeavingEnd(const Measure* lastOfSystem);
    // Running x where a half reaching the next system begins: where the clef
    // and key at the start of its first measure end, the header (of that
    // measure, at the curve's line space) less the gap it keeps before the
    // first note.
    static int32_t ReachingStart(const Measure* firstOfSystem, int32_t header);
};
