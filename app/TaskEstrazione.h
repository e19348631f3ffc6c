#pragma once

#include <QString>

#include <functional>

class Document;
class WindowZuna;

// "Extraction de parties" (Outils): the staves chosen in the dialog made
// into a document of their own, written to a file the user names and then
// opened in a new score window, its runs of empty measures shown as
// multi-measure rests and saved so. The score it is taken from is not
// changed and opens no edit step.
class TaskEstrazione {
public:
    // The menu command: the current score window and its document are the
    // command's context, and the dialog runs for them.
    static void RunExtraction();
    static void OpenExtraction();
    // The extraction of the staves the dialog chose; the dialog is still open.
    static void ApplyExtraction();

    // Chooses the file the part is written to ("" cancels); the default asks
    // with a save dialog. Tests and scripted runs replace it.
    using SavePathChooser = std::function<QString()>;
    static void SetSavePathChooser(SavePathChooser chooser);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

private:
    static Document* _document;
    static WindowZuna* _window;
};
