#pragma once

#include <cstdint>

class CMainFrame;

// The handlers of the main toolbar's buttons: the three cursor modes, the
// eight user buttons and "Aller à la page..." (also in the menu "&Outils").
// A user button runs the action of its code: the base of its group (6001
// editing, 7001 score, 8001 notes, 9001 control points and part extraction)
// plus the action's place in the group; any other code does nothing. Every
// action repeats a menu command, which runs through the command route under
// its own rule; undo and redo run alone, without the change to the arrow
// mode. Whatever the code, the keyboard focus goes back to the score view.
class ToolbarCommands {
public:
    static void Register(CMainFrame& frame);
    // The menu command an action code repeats; 0 for a code outside the groups.
    static int CommandOfCode(int16_t code);
    static void OnUserButton(int index);
};
