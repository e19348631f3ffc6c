#pragma once

#include <cstdint>
#include <functional>

class DocStaff;
class SoundPort;

// What the mixer's changes do to the music that plays: a playback that runs
// hears them at once. After every change the mixer hands the new values of
// the staff records to the playing player, whose clock thread takes them at
// its next tick: it silences the port itself when a change could leave a
// note without its release (a staff switched off, solo, transposition,
// channel or port), and sends a new program or pan. The staff records'
// own silence is not used during such a change: from the main thread it
// could not be ordered with the clock thread's notes. Main thread only.
class MixerLiveOutput {
public:
    using Target = std::function<SoundPort*()>;

    // A mixer pan (-7 left .. 7 right) as the value of the pan controller
    // (0 .. 127, 64 the centre); a pan beyond the ends counts as the end.
    static int16_t PanValue(int pan);

    // The port of the playback that runs, null when none runs.
    static SoundPort* PlayingPort();
    // Where the changes go: by default the play task's port while it plays;
    // tests give their own (an empty target restores the default).
    static void SetTarget(Target target);
    // Makes the score model's switches silence the playing port.
    static void Install();

    // While a mixer change is stored, its edit step does not stop the
    // playback (the player reads the changed fields note by note).
    class LiveChange {
    public:
        LiveChange() { ++_depth; }
        ~LiveChange() { --_depth; }
        LiveChange(const LiveChange&) = delete;
        LiveChange& operator=(const LiveChange&) = delete;
    };
    static bool InLiveChange() { return _depth > 0; }

    // The staff records' playback settings changed: the playing player, if
    // any, takes their new values (every record of a staff made of several).
    static void StaffChanged(DocStaff* staff);
    // Each idle pass: the changes that found the playing player's queue full
    // (its clock thread held up) go to it now, so that none is lost.
    static void SendWaitingChanges();

private:
    static inline int _depth = 0;
};
