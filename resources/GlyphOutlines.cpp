#include "resources/GlyphOutlines.h"

#include "platform/gdi/Windows1252.h"

#include <QFont>

namespace {
GlyphOutlines::Lookup& CurrentLookup() {
    static GlyphOutlines::Lookup lookup;
    return lookup;
}
} // namespace

void GlyphOutlines::InstallLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
}

std::vector<GlyphPiece> GlyphOutlines::Pieces(const std::string& name) {
    const Lookup& lookup = CurrentLookup();
    return lookup ? lookup(name) : std::vector<GlyphPiece>();
}

QPainterPath GlyphOutlines::Outline(const std::vector<GlyphPiece>& pieces, double x, double y) {
    QPainterPath outline;
    for (const GlyphPiece& piece : pieces) {
        QFont font(piece.face);
        font.setPixelSize(std::max(1, piece.size));
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
        font.setHintingPreference(QFont::PreferNoHinting);
        outline.addText(QPointF(x + piece.x, y + piece.y), font,
                        QString(gdi::CharFromWindows1252(piece.code)));
    }
    return outline;
}
