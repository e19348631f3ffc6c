#pragma once

class Document;
class WindowZuna;

// The command context of the page commands: the document and the score
// window they work on, published by the constructor for the family's dialogs
// and apply routines. Instances hold nothing.
class TaskPages {
public:
    TaskPages(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Aller à la page...": publishes the current score window and runs the dialog.
    static void RunGoToPage();
    // Runs "Aller à la page" for the published window; its OK shows the page.
    static void OpenGoToPage();
    // Shows the page of that number in the published window and selects it
    // in the tool bar's page list; a number outside the document changes nothing.
    static void ApplyGoToPage(int page);

    // "Nouveau": runs the new-document wizard; its OK opens the new score in
    // an untitled window, its Cancel leaves no document, pool or window behind.
    static void OpenNewDocument();

private:
    static Document* _document;
    static WindowZuna* _window;
};
