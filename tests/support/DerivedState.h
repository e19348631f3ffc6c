#pragma once

#include "support/ChordIdentities.h"

#include <map>
#include <string>
#include <vector>

class Chords;
class Document;
class WindowZuna;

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
// - every consumer of a measure's played length lays each measure over the
//   beats that measure plays (as the exported file above): the recorder's
//   measure lookup (MeasureTicks), the transport bar's record range
//   (TransportBar::BoundsOf, which gives each bar of a multi-measure rest
//   the beats of one bar), the velocity ramp (MeasureTimeWeight) and, on
//   a shown window while nothing plays, the play cursor's placement
//   (PlayCursor::BarAt), so that each of them puts a time at the measure and
//   beat the player does;
// - over an edit, each measure that stays starts at the tempo it started at,
//   unless the edit was one that sets tempi;
// - over an edit, a note that sounded at the velocity of the dynamics mark in
//   force over its chord sounds at the velocity of the mark in force over it
//   after, unless the edit was one that sets velocities or moves symbols by
//   hand; a velocity set by hand (another than its mark's) is the user's. A
//   note is known by what the score says of it (ChordIdentities): one an edit
//   wrote anew in the memory of another is new, and not compared.
//
// A fault is one line naming the measure or staff, counted from 1.
class DerivedState {
public:
    // `alone`: the state is checked on its own too (Faults()); without it,
    // only what an edit is compared by is read (FaultsAfter), which is what
    // a reading before an edit needs, at a fraction of the cost. `window`:
    // the window that shows the document, for what is read from its view.
    static DerivedState Read(Document* document, bool alone = true, WindowZuna* window = nullptr);

    // What the reading found wrong with the state alone.
    const std::vector<std::string>& Faults() const { return _faults; }

    // What an edit is known to set itself.
    struct Edit {
        bool setsTempo = false;      // it may set, move or take out tempo marks
        bool setsVelocities = false; // it sets velocities, or moves chords or marks by hand
    };
    // The edit's faults from this reading (before) to `after`.
    std::vector<std::string> FaultsAfter(const DerivedState& after, Edit edit) const;

    // The dynamics mark in force over a chord: the last mark of its staff
    // that sets a velocity, at or before the chord's place by the program's
    // own comparison (DynamicMarkVelocities::Governs, ChordPlaces), carried
    // over the measures; the score's own velocity where none is. A mark of
    // the other staff of a two-staff instrument (a piano's) that stands in
    // the room between the two staves is a mark of both.
    struct MarkInForce {
        const void* mark = nullptr; // null for none
        int velocity = 0;
        std::string place = "none"; // the mark's measure and x
    };
    static std::map<const Chords*, MarkInForce> MarksInForce(Document* document);

private:
    struct StartTempo {
        int number = 0;    // the measure's number
        std::string tempo; // "60 a 1/4", or "none"
    };
    struct NoteVelocity {
        int velocity = 0;
        int inForce = 0; // the velocity of the mark in force over its chord
        int key = 0;
        std::string where;
    };
    std::vector<std::string> _faults;
    // The tempo each measure starts at, by measure.
    std::map<const void*, StartTempo> _startTempi;
    // Each sounding note's velocity and its mark's, by note.
    std::map<const void*, NoteVelocity> _velocities;
    // Who each chord and note is.
    ChordIdentities _identities;

    friend class DerivedStateReader;
};
