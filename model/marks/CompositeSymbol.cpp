/*
 * Keeps the members of a composite in the CompositeSymbolFontSymbolRel relation and passes drawing
 * and measuring on to them in list order. Append links a member, and from then on the destructor
 * deletes it. Counting, drawing and bounds walk the same relation, so they meet the members in one
 * order.
 */
#include "model/marks/CompositeSymbol.h"

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"

namespace {
// Offset 22 is _members, the field this class adds; it has to appear in both tables.
constexpr int32_t kCompositeSymbolPointers[] = {4, 8, 22, 16};
constexpr FieldSwap kCompositeSymbolSwaps[] = {Word32(4), Word32(8), Word32(16), Word16(20), Word32(22)};
using Members = CompositeSymbolFontSymbolRel;
} // namespace

PERSISTENT_CLASS(CompositeSymbol, "CompositeSymbol", CompositeSymbolCreator, kCompositeSymbolPointers,
                 kCompositeSymbolSwaps);

CompositeSymbol::CompositeSymbol(const char* name) : FontSymbol(name), _members{} {}

CompositeSymbol::~CompositeSymbol() {
    // The members go with their composite, first member first.
    while (FontSymbol* member = Members::First(this)) {
        // Unlinking first moves the head of the list on, so First() yields the next member and the
        // loop ends. It also keeps the list from pointing at a deleted member.
        Members::Unlink(this, member);
        delete member;
    }
    ReleaseLinks(_members);
}

void CompositeSymbol::Append(FontSymbol* member) {
    Members::Link(this, member);
}

FontSymbol* CompositeSymbol::FirstMember() {
    return Members::First(this);
}

FontSymbol* CompositeSymbol::NextMember(FontSymbol* member) {
    return Members::Next(this, member);
}

int CompositeSymbol::MemberCount() {
    int count = 0;
    for ([[maybe_unused]] FontSymbol* member : Children<Members>(this))
        ++count;
    return count;
}

void CompositeSymbol::Draw(GraphicPort* port, int x, int y, int unit, int percentage, char alignment) {
    for (FontSymbol* member : Children<Members>(this))
        member->Draw(port, x, y, unit, percentage, alignment);
}

void CompositeSymbol::GetBounds(Rect& out, GraphicPort* port, int unit, int percentage) {
    Rect united{0, 0, 0, 0};
    for (FontSymbol* member : Children<Members>(this)) {
        Rect bounds;
        member->GetBounds(bounds, port, unit, percentage);
        united = united.RectUnion(bounds);
    }
    out = united;
}

void CompositeSymbol::GetPoint(Point& out, GraphicPort*, int, int, int, int) {
    out = Point{0, 0};
}
