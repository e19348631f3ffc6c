#pragma once

#include <map>
#include <string>
#include <vector>

class Document;

// The values a score keeps that are worked out from its other state, each
// compared with a fresh computation of the test's own:
//
// - the document's solo flag is set exactly while a staff is soloed (the
//   player silences every staff but the soloed ones while it is set);
// - every multi-measure rest shows its sign on each of its staves, and no
//   other measure shows one;
// - every tempo mark holds the tempo element that plays it, at its beat of
//   its own measure;
// - the exported file (as the export command writes it) strikes each note it
//   carries (a key MIDI can carry, on one of its staff's voice slots) at the
//   time its measure and place give: the measures laid end to end, each
//   lasting its meter, or the whole beats its music takes when it holds more
//   (the measure and beat of a time as the player counts them);
// - over an edit, each measure that stays starts at the tempo it started at,
//   unless the edit was one that sets tempi.
//
// A fault is one line naming the measure or staff, counted from 1.
class DerivedState {
public:
    // `alone`: the state is checked on its own too (Faults()); without it,
    // only what an edit is compared by is read (FaultsAfter), which is what
    // a reading before an edit needs, at a fraction of the cost.
    static DerivedState Read(Document* document, bool alone = true);

    // What the reading found wrong with the state alone.
    const std::vector<std::string>& Faults() const { return _faults; }

    // The edit's faults from this reading (before) to `after`; `setsTempo`
    // for an edit that may set, move or take out tempo marks.
    std::vector<std::string> FaultsAfter(const DerivedState& after, bool setsTempo) const;

private:
    struct StartTempo {
        int number = 0;    // the measure's number
        std::string tempo; // "60 a 1/4", or "none"
    };
    std::vector<std::string> _faults;
    // The tempo each measure starts at, by measure.
    std::map<const void*, StartTempo> _startTempi;

    friend class DerivedStateReader;
};
