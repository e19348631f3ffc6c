#pragma once

class CZunaWinView;

// Recording from a MIDI keyboard, on the shell's side. The transport
// palette's "enr" button asks for a recording of the current score window
// (real time or step time, as the recording settings say); the idle pass then
// makes the recording task, hands it one queued MIDI message per pass, and
// ends it once recording is no longer asked for: by the stop commands, the
// play command, the space bar, a first message on the wrong channel, or the
// end of the score after the record range has been played. Closing the
// window or quitting while recording ends the recording first. A refusal (no
// armed staff, no MIDI sequencer on the machine, a record start that the
// score lacks) is said in French once, and the recording ends at once.
class RecordCommands {
public:
    // At start-up: step entry turns the recording window to the page it writes on.
    static void InstallHooks();
    static void Record();
    // Ends a recording at once (before a window closes or the program quits).
    static void EndNow();
    static bool Running();
    // The window a running real-time recording plays, for the play cursor and
    // the page turning, which treat it as playback; null otherwise.
    static CZunaWinView* RealTimeView();
    // Whether the widget is the view of the window being recorded into.
    static bool IsRecordingWindow(const void* view);

    // Idle steps, on the main thread.
    static void PollMidiInput();
    static void StartRecordTask();
    static void EndRecordTask();
};
