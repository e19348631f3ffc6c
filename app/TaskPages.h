#pragma once

class Document;
class WindowZuna;

// The command context of the page commands: the document and the score
// window they work on, published by the constructor for the family's dialogs
// and apply routines. Instances hold nothing.
//
// Each command opens its dialog modally for the published window; when the
// dialog ends with OK, its apply routine reads the dialog's results while the
// dialog still exists. The commands that change the score do it in one edit
// step, which one Undo takes back; going to a page and the zoom change only
// what the window shows. A cancelled dialog changes nothing. The Run
// routines publish the current score window and open the dialog: the
// handlers of the menu items and tool-bar buttons.
class TaskPages {
public:
    TaskPages(Document* document, WindowZuna* window);

    static Document* GetDocument() { return _document; }
    static WindowZuna* GetWindow() { return _window; }

    // "Aller à la page...": the page of a number becomes the window's page.
    static void RunGoToPage();
    static void OpenGoToPage();
    static void ApplyGoToPage();

    // "Ajout de pages": empty pages before or after a page.
    static void RunAddPages();
    static void OpenAddPages();
    static void ApplyAddPages();

    // "Suppression de pages": a run of pages with everything on them.
    static void RunRemovePages();
    static void OpenRemovePages();
    static void ApplyRemovePages();

    // "Mise en page": the margins of the page (or of every page) and the
    // document's page format.
    static void RunPageLayout();
    static void OpenPageLayout();
    static void ApplyPageLayout();

    // "Régler le zoom": a zoom percentage of the user's choice.
    static void RunCustomZoom();
    static void OpenCustomZoom();
    static void ApplyCustomZoom();

    // "Nouveau": runs the new-document wizard; its OK opens the new score in
    // an untitled window, its Cancel leaves no document, pool or window behind.
    static void OpenNewDocument();

private:
    static Document* _document;
    static WindowZuna* _window;
};
