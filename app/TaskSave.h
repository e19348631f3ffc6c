#pragma once

#include "store/FileResult.h"

#include <QString>

class WindowZuna;

// Writes a score window's document to a file. The file is written whole
// through a temporary file renamed over the target, so a failed save leaves
// an existing file as it was.
class TaskSave {
public:
    // Writes the window's pool (made current for the write; the previous
    // window and pool are current again afterwards).
    static SaveResult Save(WindowZuna* window, const QString& path);
    // Asks for a file name ("*.zun") and writes the current window's document
    // there; false when the user cancels or the write fails. On success the
    // full path and the file's name are given back.
    static bool SaveAs(QString& pathOut, QString& nameOut);
};
