#include "model/marks/ZunaFont.h"

#include "model/marks/Stringa.h"
#include "port/GraphicPort.h"
#include "port/PageUnits.h"
#include "port/SharedPortFonts.h"
#include "port/WinFont.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace {
constexpr int32_t kZunaFontPointers[] = {4, 8, 12, 16};
constexpr FieldSwap kZunaFontSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                        Word32(20), Word32(26), Word32(30)};
} // namespace

// Slot 5 rebuilds the run-time font as slot 1 does.
class ZunaFontCreator final : public PersistentCreator<ZunaFont> {
public:
    using PersistentCreator<ZunaFont>::PersistentCreator;
    void Slot5(void* object) override { AfterLoad(object); }
};
PERSISTENT_CLASS_WITH_CREATOR(ZunaFont, "ZunaFont", ZunaFontCreator, kZunaFontPointers, kZunaFontSwaps);

ZunaFont::ZunaFont(const char* face, int32_t size, int8_t style, GraphicPort* port)
    : _face(new Stringa(face)), _refCount(0) {
    _font = SharedPortFont(port, GetFace());
    _size = size;
    _style = style;
}

ZunaFont::~ZunaFont() {
    MemoryManager::Touch(this);
    if (_face) {
        delete _face;
        ClearPointer(this, _face);
    }
    ReleaseLinks(_document);
}

std::string_view ZunaFont::GetFace() const {
    return _face ? _face->Text() : std::string_view();
}

// The run-time font is not document state: it is stored without an undo copy.
void ZunaFont::SelectInPort(GraphicPort* port, int32_t percentage) {
    if (!_font) _font = SharedPortFont(port, GetFace());
    int32_t size = TruncToPageUnits(_size * (percentage * 0.01));
    size = std::clamp(size, -kMaxTextSize, kMaxTextSize);
    if (_font) {
        port->SetFont(_font);
        port->SetTextSize(size);
        port->SetTextStyle(_style);
    }
}

// The face's shared port font: a loaded font needs no port to get one.
void ZunaFont::ClearRunTimeFields(void* copy) {
    std::memset(static_cast<uint8_t*>(copy) + offsetof(ZunaFont, _font), 0, sizeof(WFont*));
}

void ZunaFont::AfterLoad() {
    _font = SharedPortFont(nullptr, GetFace());
}
