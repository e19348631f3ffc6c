/*
 * Stores a staff's key signature and shows it as one composite glyph whose name spells out the
 * change from the previous key. ChangeKey builds that name, decides from it whether a glyph is
 * needed at all, and then inserts, rewrites or replaces the signature in the measure staff.
 * Drawing and bounds both start from Origin, which takes the position from the current staff
 * context; the stored x and y play no part in it. Glyphs belong to the document, so they are
 * acquired and released through it.
 */
#include "model/notes/ClafSignature.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t kClafSignaturePointers[] = {4, 8, 20};
// Offset 20 is the glyph pointer, 24 and 28 are x and y. Key and mode are single bytes and need no
// swap.
constexpr FieldSwap kClafSignatureSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kClafSignatureFullSize = 100;
constexpr char kClafSignatureAlignLeftEdge = 'l';
// The ordering key of a key signature inserted with accidentals.
constexpr int32_t kInsertedX = 100;

int Clamped(int key) {
    return std::clamp(key, -static_cast<int>(ClafSignature::kMostAccidentals),
                      static_cast<int>(ClafSignature::kMostAccidentals));
}
} // namespace

PERSISTENT_CLASS(ClafSignature, "ClafSignature", ClafSignature_creator, kClafSignaturePointers,
                 kClafSignatureSwaps);

// The glyph is the document's: only the reference goes.
ClafSignature::~ClafSignature() {
    // ReleaseFontSymbol is not called here. ChangeKey calls it before its delete and nulls the
    // pointer, so this branch is then skipped.
    if (_glyph) ClearPointer(this, _glyph);
}

void ClafSignature::SetGlyph(FontSymbol* glyph) {
    MemoryManager::Touch(this);
    _glyph = glyph;
}

void ClafSignature::SetKey(int8_t key) {
    MemoryManager::Touch(this);
    _key = key;
}

void ClafSignature::SetMode(uint8_t mode) {
    MemoryManager::Touch(this);
    _mode = mode;
}

int32_t ClafSignature::GetScale() {
    return kClafSignatureFullSize;
}

// For clef kind 1, going from 3 sharps to 1 keeps 1 and cancels 2, which gives "cs1$-bbD". From 2
// flats to 3 sharps nothing is kept: "cs1%bbDDD". From 1 sharp to 3 nothing is cancelled, so no
// '-' is written either: "cs1%DDD".
std::string ClafSignature::GlyphName(int clefKind, int previousKey, int key) {
    previousKey = Clamped(previousKey);
    key = Clamped(key);
    // Accidentals of the previous key that the new one keeps: those of the
    // same sign, up to the new count.
    const bool sameSign = (previousKey > 0 && key > 0) || (previousKey < 0 && key < 0);
    const int kept = sameSign ? std::min(std::abs(previousKey), std::abs(key)) : 0;
    const int cancelled = std::abs(previousKey) - kept;
    std::string name = "cs" + std::to_string(ClafKinds::Sound(clefKind));
    name += cancelled > 0 && previousKey > 0 ? '$' : '%';
    if (cancelled > 0) name += std::string(kept, '-') + std::string(cancelled, 'b');
    name += std::string(std::abs(key), key > 0 ? 'D' : 'B');
    return name;
}

// A change from 2 sharps to no accidentals still shows two naturals ("cs1$bb") and counts as
// visible; only a name such as "cs1%", from no accidentals to none, shows nothing. The search
// starts after the "cs" prefix.
bool ClafSignature::NameShowsSomething(const std::string& name) {
    return name.find_first_of("DBb", 2) != std::string::npos;
}

