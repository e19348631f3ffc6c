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

    // "Changer la vélocité": one velocity or a crescendo-diminuendo for the
    // selected notes.
    static void RunVelocity();
    static void OpenVelocity();
    static void ApplyVelocity();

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
    // "Configuration Notes-Barres-Accidents": the engraving sizes of the
    // document's note and beam records and a head shape. The step opens
    // with the dialog, so that the values saved while it runs and the notes
    // re-engraved by OK are one Undo; Cancel closes it with what was saved.
    // OK publishes both records and, when a shape was chosen or the head
    // size, stem height or space between accidentals was saved, gives the
    // marked notes of the page's voice the shape and the sizes; the window is
    // redrawn whole when a beam or spacing value changed, updated otherwise.
    static void RunNoteOptions();
    static void OpenNoteOptions();
    static void ApplyNoteOptions();

    // "Configuration Liaisons": the tie offsets and curvature, saved into the
    // document's tie record inside a step opened with the dialog; OK and
    // Cancel both publish the record and close the step, and the window is
    // redrawn whole when a saved value changed.
    static void RunTieOptions();
    static void OpenTieOptions();
    static void ApplyTieOptions();

    // "Configuration tuplets": the look of every tuplet indication of the
    // document. The step opens with the dialog (the offsets are saved into
    // it); OK sets the font, line and bracket end, publishes the record,
    // closes the step and redraws the whole window; Cancel closes the step
    // with what was saved.
    static void RunTupletOptions();
    static void OpenTupletOptions();
    static void ApplyTupletOptions();

    // "Configuration accidents": whether an accidental affects the measure
    // or one note, stored and published in one edit step.
    static void RunAccidentalOptions();
    static void OpenAccidentalOptions();
    static void ApplyAccidentalOptions();

    // "Petites notes - Appogiatures": the grace-note kind, the borrowing side
    // and the two percentages, stored in one edit step.
    static void RunGraceNoteOptions();
    static void OpenGraceNoteOptions();
    static void ApplyGraceNoteOptions();

    // "Configuration de voix": the forced stem and tie directions of each
    // voice; the dialog's OK stores them in one edit step.
    static void RunVoiceOptions();
    static void OpenVoiceOptions();

private:
    static Document* _document;
    static WindowZuna* _window;
    static int16_t _voice;
};
