#pragma once

#include <cstdint>

class DocStaff;
class DocStaffVoiceSlot;
class GenericNote;
class Measure;
class NoteOn;
class SoundPort;

// The entry points through which the performance events of a note are kept in
// step with the notation: a note gets a NoteOn on the measure's TimeOn of its
// start and a NoteOff on the TimeOff of its end, the marks shared by every
// note of that moment and counted; a note tied from the one before gets no
// NoteOn and a note tied to the next no NoteOff, so that a chain of tied notes
// sounds as one. Removing a note's events releases its marks, and the last
// holder of a mark deletes it. All of it runs on the main thread inside an
// edit step; the moments and the pitch come from the caller.
class SoundEventUpkeep {
public:
    // A point of a measure's time: beat from 1, clock in 1/32000 of a beat.
    struct Moment {
        int16_t beat;
        int16_t clock;
        bool operator==(const Moment&) const = default;
    };

    // The moment that lies `thousandths` of a whole note after the start of
    // a measure whose beat is a 1/beatUnit note; a beat unit below 1 counts
    // as a quarter.
    static Moment MomentAt(double thousandths, int16_t beatUnit);

    struct NoteSound {
        DocStaff* docStaff;
        DocStaffVoiceSlot* voiceSlot;
        int32_t pitch;
        bool tiedFromPrevious; // no NoteOn
        bool tiedToNext;       // no NoteOff
    };
    // Gives the note its events at the two moments of the measure.
    static void AttachNoteEvents(GenericNote* note, Measure* measure, Moment start, Moment end,
                                 const NoteSound& sound);
    // Unlinks and deletes every event of the note, releasing its time marks.
    static void DetachNoteEvents(GenericNote* note);
    // Gives every event of the note the pitch.
    static void SetNotePitch(GenericNote* note, int32_t pitch);
    // The note's NoteOn, none for a note tied from the one before.
    static NoteOn* FindNoteOn(GenericNote* note);

    // Plays every sound event of the measure's time marks in time order
    // through the port (the walk the player makes moment by moment).
    static void PlayInOrder(Measure* measure, SoundPort* port, bool soloMode);
};
