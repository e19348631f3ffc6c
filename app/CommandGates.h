#pragma once

#include <cstdint>
#include <vector>

// The parts of the program that commands of the shell need and that are not
// all built yet. A command that needs a part which is missing is shown, but its
// update rule disables it, so it can never be entered; it has no handler.
enum class Subsystem : uint8_t {
    None,
    ScoreWindow, // the score window with its document and view: open, save, undo, fixed and fit zooms, redraw
    CommandLayer,      // the command layer's document switches
    NewDocumentWizard, // the new-document wizard behind "Nouveau"
    OptionDialogs,     // option and preference dialogs
    CommandDialogs,    // score command dialogs (and the tool bar set-up, go to page, fonts)
    EditingOperations, // direct editing operations on the current page
    Clipboard,         // selection, cut, copy, paste and erase
    ControlPoints,     // edit handles of the score window
    GraphicObjects,    // free lines, rectangles, ellipses and groups
    Playback,          // playback, MIDI output, the mixer, the transport and counter palettes
    MidiFiles,         // MIDI file import and export
    Printing,          // printing and print preview of the score view
};

// One row of the gate table: the commands first..last need a subsystem.
struct CommandGate {
    int first;
    int last;
    Subsystem needs;
};

// The single table of which shell commands wait for which subsystem. When a
// subsystem is built, SubsystemBuilt says so and its commands come alive: each
// then gets its handler and, where it has one, its own update rule.
class CommandGates {
public:
    static const std::vector<CommandGate>& Table();
    static bool SubsystemBuilt(Subsystem subsystem);
    // The subsystem a command needs (None for a command that needs nothing more).
    static Subsystem Needs(int command);
    // The missing subsystem a command waits for, None when it can run.
    static Subsystem WaitingFor(int command);
    static bool IsReady(int command) { return WaitingFor(command) == Subsystem::None; }
    static const char* Name(Subsystem subsystem);
};
