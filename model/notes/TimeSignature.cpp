/*
 * Works out where a staff's time signature glyph stands, paints it and builds glyph names. Places
 * turns the placement kind and the staves of the current system into glyph origins; Draw,
 * DrawInContext and AddBoundsToRegion start from that list, so an empty one ends them without
 * output. DrawPlaces does the painting for both drawing paths and paints nothing when the
 * signature is hidden or has no glyph. DrawAt bypasses the list and takes its position from the
 * caller.
 */
#include "model/notes/TimeSignature.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "store/MemoryManager.h"

namespace {
constexpr int32_t kTimeSignaturePointers[] = {4, 8, 20};
// Offset 20 is _glyph, 24 and 28 are _x and _y. The one-byte fields at 32 to 34 have no byte
// order, so they need no entry.
constexpr FieldSwap kTimeSignatureSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kTimeSignatureFullSize = 100;
constexpr char kTimeSignatureAlignLeftEdge = 'l';
// Staff heights between a lone staff's bottom line and the glyph above it.
constexpr int32_t kLoneStaffHeights = 2;
// Indexed by style - kFirstStyle, so the order must follow the style codes: 5 gives "Norm", 10
// gives "DenHid".
constexpr const char* kStyleSuffixes[] = {"Norm", "Par", "Comp", "RipComp", "DenDur", "DenHid"};
constexpr char kOffsetMark = '\xA4';

// Distance from top to bottom line: five lines spaced 8 apart give 32, a one-line staff gives 0.
int32_t HeightInTimeSignature(const Staff* staff) {
    return (staff->GetLineCount() - 1) * staff->GetLineSpace();
}

// Between the staves, the glyph stands after the clefs and keys that open the
// measure, whose tails reach into the gap, as the measure header leaves room
// for it there; a measure without them has it at the clef's place.
int32_t BetweenStavesX(const StaffMeasureSymbolContext& context) {
    return context.clefAndKeyWidth > gPageLayout.keyMeterGap ? context.clefAndKeyWidth : context.clefX;
}
} // namespace

PERSISTENT_CLASS(TimeSignature, "TimeSignature", TimeSignatureCreator, kTimeSignaturePointers,
                 kTimeSignatureSwaps);

// The glyph is the document's: only the reference goes.
TimeSignature::~TimeSignature() {
    if (_glyph) ClearPointer(this, _glyph);
}

void TimeSignature::SetGlyph(FontSymbol* glyph) {
    // Touched before the write, as in the other setters. The glyph held until now is not released
    // here.
    MemoryManager::Touch(this);
    _glyph = glyph;
}

void TimeSignature::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _x = point.h;
    _y = point.v;
}

int32_t TimeSignature::GetScale() {
    return kTimeSignatureFullSize;
}

int32_t TimeSignature::StaffY(int32_t lineCount) {
    return 100 * (lineCount / 2);
}

// The default parts give "ts 4 su 4 su 0 su 189*", then the face, the two offsets each behind
// kOffsetMark, and "Norm".
std::string TimeSignature::GlyphName(const NameParts& parts) {
    const std::string fontTail =
        std::to_string(parts.fontStyle) + " su " + std::to_string(parts.fontSize) + "*";
    std::string name;
    // Styles 0 and 1 leave the numerator and denominator out of the name, so differing numbers do
    // not make differing names there.
    if (parts.meterStyle == 0)
        name = "tsC " + fontTail;
    else if (parts.meterStyle == 1)
        name = "tsCs " + fontTail;
    else
        name = "ts " + std::to_string(parts.numerator) + " su " + std::to_string(parts.denominator) + " su " +
               fontTail;
    name += parts.face;
    if (parts.secondNumerator != 0 && parts.secondDenominator != 0)
        name +=
            "+ " + std::to_string(parts.secondNumerator) + " su " + std::to_string(parts.secondDenominator);
    name += kOffsetMark + std::to_string(parts.numeratorOffset) + kOffsetMark +
            std::to_string(parts.denominatorOffset);
    // The range test guards the table index; a style outside 5 to 10 adds no suffix.
    if (parts.style >= kFirstStyle && parts.style <= kLastStyle)
        name += kStyleSuffixes[parts.style - kFirstStyle];
    return name;
}