ClafSignature* ClafSignature::ChangeKey(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                        int clefKind, int previousKey, int key, uint8_t mode) {
    ClafSignature* existing = nullptr;
    // The loop does not stop at the first match: if the staff held several key signatures, the
    // last one would be used.
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) existing = signature;
    // Clamping comes before the narrowing, so a key of 300 is stored as 7 and not as a wrapped
    // byte.
    const int8_t stored = static_cast<int8_t>(Clamped(key));
    const std::string name = GlyphName(clefKind, previousKey, key);
    if (!NameShowsSomething(name)) {
        if (existing) {
            // The glyph has to be released while the signature still points to it; nulling,
            // unlinking and deleting follow in that order, so no link to the deleted object stays
            // in the measure staff.
            if (existing->_glyph) ReleaseFontSymbol(document, existing->_glyph);
            existing->SetGlyph(nullptr);
            MeasureStaffMeasStaffSymRel::Unlink(existing);
            delete existing;
        }
        return MeasureStaffMeasStaffSymRel::NewClafSignature(measureStaff, nullptr, 0, 0, stored, mode);
    }
    FontSymbol* glyph = AcquireFontSymbol(port, document, name.c_str());
    if (!existing)
        return MeasureStaffMeasStaffSymRel::NewClafSignature(measureStaff, glyph, kInsertedX, 0, stored,
                                                             mode);
    // The old glyph is remembered here and released only after the signature holds the new one.
    // The existing x and y are left as they are.
    FontSymbol* old = existing->_glyph;
    existing->SetGlyph(glyph);
    existing->SetKey(stored);
    existing->SetMode(mode);
    if (old) ReleaseFontSymbol(document, old);
    return existing;
}

bool ClafSignature::Origin(GraphicPort* port, int32_t& x, int32_t& y, int32_t& lineSpace) {
    // The place must be usable before the context is read. On false the three outputs are left
    // unset, so callers must not use them.
    const StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    x = place.measureLeft + context.keyX;
    y = context.staff->GetBottom();
    lineSpace = place.lineSpace;
    return true;
}

void ClafSignature::Draw(GraphicPort* port, Page*, bool) {
    int32_t x, y, s;
    if (!_glyph || !Origin(port, x, y, s)) return;
    // Origin gives context coordinates; the port origin from the place maps them to the page and
    // is set back to 0, 0 afterwards so that later drawing is not shifted.
    const StaffSymbolPlace place(port, this);
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, x, 0, 0, y, s);
    port->SetOrigin(0, 0);
}

void ClafSignature::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    int32_t x, y, s;
    if (!_glyph || !Origin(port, x, y, s)) return;
    Rect box;
    _glyph->GetBounds(box, port, s, kClafSignatureFullSize);
    // A glyph without width adds no rectangle. The box is relative to the glyph's origin, hence
    // the shift by x and y before the conversion to page units.
    if (box.right - box.left <= 0) return;
    const StaffSymbolPlace place(port, this);
    rects.push_back(place.ToPage(Rect{x + box.left, y + box.top, x + box.right, y + box.bottom}));
}

bool ClafSignature::HitTest(GraphicPort*, Page*, int32_t, int32_t) {
    return false;
}

bool ClafSignature::IntersectsRegion(GraphicPort*, Page*, WRegion*) {
    return false;
}

// The second argument is used directly as the drawing x: callers pass the finished position from
// Origin, not the bare measure edge. Width and header width are ignored.
void ClafSignature::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t, int32_t, int32_t reference,
                           int32_t lineSpace) {
    if (!_glyph) return;
    _glyph->Draw(port, measureLeft, reference, lineSpace, kClafSignatureFullSize,
                 kClafSignatureAlignLeftEdge);
}

// Leaves the port origin alone, so the caller must have set it. A missing glyph is handled in
// DrawAt.
void ClafSignature::DrawInContext(GraphicPort* port) {
    int32_t x, y, s;
    if (Origin(port, x, y, s)) DrawAt(port, x, 0, 0, y, s);
}

StaffMeasureSymbol* ClafSignature::CloneToDocument(GraphicPort* port, Document* document,
                                                   const MeasureStaffCrd&) {
    // The name is copied into a string to get a terminated text, and that temporary lives until
    // the acquiring call returns. The copy is not linked to any measure staff here.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new ClafSignature(glyph, _x, _y, _key, _mode);
}
