#pragma once

#include <cstdint>
#include <functional>

class DocStaff;
class SoundPort;

// What the mixer's changes do to the music that plays: a playback that runs
// hears them at once. The player reads each note's volume, channel, port and
// transposition from the staff's records as it plays, and the play, solo and
// transposition switches silence the port when they change (so that no note
// hangs); a new program or pan is sent here to the playback's port, since the
// player sends those only when it starts. Main thread only.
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

    // A slot's program or pan changed: the playing port hears it.
    static void ProgramChanged(DocStaff* staff, int slot);
    static void PanChanged(DocStaff* staff, int slot);

private:
    static inline int _depth = 0;
};
