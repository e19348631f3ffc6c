#pragma once

#include <cstdint>

class Document;
class WindowZuna;

// The command context of the note dialogs: the document, the score window
// and the voice of the voice list of the last note command, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
class TaskNote {
public:
    TaskNote(Document* document, WindowZuna* window, int16_t voice);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }
    static int16_t GetVoice() { return _voice; }

    // "Tuplets": the two numbers of the ratio asked for, then the marked
    // chords and rests of the voice put under tuplets of that ratio, or the
    // tuplet they make up removed. RunTuplets publishes the current score
    // window, its document and the tool bar's voice and opens the dialog;
    // ApplyTuplets runs after OK while the dialog still exists: in one edit
    // step that one Undo takes back, the numbers become the document's
    // defaults and the insertion runs over the window's current page, then
    // the window is updated. Cancel changes nothing.
    static void RunTuplets();
    static void OpenTuplets();
    static void ApplyTuplets();

private:
    static Document* _document;
    static WindowZuna* _window;
    static int16_t _voice;
};
