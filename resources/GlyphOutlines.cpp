/*
 * Asks an installed lookup which glyphs a name stands for and joins their character outlines into
 * one path. The lookup must be installed first; until then every name yields an empty list.
 */
#include "resources/GlyphOutlines.h"
#include "platform/HookSlots.h"

#include "platform/gdi/Windows1252.h"

#include <QFont>

namespace {
GlyphOutlines::Lookup& CurrentLookup() {
    // A function-local static exists as soon as it is first used, even during the start-up
    // registration below.
    static GlyphOutlines::Lookup lookup;
    return lookup;
}
[[maybe_unused]] const bool kSlotInGlyphOutlines =
    HookSlots::Register("GlyphOutlines lookup", [] { return bool(CurrentLookup()); });
} // namespace

void GlyphOutlines::InstallLookup(Lookup lookup) {
    CurrentLookup() = std::move(lookup);
}

std::vector<PlacedGlyph> GlyphOutlines::Characters(const std::string& name) {
    const Lookup& lookup = CurrentLookup();
    return lookup ? lookup(name) : std::vector<PlacedGlyph>();
}

QPainterPath GlyphOutlines::Outline(const std::vector<PlacedGlyph>& glyphs, double x, double y) {
    QPainterPath outline;
    for (const PlacedGlyph& glyph : glyphs) {
        QFont font(glyph.face);
        // One pixel stands for one hundredth of a line space, so size 400 gives an em of four
        // spaces. Qt refuses pixel sizes below 1.
        font.setPixelSize(std::max(1, glyph.size));
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
        font.setHintingPreference(QFont::PreferNoHinting);
        outline.addText(QPointF(x + glyph.x, y + glyph.y), font,
                        QString(gdi::CharFromWindows1252(glyph.code)));
    }
    return outline;
}
