#pragma once

#include <QString>

class Document;
class WindowZuna;

// Reads a document file into the current score window, whose pool is empty,
// and makes the window show it: first page, the document's preferences in
// force, the default zoom, undo recording on and nothing to undo.
class TaskLoad {
public:
    // False when the file could not be read ("Fichier introuvable") or is no
    // document this program accepts ("Fichier non valide", then why: not a
    // document of this program, or what in it is damaged); the message is shown.
    static bool Load(const QString& path);
    // Says why a file did not open (a string-table text, then the reason when
    // one is given), naming the file on a line of its own, since the user may
    // not have chosen it in a dialog.
    static void ReportFileMessage(int stringId, const QString& path, const QString& reason = QString());
    // Whether the loaded document can be shown and edited: its stored values
    // are in bounds and it has every one of its nineteen preference records,
    // each valid.
    static bool IsAcceptable(Document* document);
};

// Gives the window the zoom of the program-wide default zoom, a number as the
// zoom list reads it (ZoomOfNumber), kept within 20 .. 400, and the entry
// that shows it.
void RefreshWindowSettings(WindowZuna* window);

// The one table of the zoom list's fixed entries ("Normale", "Aperçu", "50"
// .. "400"), which the list, the menu's zoom items, "Régler le zoom", the
// steps of "Zoom +" and "Zoom -" and the default zoom all read: the
// percentage on screen that each entry sets ("Normale" 105, the zoom a new
// port starts at; "Aperçu" 30; "50" .. "400" 42, 63, 105, 146, 208 and 416)
// and the number its label reads. A number is what the user reads and types:
// the label's number for a zoom of a numbered entry, the percentage itself
// for any other.
// The on-screen percentage of an entry (choices 0 .. 7); 105 for any other choice.
int16_t ZoomOfChoice(int16_t choice);
// The on-screen percentage of a number: the zoom of the entry labelled with
// it, else the number itself.
int16_t ZoomOfNumber(int16_t number);
// The number that reads an on-screen percentage: the label's number of the
// numbered entry that sets it, else the percentage itself.
int16_t NumberOfZoom(int16_t zoom);
