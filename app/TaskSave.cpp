/*
 * Both entry points share one write path: Save makes the given window current, writes, then
 * restores the former one, and SaveAs puts a file name question in front of it.
 */
#include "app/TaskSave.h"

#include "display/WindowZuna.h"
#include "store/DocumentFileSave.h"
#include "store/ObjectFile.h"

#include <QFileDialog>
#include <QFileInfo>

SaveResult TaskSave::Save(WindowZuna* window, const QString& path) {
    if (!window) return SaveResult::NoDocument;
    WindowZuna* previous = WindowZuna::instance;
    // SaveDocumentFile is given only the file, so this call decides which document gets written.
    window->MakeCurrent();
    const QByteArray name = path.toLocal8Bit();
    ObjectFile file(name.constData(), File::kWrite);
    const SaveResult result = SaveDocumentFile(file);
    if (previous && previous != window) previous->MakeCurrent();
    return result;
}

bool TaskSave::SaveAs(QString& pathOut, QString& nameOut) {
    WindowZuna* window = WindowZuna::instance;
    pathOut.clear();
    QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QString(), "Fichiers Zuna (*.zun)");
    if (chosen.isEmpty() || !window) return false;
    // "song" becomes "song.zun", while "song.txt" stays as typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += ".zun";
    if (Save(window, chosen) != SaveResult::Saved) return false;
    pathOut = chosen;
    nameOut = QFileInfo(chosen).fileName();
    return true;
}
