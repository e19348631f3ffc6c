#include "model/notes/Flag.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/NoteValue.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

namespace {
constexpr int32_t kFlagPointers[] = {4, 8, 16};
constexpr FieldSwap kFlagSwaps[] = {Word32(4), Word32(8), Word32(16), Word32(20)};
constexpr int32_t kFlagSize = 100;
constexpr char kFlagAlignLeftEdge = 'l';
constexpr std::string_view kUp = "up";
constexpr std::string_view kDown = "down";
constexpr const char* kFlagGracePrefix = "Grace";
} // namespace

PERSISTENT_CLASS(Flag, "Flag", FlagCreator, kFlagPointers, kFlagSwaps);

// The glyph is the document's: only the reference goes.
Flag::~Flag() {
    ClearPointer(this, _glyph);
}

Flag* Flag::Clone(GraphicPort* port) {
    return new Flag(_glyph ? AcquireInCopyDestination(port, _glyph) : nullptr);
}

Flag* Flag::CloneToDocument(GraphicPort* port, Document* document) {
    return new Flag(_glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str())
                           : nullptr);
}

// The extra hooks of a 32nd or shorter flag stand above the stem end in the
// glyph (below it for a down stem), so the flag would reach past its stem. The
// glyph is moved along the stem until its ink starts at the stem end.
int32_t Flag::EndShift(const Rect& glyphBounds) const {
    const std::string_view name = _glyph->GetName();
    const bool up = name.size() >= kUp.size() && name.substr(name.size() - kUp.size()) == kUp;
    if (up) return glyphBounds.top < 0 ? -glyphBounds.top : 0;
    return glyphBounds.bottom > 0 ? -glyphBounds.bottom : 0;
}

void Flag::Draw(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                int32_t measureWidth, int32_t headerWidth) {
    if (!_glyph) return;
    Rect r;
    _glyph->GetBounds(r, port, lineSpace, kFlagSize);
    _glyph->Draw(port, DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, x), y + EndShift(r),
                 lineSpace, kFlagSize, kFlagAlignLeftEdge);
}

Rect Flag::GetFlagBounds(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                         int32_t measureWidth, int32_t headerWidth) {
    if (!_glyph) return Rect{0, 0, 0, 0};
    Rect r;
    _glyph->GetBounds(r, port, lineSpace, kFlagSize);
    const int32_t pageX = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, x);
    const int32_t shift = EndShift(r);
    return Rect{pageX + r.left, y + shift + r.top, pageX + r.right, y + shift + r.bottom};
}

std::string Flag::GlyphName(uint8_t valueCode, bool up, bool grace) {
    const char* value = NoteValue::FlagWord(valueCode);
    if (!value) return std::string();
    std::string name = grace ? kFlagGracePrefix : "";
    name += value;
    name += up ? kUp : kDown;
    return name;
}

// The last occurrence of the opposite word is the direction word: the value
// part and the prefix never contain it. The new name is built whole, so a
// longer word never writes past the old name.
std::string Flag::NameForDirection(std::string_view name, bool up) {
    const std::string_view wrong = up ? kDown : kUp;
    const size_t at = name.rfind(wrong);
    if (at == std::string_view::npos) return std::string(name);
    std::string renamed(name.substr(0, at));
    renamed += up ? kUp : kDown;
    renamed += name.substr(at + wrong.size());
    return renamed;
}

void Flag::MatchDirection(GraphicPort* port, Document* document, bool up) {
    if (!_glyph) return;
    const std::string name(_glyph->GetName());
    const std::string renamed = NameForDirection(name, up);
    if (renamed == name) return;
    FontSymbol* old = _glyph;
    SetGlyph(AcquireFontSymbol(port, document, renamed.c_str()));
    ReleaseFontSymbol(document, old);
}
