/*
 * Registers Grace with its creator and record tables, and copies grace notes. Both clone methods
 * build a new Grace from the head, side, step, accidental code and size, and differ only in the
 * document where the head glyph is acquired.
 */
#include "model/notes/Grace.h"

#include "model/marks/FontSymbol.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"

#include <string>

namespace {
// Each pointer offset is listed in the swap table too, so a change to the record's layout has to
// reach both tables.
constexpr int32_t kGracePointers[] = {4, 8, 12, 16, 20, 24, 32};
constexpr FieldSwap kGraceSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                     Word32(24), Word32(32), Word32(38), Word16(42), Word32(44)};

// A copy keeps the head's size, as a note's does; a normal head needs no change.
Note* WithSizeOfInGrace(Note* copy, const Note& source) {
    if (source.GetSize() != Note::kNormalSize) copy->SetSize(source.GetSize());
    return copy;
}
} // namespace

PERSISTENT_CLASS(Grace, "Grace", GraceCreator, kGracePointers, kGraceSwaps);

Grace::~Grace() = default;

Note* Grace::Clone(GraphicPort* port) {
    FontSymbol* head = GetHead() ? AcquireInCopyDestination(port, GetHead()) : nullptr;
    return WithSizeOfInGrace(new Grace(head, GetSide(), GetStep(), 0, GetAccidentalCode()), *this);
}

Note* Grace::CloneToDocument(GraphicPort* port, Document* document) {
    FontSymbol* head =
        GetHead() ? AcquireFontSymbol(port, document, std::string(GetHead()->GetName()).c_str()) : nullptr;
    return WithSizeOfInGrace(new Grace(head, GetSide(), GetStep(), 0, GetAccidentalCode()), *this);
}
