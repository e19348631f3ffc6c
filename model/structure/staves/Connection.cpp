#include "model/structure/staves/Connection.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"
#include "port/PageUnits.h"

#include <algorithm>

namespace {
constexpr const char* kConnectionFile = "Connection";
constexpr int32_t kConnectionPointers[] = {4, 8, 20};
constexpr FieldSwap kConnectionSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(26),
                                          Word32(30), Word32(34), Word32(38)};
} // namespace

PERSISTENT_CLASS(Connection, "Connection", ConnectionCreator, kConnectionPointers, kConnectionSwaps);

using namespace DrawContextGeometry;

Connection::Connection(uint8_t kind, int32_t offset, FontSymbol* symbol)
    : _symbol(symbol), _kind(kind), _xPos(offset) {
    Check(kind <= kNoSign, "kind <= 3", kConnectionFile, 27);
}

// The symbol is shared with the document: only the reference goes.
Connection::~Connection() {
    MemoryManager::Touch(this);
    ClearPointer(this, _symbol);
    ReleaseLinks(_system);
    ReleaseLinks(_connStaves);
}

void Connection::SetXPos(int32_t x) {
    SetField(this, _xPos, x);
}

ConnStaff* Connection::GetFirstConnStaff() const {
    Bot3<3>* first = _connStaves.First();
    return first ? ConnConnStaffRel::Member::ObjectOf(first) : nullptr;
}

ConnStaff* Connection::GetLastConnStaff() const {
    Bot3<3>* last = _connStaves.Last();
    return last ? ConnConnStaffRel::Member::ObjectOf(last) : nullptr;
}

void Connection::SetDrawContext(GraphicPort*, Page* page) {
    ConnectionDrawContext::Current().Update(ConnSystemRel::FindSystem(this, page), page);
}

bool Connection::Drawable() const {
    if (_kind > kNoSign) return false;
    return _symbol != nullptr || (_kind != kBrace && _kind != kBracket);
}

int32_t Connection::SignSize() const {
    return TruncToPageUnits((static_cast<double>(_bottom) - _top) * 0.25);
}

// Left of the current system's first measure by the offset; an offset of -1
// (not laid out yet) or 0 puts the sign at the staves.
int32_t Connection::SignX() const {
    System* system = ConnectionDrawContext::Current().system;
    SystemMeasureRel::Cursor measures(SystemMeasureRel::Owner::PartOf(system));
    Measure* first = SystemMeasureRel::Member::ObjectOf(measures.Next());
    Check(first != nullptr, "mis", kConnectionFile, 73);
    const int32_t xPos = _xPos; // a copy: std::max takes references
    return MeasureLeft(first) - std::max(xPos, 0);
}

int32_t Connection::SymbolWidth(GraphicPort* port, int32_t size) const {
    Rect bounds;
    _symbol->GetBounds(bounds, port, size, 100);
    return bounds.right - bounds.left;
}

// The bracket's end glyph (the first member of its symbol) is lowered with the
// sign's height against the bracket thickness; without a thickness there is
// nothing to scale by and the glyph keeps its offset.
void Connection::PrepareBracket() {
    int32_t t = gBracketThickness;
    if (t <= 0) return;
    auto* composite = dynamic_cast<CompositeSymbol*>(_symbol);
    auto* glyph = composite ? dynamic_cast<SimpleFont*>(composite->FirstMember()) : nullptr;
    if (!glyph) return;
    int32_t offset = -TruncToPageUnits(100.0 / t * (SignSize() * 0.5714285714285714));
    if (glyph->GetYOffset() != offset) glyph->SetYOffset(offset);
}

int32_t Connection::GetWidth(GraphicPort* port) {
    if (!Drawable()) return 0;
    switch (_kind) {
    case kLine:
        return gBraceSpacing;
    case kBrace:
        return SymbolWidth(port, SignSize()) + gBraceSpacing;
    case kBracket:
        PrepareBracket();
        // Measured at the thickness, while it is drawn at seven times it.
        return SymbolWidth(port, gBracketThickness) + gBracketSpacing;
    default:
        return 0;
    }
}

void Connection::Draw(GraphicPort* port, Page* page, bool) {
    SetDrawContext(port, page);
    const ConnectionDrawContext& context = ConnectionDrawContext::Current();
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    if (Drawable()) {
        int32_t x = SignX();
        int32_t s = SignSize();
        switch (_kind) {
        case kLine:
            port->DrawLine(x - gBraceSpacing, _top, x - gBraceSpacing, _bottom);
            break;
        case kBrace:
            _symbol->Draw(port, x - gBraceSpacing - SymbolWidth(port, s), _bottom, s, 100, 'l');
            break;
        case kBracket:
            PrepareBracket();
            port->SetPenSize(2 * gBracketThickness, 1);
            port->DrawLine(x - gBracketSpacing, _top, x - gBracketSpacing, _bottom);
            _symbol->Draw(port, x - gBracketSpacing, _bottom, 7 * gBracketThickness, 100, 'l');
            break;
        }
    }
    port->SetPenSize(1, 1);
    port->SetOrigin(0, 0);
}

bool Connection::SignRect(GraphicPort* port, Rect& rect) {
    if (!Drawable() || _kind == kNoSign) return false;
    int32_t x = SignX() - SystemLeft(ConnectionDrawContext::Current().system);
    switch (_kind) {
    case kLine:
        rect = Rect{x - gBraceSpacing, _top, x - gBraceSpacing + SignSize(), _bottom};
        return true;
    case kBrace:
        rect = Rect{x - gBraceSpacing - SymbolWidth(port, SignSize()), _top, x - gBraceSpacing, _bottom};
        return true;
    default: // the bracket
        PrepareBracket();
        rect = Rect{x - gBracketSpacing, _top, x - gBracketSpacing + SymbolWidth(port, 7 * gBracketThickness),
                    _bottom};
        if (_top == _bottom) {
            rect.top -= 50;
            rect.bottom += 50;
        }
        AddBracketInk(port, x - gBracketSpacing, rect);
        return true;
    }
}

// The bracket's ink reaches past its rectangle between the staves: the bar
// is drawn with a pen twice the thickness wide, centred on the line, and the
// end hooks rise above the top staff and fall below the bottom one. The
// filed rectangle takes them in, so that a repaint redraws the whole sign.
void Connection::AddBracketInk(GraphicPort* port, int32_t lineX, Rect& rect) {
    const int32_t thickness = gBracketThickness; // a copy: std::min takes references
    rect.left = std::min(rect.left, lineX - std::max(thickness, 0));
    Rect hooks;
    _symbol->GetBounds(hooks, port, 7 * thickness, 100);
    if (hooks.EmptyRect()) return;
    const int32_t bottom = _bottom;
    rect.top = std::min(rect.top, bottom + hooks.top);
    rect.bottom = std::max(rect.bottom, bottom + hooks.bottom);
    rect.right = std::max(rect.right, lineX + hooks.right);
}

void Connection::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet*) {
    SetDrawContext(port, page);
    const ConnectionDrawContext& context = ConnectionDrawContext::Current();
    Rect r;
    if (!SignRect(port, r)) return;
    int32_t dh = PageLeftMargin(context.page);
    int32_t dv = SystemTop(context.system);
    rects.push_back(Rect{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv});
}
