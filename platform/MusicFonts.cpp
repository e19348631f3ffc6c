#include "platform/MusicFonts.h"

#include "platform/ProgramFontSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {

// Each face's file is named after it.
ProgramFontSet::File MusicFontFile(const char* face) {
    return {QString::fromLatin1(face), QString::fromLatin1(face) + QStringLiteral(".otf")};
}

ProgramFontSet& MusicFontSet() {
    static ProgramFontSet set(QStringLiteral("music"),
                              {MusicFontFile(kMainMusicFace), MusicFontFile(kSecondMusicFace)});
    return set;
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

bool LoadMusicFonts(QString* error) {
    return MusicFontSet().Load(error);
}

QString MusicFontsDirectory() {
    return MusicFontSet().Directory();
}
