#pragma once

class Document;
class WindowZuna;

// The command context of one family of command dialogs: the document and the
// score window of the last command of the family, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
//
// Each command of the family is a pair: its open routine runs the command's
// dialog modally for the published window; when the dialog ends with OK, its
// apply routine reads the dialog's results while the dialog still exists and
// changes the score in one edit step, which one Undo takes back. A cancelled
// dialog changes nothing. The Run routines publish the current score window
// and open the dialog: the handlers of the menu items and of the user
// buttons that run the same commands.
class TaskMeasure {
public:
    TaskMeasure(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Barres de mesure": the bar-line kind on the left or right side of a run
    // of measures, and the bar-line format of the whole score.
    static void RunBarlines();
    static void OpenBarlines();
    static void ApplyBarlines();

    // "Armure": a key signature for a run of measures on the selected staves
    // or on all staves, the notes moved to the new key on request; the
    // dialog's choices are kept in the document for its next opening.
    static void RunKeySignature();
    static void OpenKeySignature();
    static void ApplyKeySignature();

    // "Indication de mesure": a meter for a run of measures.
    static void RunTimeSignature();
    static void OpenTimeSignature();
    static void ApplyTimeSignature();

private:
    static Document* _document;
    static WindowZuna* _window;
};
