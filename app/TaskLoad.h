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

// Gives the window the zoom of the program-wide default zoom: 50, 75, 100,
// 150, 200 and 400 are the fixed zoom entries (42, 63, 105, 146, 208 and 416
// percent on screen); any other value, kept within 20 .. 400, is used as it is.
void RefreshWindowSettings(WindowZuna* window);
// The on-screen percentage of a fixed zoom entry (choices 2 .. 7).
int16_t ZoomOfChoice(int16_t choice);
