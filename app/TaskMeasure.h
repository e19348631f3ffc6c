#pragma once

class Document;
class WindowZuna;

// The command context of one family of command dialogs: the document and the
// score window of the last command of the family, published by the
// constructor for the family's dialogs and apply routines. Instances hold nothing.
class TaskMeasure {
public:
    TaskMeasure(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

private:
    static Document* _document;
    static WindowZuna* _window;
};