std::vector<TimeSignature::Place> TimeSignature::Places(GraphicPort* port) {
    std::vector<Place> places;
    const StaffSymbolPlace place(port, this);
    // The current context is read only once the place has proved usable.
    if (!place.IsUsable()) return places;
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    const int32_t left = place.measureLeft;
    // Kept in iteration order: the cases below take neighbours as adjacent staves, the front as
    // the first and the back as the last.
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(context.system))
        staves.push_back(staff);
    // A system without staves (only a damaged document has one) draws no glyph.
    if (staves.empty()) return places;
    switch (_placement) {
    case kOnStaff:
        // With _y 200 and a line space of 8 the glyph stands 16 above the bottom line, the middle
        // of a five-line staff.
        places.push_back({left + context.clefAndKeyWidth,
                          context.staff->GetBottom() - _y * place.lineSpace / 100, place.lineSpace});
        break;
    case kBetweenStaves:
        if (staves.size() == 1) {
            const Staff* lone = staves.front();
            places.push_back({left + context.keyX,
                              lone->GetBottom() - kLoneStaffHeights * HeightInTimeSignature(lone),
                              lone->GetLineSpace()});
        }
        // One glyph per gap, so n staves give n - 1 and a lone staff none here. A gap from 100 to
        // 160 puts it at 130, with the lower staff's line space.
        for (size_t i = 1; i < staves.size(); ++i) {
            const int32_t top = staves[i]->GetTop();
            places.push_back({left + BetweenStavesX(context), top - (top - staves[i - 1]->GetBottom()) / 2,
                              staves[i]->GetLineSpace()});
        }
        break;
    case kAboveAndBelow: {
        const Staff* first = staves.front();
        const Staff* last = staves.back();
        // One and a half staff heights from the bottom line, less the stored
        // height: on a five-line staff the glyph's middle stands four line
        // spaces clear of the staff, above the first and below the last.
        places.push_back(
            {left + context.clefX,
             first->GetBottom() - HeightInTimeSignature(first) * 3 / 2 - _y * first->GetLineSpace() / 100,
             first->GetLineSpace()});
        places.push_back(
            {left + context.clefX,
             last->GetBottom() + HeightInTimeSignature(last) * 3 / 2 - _y * last->GetLineSpace() / 100,
             last->GetLineSpace()});
        break;
    }
    default:
        break;
    }
    return places;
}

void TimeSignature::DrawPlaces(GraphicPort* port, const std::vector<Place>& places) {
    if (IsHidden() || !_glyph) return;
    for (const Place& at : places)
        _glyph->Draw(port, at.x, at.y, at.lineSpace, kTimeSignatureFullSize, kTimeSignatureAlignLeftEdge);
}

void TimeSignature::Draw(GraphicPort* port, Page*, bool) {
    const std::vector<Place> places = Places(port);
    if (places.empty()) return;
    // Built again because Places returns only the glyph origins, not the port origin they are
    // drawn against.
    const StaffSymbolPlace place(port, this);
    port->SetOrigin(place.originH, place.originV);
    DrawPlaces(port, places);
    port->SetOrigin(0, 0);
}

void TimeSignature::DrawInContext(GraphicPort* port) {
    // The port's origin is left as the caller set it.
    DrawPlaces(port, Places(port));
}

void TimeSignature::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    if (!_glyph) return;
    const std::vector<Place> places = Places(port);
    if (places.empty()) return;
    const StaffSymbolPlace place(port, this);
    for (const Place& at : places) {
        Rect box;
        _glyph->GetBounds(box, port, at.lineSpace, kTimeSignatureFullSize);
        // GetBounds gives the box relative to the glyph's origin, so it is shifted to the place
        // before the conversion to page coordinates.
        rects.push_back(
            place.ToPage(Rect{at.x + box.left, at.y + box.top, at.x + box.right, at.y + box.bottom}));
    }
}

bool TimeSignature::HitTest(GraphicPort*, Page*, int32_t, int32_t) {
    return false;
}

bool TimeSignature::IntersectsRegion(GraphicPort*, Page*, WRegion*) {
    return false;
}

void TimeSignature::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t, int32_t, int32_t reference,
                           int32_t lineSpace) {
    if (IsHidden() || !_glyph) return;
    // The placement kind plays no part here. With reference 100, _y 200 and line space 8 the glyph
    // is drawn at 84.
    _glyph->Draw(port, measureLeft, reference - _y * lineSpace / 100, lineSpace, kTimeSignatureFullSize,
                 kTimeSignatureAlignLeftEdge);
}

StaffMeasureSymbol* TimeSignature::CloneToDocument(GraphicPort* port, Document* document,
                                                   const MeasureStaffCrd&) {
    // The temporary string keeps the name alive until the acquiring call has returned. Without a
    // glyph the copy has none either.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    return new TimeSignature(glyph, _x, _y, _hidden, _placement, _style);
}
