#pragma once

class CMainFrame;

// The handlers of the menu "&Edition" whose operations exist: Undo, Redo,
// "Copier", which fills the clipboard from the selection of the page shown
// without an edit step, "Couper", which takes the selection out into the
// clipboard in one edit step and updates the window (draws it afresh in full
// when the measures that lost chords were laid out again), and "Effacer", which
// deletes the selection of the page shown in one edit step and then redraws
// the window in full when a clef change went, else updates it.
// Each runs in the view's device-context bracket, sets the arrow mode and the
// arrow cursor, and rolls the last edit step back or forward. Their own
// update rule: enabled while idle with a score window that has a step to
// undo (redo). The undo and redo alone, without the mode change, serve the
// user buttons.
class EditCommands {
public:
    static void Register(CMainFrame& frame);
    static void Undo(bool backToArrow);
    static void Redo(bool backToArrow);
    static void Copy();
    static void Cut();
    static void Clear();
};
