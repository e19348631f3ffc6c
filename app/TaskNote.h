#pragma once

#include <cstdint>

class Document;
class WindowZuna;

// The command context of the note dialogs: the document, the score window
// and the voice of the voice list of the last note command, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
//
// Each command of the family is a pair: its open routine runs the command's
// dialog modally for the published window; when the dialog ends with OK, its
// apply routine reads the dialog's results while the dialog still exists and
// changes the selected notes of the window's page in one edit step, which
// one Undo takes back, with the choice kept in the document for the next
// opening inside the same step. A cancelled dialog changes nothing. The Run
// routines publish the current score window with the voice list's voice and
// open the dialog: the handlers of the menu items and of the user buttons
// that run the same commands.
class TaskNote {
public:
    TaskNote(Document* document, WindowZuna* window, int16_t voice);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }
    static int16_t GetVoice() { return _voice; }

    // "Changer les durées": one note value and dot count for the selected notes.
    static void RunChangeDurations();
    static void OpenChangeDurations();
    static void ApplyChangeDurations();

    // "Transposition": the selected notes up or down by octaves and an interval.
    static void RunTranspose();
    static void OpenTranspose();
    static void ApplyTranspose();

    // "Articulations": one articulation on every selected note, or on those
    // of one value, dot count and tuplet ratio.
    static void RunArticulations();
    static void OpenArticulations();
    static void ApplyArticulations();

    // "Espacement": a run of measures spaced again, on every staff or on the
    // selected ones, followed by a redraw of the whole window.
    static void RunSpacing();
    static void OpenSpacing();
    static void ApplySpacing();

    // "Tête de note": the character and font of the custom note head, kept
    // in the document's note settings. Run from the notes dialog, inside
    // whose edit step it writes; run alone, in an edit step of its own. The
    // voice published before stays as it was.
    static void RunNoteHead();
    static void OpenNoteHead();
    static void ApplyNoteHead();

    // "Tuplets": the two numbers of a ratio, then the selected chords and
    // rests of the voice under tuplets of that ratio, or the tuplet they make
    // up with that ratio removed; the numbers become the document's defaults
    // inside the same step, and the window is updated.
    static void RunTuplets();
    static void OpenTuplets();
    static void ApplyTuplets();

    // "Configuration des espacements": the instrument names' font and gap and
    // the horizontal spaces of the measures' layout; when the note spaces
    // change, the user is asked whether the whole score is spaced again.
    static void RunSpacingOptions();
    static void OpenSpacingOptions();
    static void ApplySpacingOptions();

private:
    static Document* _document;
    static WindowZuna* _window;
    static int16_t _voice;
};
