#pragma once

#include <string>
#include <vector>

class Document;

// Checks the sound events of a document against its notation, and lists
// them. The expected timeline is worked out afresh from the notation: every
// note of an ordinary chord has one NoteOn at its chord's start (none when a
// tie of the same pitch joins it to an earlier note; later when the grace run
// before it borrows from it) and one NoteOff at its end (none when tied to a
// later note; earlier when the grace run after it borrows from it); the notes
// of a grace run share the time the run took as its chords keep it; every
// event carries its note's key with its accidental, hangs on a mark of its
// kind in its note's measure, and every mark holds as many references as it
// has events, at least one, in time order with the note-offs of an instant
// before its note-ons. A tie to or from a grace note joins no sounds, nor a
// tie across a grace note of its pitch. Within a voice no key is struck again
// before its note-off.
class TimelineCheck {
public:
    // The faults found, one line each; empty when the timeline matches.
    static std::vector<std::string> Faults(Document* document);
    // The events measure by measure and mark by mark: "measure M beat B clock C
    // on|off key K velocity V staff S voice N", note-offs with velocity 0.
    static std::vector<std::string> Dump(Document* document);
    // Makes the events of every voice of the document again from its notation
    // (a document written without them, or after a repair), velocities kept.
    static void Rebuild(Document* document);
};
