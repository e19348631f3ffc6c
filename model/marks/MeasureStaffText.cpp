/*
 * Places a text relative to one staff of one measure and draws, measures, hit-tests and copies it
 * there. The context-based methods build a StaffSymbolPlace first and give up if it is unusable;
 * the stored offsets are turned into coordinates only at that moment, so the text follows its
 * measure and staff. The words and font live in the owned GenericText, and most methods tolerate
 * its absence. Anchors are separate objects that DeleteAnchors has to remove before the text is
 * destroyed.
 */
#include "model/marks/MeasureStaffText.h"

#include "model/marks/GenericText.h"
#include "model/marks/MarkText.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <vector>

namespace {
// The words at 28 and 32 are the plain integers x and y: they are swapped below but must not be
// listed as pointers.
constexpr int32_t kMeasureStaffTextPointers[] = {4, 8, 20, 24};
constexpr FieldSwap kMeasureStaffTextSwaps[] = {Word32(4),  Word32(8),  Word32(20),
                                                Word32(24), Word32(28), Word32(32)};
// y is stored in thousandths of the line space.
constexpr int32_t kMeasureStaffTextThousandths = 1000;
} // namespace

PERSISTENT_CLASS(MeasureStaffText, "MeasureStaffText", MeasureStaffTextCreator, kMeasureStaffTextPointers,
                 kMeasureStaffTextSwaps);

MeasureStaffText::~MeasureStaffText() {
    if (_text) {
        // The object is deleted while the field still holds its address; clearing comes second.
        delete _text;
        ClearPointer(this, _text);
    }
    ReleaseLinks(_marks);
}

ZunaFont* MeasureStaffText::GetFont() const {
    return _text ? _text->GetFont() : nullptr;
}

std::string_view MeasureStaffText::GetText() const {
    return _text ? _text->GetText() : std::string_view();
}

int32_t MeasureStaffText::GetScale() {
    return GenericText::kScale;
}

void MeasureStaffText::SetOffset(int32_t x, int32_t y) {
    // The record is touched before its fields change, as these are plain assignments that do not
    // go through SetField.
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

// The text's size is in hundredths of the line space: the line space is the percentage.
void MeasureStaffText::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth,
                              int32_t headerWidth, int32_t reference, int32_t lineSpace) {
    if (!_text) return;
    // Multiplying before dividing keeps the fraction of a line space: y 1500 at a line space of 80
    // gives 1500 * 80 / 1000 = 120 below the reference. A negative y lands above it.
    _text->DrawAt(port, MeasurePageX(measureLeft, measureWidth, headerWidth, _x),
                  reference + _y * lineSpace / kMeasureStaffTextThousandths, lineSpace);
}

void MeasureStaffText::DrawInContext(GraphicPort* port) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
}

void MeasureStaffText::Draw(GraphicPort* port, Page* page, bool) {
    StaffSymbolPlace place(port, this);
    // A text whose measure lies on another page draws nothing and leaves the port's origin alone.
    if (!place.IsUsable() || page != StaffMeasureSymbolContext::Current().page) return;
    // The place's coordinates are relative to this origin, which is reset afterwards so that later
    // drawing does not inherit the shift.
    port->SetOrigin(place.originH, place.originV);
    DrawAt(port, place.measureLeft, place.measureWidth, place.headerWidth, place.staffTop, place.lineSpace);
    port->SetOrigin(0, 0);
}

Rect MeasureStaffText::ContextRect(GraphicPort* port, const StaffSymbolPlace& place) {
    // Without a text object the rectangle is empty, so AddBoundsToRegion has nothing to file.
    if (!_text) return Rect{0, 0, 0, 0};
    return _text->Bounds(port, place.X(_x), place.Y(_y), place.lineSpace);
}

void MeasureStaffText::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return;
    const Rect rect = place.ToPage(ContextRect(port, place));
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool MeasureStaffText::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    const Rect r = place.ToPage(ContextRect(port, place));
    // All four comparisons are strict, so a point on an edge misses and an empty rectangle can't
    // be hit.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

bool MeasureStaffText::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    StaffSymbolPlace place(port, this);
    if (!place.IsUsable()) return false;
    return RectMeetsRegion(port, place.ToPage(ContextRect(port, place)), region);
}

StaffMeasureSymbol* MeasureStaffText::CloneToDocument(GraphicPort* port, Document* document,
                                                      const MeasureStaffCrd&) {
    // The copy gets a text object of its own in either case; when this text has none, the new one
    // has no font.
    GenericText* text = _text ? _text->CloneToDocument(port, document) : new GenericText(nullptr, "");
    auto* copy = new MeasureStaffText(text, _x, _y);
    // However many anchors this text has, the copy gets one, linked to the copy but not yet to a
    // staff group.
    if (!_marks.IsEmpty()) MeasureStaffTextMarkTextRel::Link(copy, new MarkText());
    return copy;
}

MeasureStaffText* MeasureStaffText::Clone(GraphicPort* port) {
    Document* destination = SymbolCopyDestination();
    if (!destination) return nullptr;
    // CloneToDocument ignores its target coordinate, so an empty one is enough.
    const MeasureStaffCrd none(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return static_cast<MeasureStaffText*>(CloneToDocument(port, destination, none));
}

void MeasureStaffText::DeleteAnchors() {
    // The anchors are collected first because unlinking changes the very list that the iteration
    // walks.
    std::vector<MarkText*> anchors;
    for (MarkText* anchor : Children<MeasureStaffTextMarkTextRel>(this))
        anchors.push_back(anchor);
    for (MarkText* anchor : anchors) {
        MeasureStaffTextMarkTextRel::Unlink(anchor);
        // An anchor may have no staff group, so this link is tested before it is undone; both
        // links must be gone before the delete.
        if (AllStaffMarkTextRel::GetAllStaff(anchor)) AllStaffMarkTextRel::Unlink(anchor);
        delete anchor;
    }
}
