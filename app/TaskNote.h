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

private:
    static Document* _document;
    static WindowZuna* _window;
    static int16_t _voice;
};
