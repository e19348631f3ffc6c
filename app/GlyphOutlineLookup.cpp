#include "app/GlyphOutlineLookup.h"

#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameBuilders.h"
#include "resources/GlyphOutlines.h"

#include <QFont>
#include <QFontMetricsF>

namespace {

constexpr int kDynamicsLetterSize = 400;

PlacedGlyph PlacedGlyphOf(const GlyphMember& member) {
    return {QString::fromLatin1(GlyphFaceName(member.face)), member.glyph, member.size, member.x, member.y};
}

// The ink width of a character of the main music font at a size, in
// hundredths of a line space.
double InkWidth(unsigned char code, int size) {
    QFont font(QString::fromLatin1(GlyphFaceName(GlyphFace::Main)));
    font.setPixelSize(size);
    return QFontMetricsF(font).tightBoundingRect(QString(QChar(code))).width();
}

// "D" and the letters of a dynamic: each letter stands three quarters of the
// width of the one before further on, half of it before an "f".
std::vector<PlacedGlyph> DynamicsGlyphs(const std::string& name) {
    std::vector<PlacedGlyph> glyphs;
    double x = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        const auto code = static_cast<unsigned char>(name[i]);
        if (!glyphs.empty()) {
            const double width = InkWidth(glyphs.back().code, kDynamicsLetterSize);
            x += name[i] == 'f' ? width / 2 : width * 3 / 4;
        }
        glyphs.push_back(
            {QString::fromLatin1(GlyphFaceName(GlyphFace::Main)), code, kDynamicsLetterSize, int(x), 0});
    }
    return glyphs;
}

std::vector<PlacedGlyph> LookupInGlyphOutlineLookup(const std::string& name) {
    const FixedGlyph* fixed = FindFixedGlyph(name.c_str(), GlyphGroup::Early);
    if (!fixed) fixed = FindFixedGlyph(name.c_str(), GlyphGroup::Late);
    std::vector<PlacedGlyph> glyphs;
    if (fixed) {
        for (int i = 0; i < fixed->count; ++i)
            glyphs.push_back(PlacedGlyphOf(fixed->members[i]));
    } else if (!name.empty() && name[0] == '#') {
        for (const GlyphMember& member : AccidentalGlyphMembers(name.c_str()))
            glyphs.push_back(PlacedGlyphOf(member));
    } else if (name.size() > 1 && name[0] == 'D') {
        glyphs = DynamicsGlyphs(name);
    }
    return glyphs;
}

} // namespace

void InstallGlyphOutlineLookup() {
    GlyphOutlines::InstallLookup(&LookupInGlyphOutlineLookup);
}
