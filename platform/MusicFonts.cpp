#include "platform/MusicFonts.h"

#include "platform/ProgramFaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

struct LoadState {
    bool done = false;
    bool loaded = false;
    QString error;
    QString directory;
};

LoadState& StateInMusicFonts() {
    static LoadState state;
    return state;
}

QString FontFile(const QString& directory, const char* face) {
    return QDir(directory).filePath(QString::fromLatin1(face) + QStringLiteral(".otf"));
}

bool HoldsBothFonts(const QString& directory) {
    return !directory.isEmpty() && QFileInfo::exists(FontFile(directory, kMainMusicFace)) &&
           QFileInfo::exists(FontFile(directory, kSecondMusicFace));
}

} // namespace

QStringList ProgramFontFolders() {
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

namespace {

// Adds one font file and checks that it brings the family it is named after.
bool AddFont(const QString& directory, const char* face, QString& error) {
    const QString path = FontFile(directory, face);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        error = QStringLiteral("cannot load the music font %1").arg(path);
        return false;
    }
    if (!QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(face))) {
        error = QStringLiteral("%1 is not the font \"%2\"").arg(path, QString::fromLatin1(face));
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    ProgramFaces::Add(QString::fromLatin1(face));
    return true;
}

void LoadInMusicFonts(LoadState& state) {
    if (!QGuiApplication::instance()) {
        state.error = QStringLiteral("the music fonts need the application object");
        return;
    }
    const QStringList candidates = ProgramFontFolders();
    for (const QString& directory : candidates) {
        if (!HoldsBothFonts(directory)) continue;
        if (!AddFont(directory, kMainMusicFace, state.error) ||
            !AddFont(directory, kSecondMusicFace, state.error))
            return;
        state.loaded = true;
        state.directory = QDir(directory).absolutePath();
        return;
    }
    state.error = QStringLiteral("the music fonts Brunatelo.otf and Varentolo.otf are in none of: %1")
                      .arg(candidates.join(QStringLiteral(", ")));
}

} // namespace

bool LoadMusicFonts(QString* error) {
    LoadState& state = StateInMusicFonts();
    if (!state.done) {
        LoadInMusicFonts(state);
        // Without an application object nothing was tried; a later call may succeed.
        state.done = QGuiApplication::instance() != nullptr;
    }
    if (!state.loaded && error) *error = state.error;
    return state.loaded;
}

QString MusicFontsDirectory() {
    return StateInMusicFonts().directory;
}
