/*
 * Holds the music fonts as one font set, built at the first call of either function and kept until
 * the process ends. Loading, its remembered outcome and the folder all come from that set.
 */
#include "platform/MusicFonts.h"

#include "platform/ProgramFontSet.h"

#include <QString>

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

bool LoadMusicFonts(QString* error) {
    return MusicFontSet().Load(error);
}

QString MusicFontsDirectory() {
    return MusicFontSet().Directory();
}
