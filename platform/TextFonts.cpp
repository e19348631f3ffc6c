#include "platform/TextFonts.h"

#include "platform/MusicFonts.h"
#include "platform/ProgramFaces.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <initializer_list>

namespace {

struct TextFontsState {
    bool done = false;
    bool loaded = false;
    QString error;
    QString directory;
};

TextFontsState& StateInTextFonts() {
    static TextFontsState state;
    return state;
}

struct TextFace {
    const char* family;
    const char* file;
};
constexpr std::initializer_list<TextFace> kTextFaces = {{ProgramFaces::kSerif, "ZunaSerif"},
                                                        {ProgramFaces::kSans, "ZunaSans"},
                                                        {ProgramFaces::kMono, "ZunaMono"}};
constexpr std::initializer_list<const char*> kTextStyles = {"Regular", "Bold", "Italic", "BoldItalic"};

QString TextFontFile(const QString& directory, const TextFace& face, const char* style) {
    return QDir(directory).filePath(
        QStringLiteral("%1-%2.ttf").arg(QLatin1String(face.file), QLatin1String(style)));
}

bool HoldsEveryTextFont(const QString& directory) {
    if (directory.isEmpty()) return false;
    for (const TextFace& face : kTextFaces)
        for (const char* style : kTextStyles)
            if (!QFileInfo::exists(TextFontFile(directory, face, style))) return false;
    return true;
}

// Adds one font file and checks that it brings the family it is named after.
bool AddTextFont(const QString& path, const char* family, QString& error) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        error = QStringLiteral("cannot load the text font %1").arg(path);
        return false;
    }
    if (!QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(family))) {
        error = QStringLiteral("%1 is not the font \"%2\"").arg(path, QLatin1String(family));
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    return true;
}

bool AddTextFontsFrom(const QString& directory, QString& error) {
    for (const TextFace& face : kTextFaces)
        for (const char* style : kTextStyles)
            if (!AddTextFont(TextFontFile(directory, face, style), face.family, error)) return false;
    for (const TextFace& face : kTextFaces)
        ProgramFaces::Add(QLatin1String(face.family));
    return true;
}

void LoadInTextFonts(TextFontsState& state) {
    if (!QGuiApplication::instance()) {
        state.error = QStringLiteral("the text fonts need the application object");
        return;
    }
    const QStringList candidates = ProgramFontFolders();
    for (const QString& directory : candidates) {
        if (!HoldsEveryTextFont(directory)) continue;
        if (!AddTextFontsFrom(directory, state.error)) return;
        state.loaded = true;
        state.directory = QDir(directory).absolutePath();
        return;
    }
    state.error = QStringLiteral("the text fonts Zuna{Serif,Sans,Mono}-{Regular,Bold,Italic,BoldItalic}.ttf "
                                 "are in none of: %1")
                      .arg(candidates.join(QStringLiteral(", ")));
}

} // namespace

bool LoadTextFonts(QString* error) {
    TextFontsState& state = StateInTextFonts();
    if (!state.done) {
        LoadInTextFonts(state);
        // Without an application object nothing was tried; a later call may succeed.
        state.done = QGuiApplication::instance() != nullptr;
    }
    if (!state.loaded && error) *error = state.error;
    return state.loaded;
}

QString TextFontsDirectory() {
    return StateInTextFonts().directory;
}
