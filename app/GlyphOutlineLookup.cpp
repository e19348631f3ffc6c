#include "app/GlyphOutlineLookup.h"

#include "model/marks/DefaultGlyphTable.h"
#include "model/marks/GlyphNameBuilders.h"
#include "resources/GlyphOutlines.h"

#include <QFont>
#include <QFontMetricsF>

namespace {

constexpr int kDynamicsLetterSize = 400;

GlyphPiece PieceOf(const GlyphMember& member) {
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
std::vector<GlyphPiece> DynamicsPieces(const std::string& name) {
    std::vector<GlyphPiece> pieces;
    double x = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        const auto code = static_cast<unsigned char>(name[i]);
        if (!pieces.empty()) {
            const double width = InkWidth(pieces.back().code, kDynamicsLetterSize);
            x += name[i] == 'f' ? width / 2 : width * 3 / 4;
        }
        pieces.push_back(
            {QString::fromLatin1(GlyphFaceName(GlyphFace::Main)), code, kDynamicsLetterSize, int(x), 0});
    }
    return pieces;
}

std::vector<GlyphPiece> Lookup(const std::string& name) {
    const FixedGlyph* fixed = FindFixedGlyph(name.c_str(), GlyphGroup::Early);
    if (!fixed) fixed = FindFixedGlyph(name.c_str(), GlyphGroup::Late);
    std::vector<GlyphPiece> pieces;
    if (fixed) {
        for (int i = 0; i < fixed->count; ++i)
            pieces.push_back(PieceOf(fixed->members[i]));
    } else if (!name.empty() && name[0] == '#') {
        for (const GlyphMember& member : AccidentalGlyphMembers(name.c_str()))
            pieces.push_back(PieceOf(member));
    } else if (name.size() > 1 && name[0] == 'D') {
        pieces = DynamicsPieces(name);
    }
    return pieces;
}

} // namespace

void InstallGlyphOutlineLookup() {
    GlyphOutlines::InstallLookup(&Lookup);
}
