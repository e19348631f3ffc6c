#pragma once

#include <vector>

namespace ui {
class CommandUpdate;
}

// What the main frame's update rules look at.
struct ShellState {
    bool scoreWindow = false;        // a current score window exists
    bool playing = false;            // gPlaying
    bool recording = false;          // gRecording
    bool recentFilesPresent = false; // the recent-file list had an entry at start-up

    bool Idle() const { return !playing && !recording; }
};

// The main frame's enabling rules. The shared rule covers most menu commands:
// with a current score window a command is enabled while neither playback nor
// recording runs (New Window and "Exporter Mac" never); with none, only About,
// the group-handle toggle, Quit, New, Open, "Importer MIDI" and, when the list
// had an entry, the last recent file. A few commands have rules of their own.
class CommandRules {
public:
    static bool InSharedList(int command);
    // Sets the enabled state by the frame's rule for the command; false when the
    // frame has no rule for it (its command Part gives its own, or none).
    static bool Apply(int command, const ShellState& state, ui::CommandUpdate& update);
    // The shared rule alone.
    static bool SharedRule(int command, const ShellState& state);
    // Every command that Apply has a rule for.
    static const std::vector<int>& RuledCommands();

    // While a recording holds its edit step, which admits no other, a command
    // is enabled only when it never opens an edit step: Stop and the MIDI
    // reset, the zooms, the symbol palettes' buttons (they choose a tool;
    // step entry reads the chosen value) and the commands that do nothing.
    // Every other command is disabled, whatever its own rule, on every route
    // (menus, keys, tool bars, palettes): a command that is not named here
    // cannot run inside the recording's step. The program installs this as
    // the command route's veto at start-up.
    static bool ServesWhileStepHeld(int command);
    static bool RefusedWhileStepHeld(int command);
};
