/*
 * Keeps a clef's glyph, position and kind, and turns the stored y into a drawing height for the
 * staff's line count. A kind given to the value constructor or the setter passes through
 * ClafKinds::Sound first.
 */
#include "model/notes/Claf.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "store/MemoryManager.h"
#include "store/PersistentFrame.h"

namespace {
constexpr int32_t kClafStandardLines = 5;
constexpr int32_t kHalfLine = 50;
} // namespace

Claf::Claf(FontSymbol* glyph, uint8_t kind, uint8_t secondByte, int32_t x, int32_t y)
    : _glyph(glyph), _x(x), _y(y), _kind(ClafKinds::Sound(kind)), _secondByte(secondByte) {}

Claf::~Claf() = default;

void Claf::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _x = point.h;
    _y = point.v;
}

void Claf::SetGlyph(FontSymbol* glyph) {
    MemoryManager::Touch(this);
    _glyph = glyph;
}

void Claf::SetKind(uint8_t kind) {
    MemoryManager::Touch(this);
    _kind = ClafKinds::Sound(kind);
}

void Claf::SetClefByte2(uint8_t value) {
    MemoryManager::Touch(this);
    _secondByte = value;
}

// Each line more or less than five moves the middle line by half a space. With y -100, three lines
// and line space 10 the shift is (-100 + 100) * 10 / 100 = 0: the origin lies on the bottom line.
int32_t Claf::StaffY(int32_t bottom, int32_t lineCount, int32_t lineSpace) const {
    return bottom + (_y - kHalfLine * (lineCount - kClafStandardLines)) * lineSpace / 100;
}

bool Claf::GlyphBox(GraphicPort* port, int32_t lineSpace, int32_t size, Rect& box) const {
    if (!_glyph) return false;
    _glyph->GetBounds(box, port, lineSpace, size);
    return true;
}
