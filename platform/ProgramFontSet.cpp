/*
 * Finds the first candidate folder that holds every file of a set, registers the files with Qt and
 * then enters their families in ProgramFaces. Load drives this and remembers the outcome, so a
 * success or failure with an application object present is final.
 */
#include "platform/ProgramFontSet.h"

#include "platform/ProgramFaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <utility>

ProgramFontSet::ProgramFontSet(QString what, std::vector<File> files)
    : _what(std::move(what)), _files(std::move(files)) {}

QStringList ProgramFontSet::Folders() {
    QStringList candidates;
    const QString fromEnvironment = qEnvironmentVariable("ZUNA_MUSIC_FONTS");
    if (!fromEnvironment.isEmpty()) candidates << fromEnvironment;
    const QDir executableDir(QCoreApplication::applicationDirPath());
    candidates << executableDir.filePath(QStringLiteral("fonts"))
               << executableDir.filePath(QStringLiteral("../fonts"));
#ifdef ZUNA_MUSIC_FONTS_BUILD_DIR
    candidates << QStringLiteral(ZUNA_MUSIC_FONTS_BUILD_DIR);
#endif
    return candidates;
}

bool ProgramFontSet::Load(QString* error) {
    if (!_done) {
        LoadFromFirstFolder();
        // Stays false without an application object, so that a later call tries again; with one,
        // even a failure counts as done.
        _done = QGuiApplication::instance() != nullptr;
    }
    if (!_loaded && error) *error = _error;
    return _loaded;
}

bool ProgramFontSet::HoldsEveryFile(const QString& directory) const {
    // QDir takes an empty path as the current directory, which must not be searched by accident.
    if (directory.isEmpty()) return false;
    for (const File& file : _files)
        if (!QFileInfo::exists(QDir(directory).filePath(file.name))) return false;
    return true;
}

// Adds one font file and checks that it brings the family it is named after.
bool ProgramFontSet::AddFile(const QString& directory, const File& file) {
    const QString path = QDir(directory).filePath(file.name);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        _error = QStringLiteral("cannot load the %1 font %2").arg(_what, path);
        return false;
    }
    // The font is already registered at this point, so a file with the wrong family is taken out
    // again before the failure is reported.
    if (!QFontDatabase::applicationFontFamilies(id).contains(file.family)) {
        _error = QStringLiteral("%1 is not the font \"%2\"").arg(path, file.family);
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    return true;
}

void ProgramFontSet::LoadFromFirstFolder() {
    if (!QGuiApplication::instance()) {
        _error = QStringLiteral("the %1 fonts need the application object").arg(_what);
        return;
    }
    const QStringList candidates = Folders();
    for (const QString& directory : candidates) {
        if (!HoldsEveryFile(directory)) continue;
        // The first complete folder decides: a file that fails here ends the load without trying
        // later folders. Families join ProgramFaces only after the whole set is registered, so
        // Resolve never returns a face of a set that failed.
        for (const File& file : _files)
            if (!AddFile(directory, file)) return;
        for (const File& file : _files)
            ProgramFaces::Add(file.family);
        _loaded = true;
        _directory = QDir(directory).absolutePath();
        return;
    }
    QStringList names;
    for (const File& file : _files)
        names << file.name;
    _error = QStringLiteral("the %1 fonts %2 are in none of: %3")
                 .arg(_what, names.join(QStringLiteral(", ")), candidates.join(QStringLiteral(", ")));
}
