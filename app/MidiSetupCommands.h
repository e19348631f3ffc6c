#pragma once

class CMainFrame;

// The commands that open the playback set-up: "Table de mixage" shows the
// mixer of the current score (also while the score plays, so that changes
// are heard at once) and closes it when shown, "Retour à la partition" hides it, and "Configuration de
// l'enregistrement" runs the recording and metronome settings, whose OK
// writes the settings to the registry at once and refreshes the transport
// palette's metronome switch.
class MidiSetupCommands {
public:
    static void Register(CMainFrame& frame);

    static void ToggleMixer(CMainFrame& frame);
    static void BackToScore();
    static void RunRecordingSetup();
};
