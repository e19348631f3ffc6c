#pragma once

class Document;
class WindowZuna;

// The command context of the two beam-option dialogs of the menu "Notes":
// the document and the score window published by the Run routines, which
// open the dialog for the current score window. OK stores every choice into
// the document's "NotePref" record in one edit step and publishes it;
// nothing already beamed changes: the notes beamed next follow the choices.
// Cancel changes nothing.
class TaskBeamOptions {
public:
    TaskBeamOptions(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Configuration barres automatiques": the beat grouping of each meter family.
    static void RunAutoBeamOptions();
    static void OpenAutoBeamOptions();
    static void ApplyAutoBeamOptions();

    // "Configuration sous-groupes": the joining, completion and lone-note choices.
    static void RunSubgroupOptions();
    static void OpenSubgroupOptions();
    static void ApplySubgroupOptions();

private:
    static Document* _document;
    static WindowZuna* _window;
};
