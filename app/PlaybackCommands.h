#pragma once

#include <memory>

class CMainFrame;
class QWidget;
class TransportBar;

// The playback commands of the shell: "Ecoute" and "Audio" play the current
// score window from its enabled caret's measure (else from the start), "Stop"
// ends playback, "Panique" silences every MIDI output at any time, and the
// space bar of the score view plays and stops. While the score plays, the
// symbol palettes are hidden, the main toolbar is disabled, the transport
// palette is shown and a second Play is ignored. The idle pass follows the
// playback through the steps below: it stops the task once the player has
// played everything, turns the window's page to the music, moves the play
// cursor and refreshes the counter.
class PlaybackCommands {
public:
    static void Register(CMainFrame& frame);

    static void Play();
    static void Stop();
    static void Panic();
    // Playback stops before anything it reads changes or goes: an edit step
    // opening, a score window closing (and its document with it), the
    // program quitting. The clock's thread has stopped when it returns.
    static void StopBeforeChange();
    // The transport palette's controls: "lect" plays, "stop" stops (also a
    // recording), "enr" records (RecordCommands), "métro" switches the
    // metronome; the record range.
    static std::unique_ptr<TransportBar> MakeTransportBar(QWidget* palette);

    // Idle steps, on the main thread.
    static void StopFinishedPlayback();
    static void FollowPlayback();
    static void RefreshPlayCursor();
    static void DestroyPlayCursor();
    static void RefreshCounter();
};
