/*
 * Describes the text fonts as a table of faces crossed with a table of styles and hands the
 * resulting files to one font set, built on first use. Loading and the folder are answered by that
 * set.
 */
#include "platform/TextFonts.h"

#include "platform/ProgramFaces.h"
#include "platform/ProgramFontSet.h"

#include <initializer_list>
#include <vector>

namespace {

struct TextFace {
    const char* family;
    const char* file;
};
constexpr std::initializer_list<TextFace> kTextFaces = {{ProgramFaces::kSerif, "ZunaSerif"},
                                                        {ProgramFaces::kSans, "ZunaSans"},
                                                        {ProgramFaces::kMono, "ZunaMono"}};
constexpr std::initializer_list<const char*> kTextStyles = {"Regular", "Bold", "Italic", "BoldItalic"};

// Every style of every face: ZunaSerif-Regular.ttf and so on.
std::vector<ProgramFontSet::File> TextFontFiles() {
    std::vector<ProgramFontSet::File> files;
    // Three faces times four styles give twelve files. The four files of a face share its family,
    // as with "Zuna Serif" for ZunaSerif-BoldItalic.ttf, so each one is checked against the same
    // family name.
    for (const TextFace& face : kTextFaces)
        for (const char* style : kTextStyles)
            files.push_back(
                {QLatin1String(face.family),
                 QStringLiteral("%1-%2.ttf").arg(QLatin1String(face.file), QLatin1String(style))});
    return files;
}

ProgramFontSet& TextFontSet() {
    static ProgramFontSet set(QStringLiteral("text"), TextFontFiles());
    return set;
}

} // namespace

bool LoadTextFonts(QString* error) {
    return TextFontSet().Load(error);
}

QString TextFontsDirectory() {
    return TextFontSet().Directory();
}
