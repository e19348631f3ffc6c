/*
 * Unpacks the embedded fret fonts, registers them with Qt and records each accepted face in
 * ProgramFaces. The outcome of the first call is kept in a static state that later calls report.
 */
#include "resources/FretFonts.h"

#include "platform/ProgramFaces.h"
#include "resources/FretFontData.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct FretFontsState {
    bool done = false;
    bool loaded = false;
    QString error;
};

bool AddFretFont(const FretFontData::Face& face, QString& error) {
    const QByteArray font = qUncompress(face.data, qsizetype(face.size));
    // A failed decompression gives an empty array, treated like a font that Qt rejects.
    const int id = font.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(font);
    if (id < 0) {
        error = QStringLiteral("cannot load the fret font %1").arg(QString::fromLatin1(face.name));
        return false;
    }
    if (!QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(face.name))) {
        error =
            QStringLiteral("the fret font data is not the font \"%1\"").arg(QString::fromLatin1(face.name));
        // Withdraws the font again, so a face under an unexpected name does not stay available.
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    ProgramFaces::Add(QString::fromLatin1(face.name));
    return true;
}

} // namespace

bool LoadFretFonts(QString* error) {
    static FretFontsState state;
    if (!state.done) {
        // Set before the attempt, so a failure is final too; the application object must exist by
        // the first call.
        state.done = true;
        if (!QGuiApplication::instance()) {
            state.error = QStringLiteral("the fret fonts need the application object");
        } else {
            state.loaded = true;
            for (const FretFontData::Face& face : FretFontData::Faces())
                state.loaded = state.loaded && AddFretFont(face, state.error);
        }
    }
    if (error && !state.loaded) *error = state.error;
    return state.loaded;
}
