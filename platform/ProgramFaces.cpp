/*
 * Keeps the list of loaded face names and maps any requested name to a face the program brings.
 * Font loaders fill the list through Add; Resolve consults it first and falls back on marks within
 * the name. The list lives in a function's static, so it exists whenever the first loader runs.
 */
#include "platform/ProgramFaces.h"

#include <QString>

#include <initializer_list>

namespace {

QStringList& LoadedInProgramFaces() {
    static QStringList families;
    return families;
}

// Parts of a face name that tell its kind: a monospaced name is checked first,
// since "DejaVu Sans Mono" and "Lucida Console" are monospaced.
constexpr std::initializer_list<const char*> kMonospacedMarks = {"mono",       "courier", "consol",
                                                                 "typewriter", "fixed",   "terminal"};
constexpr std::initializer_list<const char*> kSansSerifMarks = {
    "sans",    "arial",     "helvet",  "verdana", "tahoma",  "gothic", "segoe",
    "calibri", "trebuchet", "grotesk", "arimo",   "univers", "futura", "frutiger"};

bool HasMarkInProgramFaces(const QString& lowered, std::initializer_list<const char*> marks) {
    for (const char* mark : marks)
        if (lowered.contains(QLatin1String(mark))) return true;
    return false;
}

} // namespace

void ProgramFaces::Add(const QString& family) {
    QStringList& families = LoadedInProgramFaces();
    // Several files can bring one family, so a repeated name is dropped here.
    if (families.contains(family, Qt::CaseSensitive)) return;
    families.append(family);
    families.sort(Qt::CaseInsensitive);
}

bool ProgramFaces::Contains(const QString& family) {
    return LoadedInProgramFaces().contains(family, Qt::CaseSensitive);
}

QStringList ProgramFaces::Families() {
    return LoadedInProgramFaces();
}

QStringList ProgramFaces::DocumentFaces() {
    return {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman")};
}

QString ProgramFaces::Resolve(const QString& face) {
    if (Contains(face)) return face;
    // The marks are lower case, so the name is lowered first. "Comic Sans MS" contains "sans" and
    // gives kSans; "Georgia" contains no mark and gives kSerif.
    const QString lowered = face.toLower();
    if (HasMarkInProgramFaces(lowered, kMonospacedMarks)) return QString::fromLatin1(kMono);
    if (HasMarkInProgramFaces(lowered, kSansSerifMarks)) return QString::fromLatin1(kSans);
    return QString::fromLatin1(kSerif);
}
