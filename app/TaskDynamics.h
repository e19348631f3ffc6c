#pragma once

class Document;
class WindowZuna;

// "Configuration des dynamiques" (menu "Outils", or a double click on the
// dynamics palette): the velocity of each dynamics mark, kept in the
// document's "AuxNotePref" record, which the insertion of a dynamics mark
// reads. Nothing happens without a score window. OK writes the twelve values
// in one edit step, in which each note still at the old value of the mark
// that governs it takes the new one (a velocity set by hand stays). Cancel
// writes nothing.
class TaskDynamics {
public:
    TaskDynamics(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    static void RunDynamicsValues();
    static void OpenDynamicsValues();
    static void ApplyDynamicsValues();

private:
    static Document* _document;
    static WindowZuna* _window;
};
