/*
 * Lays out and draws a tuplet's bracket or arc and its number, and keeps the stored values they
 * come from. Drawing starts by filling one shared context from the first mark; the end points are
 * then computed from the first and last marked symbols, and LayOut turns them, with the stored
 * offsets and hooks, into a Figure. DrawShape and ComputeBounds both work from that Figure, so
 * what is painted and what is reported as bounds follow the same numbers. DrawOnPage and the page
 * bounds read the context afterwards, so it must have been set for the same tuplet first.
 */
#include "model/marks/Irregular.h"
#include "platform/HookSlots.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/ScopedClip.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Byte offsets into the stored record, so both tables must change together with the field order in
// the header. Offset 4 is the relation header _marks; the two single bytes at 40 and 41 have no
// byte order and are absent from the swaps.
constexpr int32_t kIrregularPointers[] = {4};
constexpr FieldSwap kIrregularSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                         Word32(24), Word32(28), Word32(32), Word16(36), Word16(38)};
constexpr int32_t kIrregularHeaderScale = 100;
constexpr int32_t kIrregularThousandths = 1000;
constexpr int32_t kIrregularPercent = 100;
// Half a line space is used as a step below; under 2 the integer half would be 0 and notes of
// different steps would land at one height.
constexpr int32_t kIrregularLeastLineSpace = 2;
// Page units: the ends stand this far above the stem end or head; the
// number's gap in the bracket; how far the second part of a gapped bracket
// may reach beyond the right end; the arc's clip above and below.
constexpr int32_t kAboveSymbol = 200;
constexpr int32_t kNumberGap = 50;
constexpr int32_t kBeyondEnd = 500;
constexpr int32_t kArcClipMargin = 100;
// Room for the pen around the drawn lines, in page units: a little more than
// a device pixel at actual size.
constexpr int32_t kIrregularInkPad = 25;
// The hooks and thickness a new tuplet gets.
constexpr int32_t kNewHook = 1000;
constexpr int32_t kNewThickness = 10;
// The number format that writes the ratio n:m; any other writes n alone.
constexpr uint8_t kRatioFormat = 1;

// Null until SetSpaceReader is called; while it is null, the option to reach toward the next
// symbol has no effect.
Irregular::SpaceReader gSpaceReader = nullptr;
// The constant exists for its initializer, which registers the slot at program start. The lambda
// reads the pointer when it is called, so a reader installed later is still seen.
[[maybe_unused]] const bool kSlotInIrregular =
    HookSlots::Register("Irregular space reader", [] { return gSpaceReader != nullptr; });

using namespace DrawContextGeometry;

// The apex height of the arc whose ends lie at e and inner points a line space higher.
int32_t ArcApex(int32_t e, int32_t lineSpace) {
    // The middle of a cubic curve is (end + 3 × inner + 3 × inner + end) / 8, which here comes to
    // e less three quarters of a line space. With e = 800 and a line space of 80: (6 × 720 + 1600)
    // / 8 = 740.
    return static_cast<int32_t>((6 * (e - lineSpace) + 2 * e) * 0.125);
}

// Looks at the first child alone: the result is null for an empty chord and also when that child
// is not a Note.
Note* FirstNoteOfInIrregular(Chords* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        return dynamic_cast<Note*>(note);
    return nullptr;
}

// A rest knows its staff itself, while a chord is placed by its first note. Null for a null
// symbol, another kind of symbol or a chord without a usable first note.
Staff* StaffOfSymbol(VoiceSymbol* symbol) {
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest->GetStaff();
    auto* chord = dynamic_cast<Chords*>(symbol);
    Note* note = chord ? FirstNoteOfInIrregular(chord) : nullptr;
    return note ? note->FindStaff() : nullptr;
}

// The mark's own answer comes first and the attribute relation is the fallback. The result can
// still be null, so callers test it.
VoiceSymbol* SymbolOfInIrregular(MarkIrreg* mark) {
    VoiceSymbol* symbol = mark->GetVoiceSymbol();
    return symbol ? symbol : VoiceSymbolAttributeRel::GetVoiceSymbol(mark);
}
} // namespace

PERSISTENT_CLASS(Irregular, "Irregular", IrregularCreator, kIrregularPointers, kIrregularSwaps);

// One instance serves every tuplet, so its values belong to the tuplet whose context was set last.
// Read it before another tuplet is laid out, or copy what is needed.
IrregularContext& IrregularContext::Current() {
    static IrregularContext context;
    return context;
}

Irregular::Irregular(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t leftHook,
                     int32_t rightHook, int32_t thickness, int16_t n, int16_t m)
    : _startOffsetX(startX), _startOffsetY(startY), _endOffsetX(endX), _endOffsetY(endY), _leftHook(leftHook),
      _rightHook(rightHook), _thickness(thickness), _n(n), _m(m), _hidden(0), _reserved41(0) {}

Irregular::~Irregular() {
    ShownHandles::RemoveFor(this);
    ReleaseLinks(_marks);
}

Irregular* Irregular::Create(int16_t n, int16_t m) {
    // The constructor does not check the ratio, so this test is what keeps a zero or negative
    // number out of tuplets made here.
    if (!IsValidRatio(n, m)) return nullptr;
    return new Irregular(0, 0, 0, 0, kNewHook, kNewHook, kNewThickness, n, m);
}

Irregular* Irregular::Clone() const {
    auto* copy = new Irregular(_startOffsetX, _startOffsetY, _endOffsetX, _endOffsetY, _leftHook, _rightHook,
                               _thickness, _n, _m);
    // The constructor starts with the tuplet shown, so the flag has to be carried over separately.
    copy->_hidden = _hidden;
    return copy;
}

// The two halves have different units: LayOut adds x as it is, but scales y by the line space, so
// a vertical offset follows the staff size and a horizontal one does not.
void Irregular::SetStartOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _startOffsetX = x;
    _startOffsetY = y;
}

void Irregular::SetEndOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _endOffsetX = x;
    _endOffsetY = y;
}

void Irregular::SetSpaceReader(SpaceReader reader) {
    gSpaceReader = reader;
}

uint8_t Irregular::Style() {
    const uint8_t style = gNoteSymbols.tupletBracketShape;
    // The setting is a plain byte; a value of 7, for example, is read as 4, so the switches on the
    // style meet known values.
    return style <= kNumberOnly ? style : kNumberOnly;
}

bool Irregular::ShowsBracket() {
    return Style() == kBracketWithGap || Style() == kBracket;
}

bool Irregular::HasNoMarks() {
    return FirstMark() == nullptr;
}

MarkIrreg* Irregular::FirstMark() {
    return TypedCursor<RelationWalk<MarkIrregIrregRel>>(this).Next();
}

// Walks the whole relation, so the cost grows with the number of marks. Null when there are none.
MarkIrreg* Irregular::LastMark() {
    MarkIrreg* last = nullptr;
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(this))
        last = mark;
    return last;
}

bool Irregular::SpansVoices() {
    bool first = true;
    Voice* voice = nullptr;
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(this)) {
        VoiceSymbol* symbol = SymbolOfInIrregular(mark);
        Voice* own = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
        // Comparing neighbours is enough, since a run whose neighbours all agree has one voice. A
        // mark without a symbol counts as voice null, so it differs from a mark that has one.
        if (!first && own != voice) return true;
        voice = own;
        first = false;
    }
    return false;
}

Staff* Irregular::GetTopStaff() {
    Staff* top = nullptr;
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(this)) {
        VoiceSymbol* symbol = SymbolOfInIrregular(mark);
        Staff* staff = symbol ? StaffOfSymbol(symbol) : nullptr;
        // A smaller top lies higher on the page. The comparison is strict, so of two staves at
        // equal height the first one met is kept.
        if (staff && (!top || staff->GetTop() < top->GetTop())) top = staff;
    }
    return top;
}

Staff* Irregular::GetStaff(Voice* voice) {
    MarkIrreg* first = FirstMark();
    Measure* measure = first ? first->GetMeasure() : nullptr;
    MeasureStaff* measureStaff =
        measure && voice ? MeasureStaffVoiceRel::FindMeasureStaff(measure, voice) : nullptr;
    return measureStaff ? measureStaff->GetStaff() : nullptr;
}

bool SetIrregularContext(Irregular* tuplet, GraphicPort* port) {
    Irregular::Context& context = Irregular::Context::Current();
    // Cleared before anything can fail, so that after a false return no values of the previously
    // drawn tuplet remain to be read.
    context = Irregular::Context();
    MarkIrreg* first = tuplet->FirstMark();
    // Having at least one mark is a precondition here; a caller that may hold an empty tuplet can
    // ask HasNoMarks first.
    Check(first != nullptr, "mrk", "Irregular", 911);
    VoiceSymbolContext filled;
    if (!filled.Fill(port, SymbolOfInIrregular(first))) return false;
    context.voice = filled.voice;
    context.measure = filled.measure;
    context.system = filled.system;
    context.page = filled.page;
    context.staff = filled.staff;
    context.measureLeft = filled.measureLeft;
    context.measureWidth = filled.measureWidth;
    context.staffTop = filled.staffTop;
    context.lineSpace = filled.lineSpace;
    context.headerWidth = filled.headerWidth;
    return true;
}

namespace {
// The end point of one mark (algorithm of FirstPoint and LastPoint).
bool MarkPoint(Irregular* tuplet, GraphicPort* port, MarkIrreg* mark, bool last, Point& out) {
    const Irregular::Context& context = Irregular::Context::Current();
    VoiceSymbol* symbol = SymbolOfInIrregular(mark);
    Measure* measure = mark->GetMeasure();
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    MeasureStaff* measureStaff =
        voice && measure ? MeasureStaffVoiceRel::FindMeasureStaff(measure, voice) : nullptr;
    Staff* staff = measureStaff ? measureStaff->GetStaff() : nullptr;
    if (!staff || staff->GetLineSpace() < kIrregularLeastLineSpace || !context.staff) return false;
    const int32_t lt = staff->GetLineSpace();
    const int32_t header = MeasureHeaderWidths::Header(port, measure, kIrregularHeaderScale);
    const int32_t usable = measure->GetWidth() - header;
    // Offsets are shares of the width left after the measure's header, so a measure with nothing
    // left gives no position.
    if (usable <= 0) return false;
    const bool spans = tuplet->SpansVoices();
    Staff* topStaff = spans ? tuplet->GetTopStaff() : nullptr;
    // Heights are returned relative to the context staff, that of the first symbol. When voices
    // are mixed, this shifts them to the highest staff involved; it is negative if that staff lies
    // above the context staff. Within one voice it is 0.
    const int32_t raise = topStaff ? topStaff->GetTop() - context.staffTop : 0;
    int32_t x = 0, y = 0;
    Stem* stem = nullptr;
    Note* note = nullptr;
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        x = rest->GetOffset().h;
        // Multiplying before dividing keeps the fraction: an offset of 500 at a line space of 80
        // gives 40, where dividing first would give 0.
        y = rest->GetOffset().v * lt / kIrregularThousandths + raise;
    } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        note = FirstNoteOfInIrregular(chord);
        // A chord without notes (a damaged file) has no end: nothing is drawn.
        stem = note ? StemNoteRel::GetStem(note) : nullptr;
        if (!stem) return false;
        const Point origin = stem->ComputeOrigin(port);
        x = origin.h;
        if (stem->IsUp()) {
            // The stem's end is measured from the staff of the stem's own end
            // note, which on a cross-staff stem need not be the chord's first note's.
            Staff* endStaff = spans ? stem->GetEndStaff() : nullptr;
            y = origin.v + (endStaff ? endStaff->GetTop() - context.staffTop : 0);
        } else {
            // With the stem down, the end is taken from the note's head. Step 1 lies at the
            // staff's height from its top and each further step is half a line space higher:
            // height 320, line space 80 and step 3 give 320 − 2 × 40 = 240.
            y = staff->GetHeight() - (note->GetStep() - 1) * (lt / 2) + raise;
        }
    } else {
        return false;
    }
    // Without an installed reader this is false, and the last end falls back to the ordinary
    // widening at the stem or head below.
    const bool towardNext =
        last && gNoteSymbols.tupletBracketEnd == Irregular::kEndTowardNext && gSpaceReader;
    // Must come before the scaling, because x is still in thousandths of the usable width. A share
    // of 200 adds 150, which is 300 page units in a usable width of 2000.
    if (towardNext) x += 3 * gSpaceReader(port, symbol) / 4;
    x = static_cast<int32_t>(usable * 0.001 * x) + header + measure->GetLeft();
    y -= kAboveSymbol;
    if (!last) x -= lt / 2;
    // Widens the last end past the symbol: half a line space for an upward stem, or to the head's
    // right edge for a downward one. A rest has no stem and keeps its x, and an end already moved
    // toward the next symbol is not widened again.
    if (last && stem && !towardNext) {
        if (stem->IsUp()) {
            x += lt / 2;
        } else if (note->GetHead()) {
            Rect head;
            note->GetHead()->GetBounds(head, port, lt, note->GetSize());
            x += head.right;
        }
    }
    out = Point{x, y};
    return true;
}
} // namespace

bool Irregular::FirstPoint(GraphicPort* port, Point& out) {
    if (!SetIrregularContext(this, port)) return false;
    MarkIrreg* first = FirstMark();
    Check(first != nullptr, "mrk", "Irregular", 497);
    return MarkPoint(this, port, first, false, out);
}

bool Irregular::LastPoint(GraphicPort* port, Point& out) {
    if (!SetIrregularContext(this, port)) return false;
    MarkIrreg* last = LastMark();
    Check(last != nullptr, "mrk", "Irregular", 558);
    return MarkPoint(this, port, last, true, out);
}

bool Irregular::LayOut(GraphicPort* port, Figure& figure) {
    Point p1, p2;
    // Each call sets the shared context anew from the same first mark, so the context read below
    // fits both points.
    if (!FirstPoint(port, p1) || !LastPoint(port, p2)) return false;
    const Context& context = Context::Current();
    const int32_t l = context.lineSpace;
    p1.h += _startOffsetX;
    p2.h += _endOffsetX;
    // Turns a height below the staff's top into a system-relative one. The stored offset is in
    // thousandths of the line space, so 500 at a line space of 80 moves the end down by 40.
    p1.v = context.staffTop + p1.v + _startOffsetY * l / kIrregularThousandths;
    p2.v = context.staffTop + p2.v + _endOffsetY * l / kIrregularThousandths;
    figure.p1 = p1;
    figure.p2 = p2;
    // Hooks run downward from the ends: 1000 is one line space, and a negative length points the
    // hook upward.
    figure.y1 = p1.v + _leftHook * l / kIrregularThousandths;
    figure.y2 = p2.v + _rightHook * l / kIrregularThousandths;
    figure.lineSpace = l;
    figure.thickness = _thickness * l / kIrregularPercent;
    char text[32];
    if (gNoteSymbols.tupletNumberFormat == kRatioFormat)
        std::snprintf(text, sizeof text, "%d:%d", int(_n), int(_m));
    else
        std::snprintf(text, sizeof text, "%d", int(_n));
    figure.number = text;
    figure.numberWidth = figure.numberHeight = 0;
    if (ZunaFont* font = gNoteSymbols.tupletFont) {
        font->SelectInPort(port, l);
        figure.numberWidth = port->StringWidth(text);
        figure.numberHeight = port->StringAscent(text);
    } else {
        // Without a font the text is emptied and its size stays 0. The bracket or arc is still
        // laid out, and DrawShape takes the empty text as the sign to draw no number.
        figure.number.clear();
    }
    const int32_t w = figure.numberWidth, h = figure.numberHeight;
    const int32_t hN = gNoteSymbols.tupletHorizontalOffset, vN = gNoteSymbols.tupletVerticalOffset;
    figure.numberX = p1.h + static_cast<int32_t>((p2.h - p1.h) * 0.5) + hN - w / 2;
    // numberY is the baseline, so half the text height is added to centre the number on the line's
    // middle. Ends at 700 and 740 with a height of 60 give 30 + 700 + 20 = 750, and the number
    // covers 690 to 750 around 720. A positive vertical setting moves it up.
    figure.numberY = h / 2 + std::min(p1.v, p2.v) + static_cast<int32_t>(std::abs(p2.v - p1.v) * 0.5) - vN;
    const int32_t e = std::min(p1.v, p2.v);
    switch (Style()) {
    case kBracket:
        // The unbroken bracket would run through a centred number, so the number is raised by one
        // line space.
        figure.numberY -= l;
        break;
    case kArcWithGap: {
        const int32_t d = static_cast<int32_t>((p2.h - p1.h) * 0.25);
        const int32_t inner1 = p1.h + d, inner2 = p2.h - d;
        // The x of the curve's middle, by the same weights 1, 3, 3, 1 as in ArcApex. The baseline
        // below is likewise the apex height, which puts the number in the gap.
        figure.numberX = static_cast<int32_t>((p1.h + 3 * (inner1 + inner2) + p2.h) * 0.125) + hN - w / 2;
        figure.numberY = static_cast<int32_t>((8 * e - 6 * l) * 0.125) - vN;
        break;
    }
    case kArc:
        figure.numberY = ArcApex(e, l) - l - vN;
        break;
    default:
        break;
    }
    return true;
}

namespace {
void BracketLines(GraphicPort* port, const Irregular::Figure& f) {
    port->DrawLine(f.p1.h, f.p1.v, f.p2.h, f.p2.v);
    port->DrawLine(f.p1.h, f.p1.v, f.p1.h, f.y1);
    port->DrawLine(f.p2.h, f.p2.v, f.p2.h, f.y2);
}

// The closed arc: the curve between the ends, and back along a second curve whose middle lies t higher.
GraphicPath* ArcPath(GraphicPort* port, const Irregular::Figure& f) {
    const int32_t l = f.lineSpace;
    // Both ends take the higher of the two heights, so the arc is level even when the bracket's
    // ends would slope.
    const int32_t e = std::min(f.p1.v, f.p2.v);
    const int32_t d = static_cast<int32_t>((f.p2.h - f.p1.h) * 0.25);
    const int32_t inner1 = f.p1.h + d, inner2 = f.p2.h - d;
    const int32_t apex = ArcApex(e, l);
    // Solves the curve's middle for its inner points, so that the returning curve peaks one
    // thickness above the first. With e = 800, apex 740 and thickness 8: (732 × 8 − 1600) / 6
    // gives 709, whose middle is again about 732. The curves share their end points, so the shape
    // narrows to nothing at both ends.
    const int32_t j = static_cast<int32_t>(((apex - f.thickness) * 8 - 2 * e) * (1.0 / 6));
    GraphicPath* path = port->OpenPath();
    port->DrawBezier(f.p1.h, e, inner1, e - l, inner2, e - l, f.p2.h, e);
    port->DrawBezier(f.p2.h, e, inner2, j, inner1, j, f.p1.h, e);
    port->ClosePath();
    return path;
}
} // namespace

void Irregular::DrawShape(GraphicPort* port) {
    Figure f;
    if (!LayOut(port, f)) return;
    // The gap follows the number's real position, the horizontal setting included. A number at
    // 1370 with a width of 60 leaves 1320 to 1480 free.
    const int32_t gapLeft = f.numberX - kNumberGap;
    const int32_t gapRight = f.numberX + f.numberWidth + kNumberGap;
    switch (Style()) {
    case kBracketWithGap: {
        // Takes in both ends and both hook ends, since a hook of negative length rises above the
        // line. The pad keeps the clip from cutting the pen at the edges.
        const int32_t top = std::min({f.p1.v, f.p2.v, f.y1, f.y2}) - kIrregularInkPad;
        const int32_t bottom = std::max({f.p1.v, f.p2.v, f.y1, f.y2}) + kIrregularInkPad;
        {
            // The whole bracket is drawn twice, clipped to one side of the gap each time, so a
            // sloping line keeps its exact slope across the gap without computing where it is cut.
            ScopedClip clip(port, Rect{f.p1.h - kIrregularInkPad, top, gapLeft, bottom});
            BracketLines(port, f);
        }
        {
            ScopedClip clip(port, Rect{gapRight, top, f.p2.h + kBeyondEnd, bottom});
            BracketLines(port, f);
        }
        break;
    }
    case kBracket:
        BracketLines(port, f);
        break;
    case kArcWithGap: {
        const int32_t e = std::min(f.p1.v, f.p2.v);
        // The arc rises three quarters of a line space plus its thickness, so a full line space
        // and the margin leave room above. For e = 800, line space 80 and thickness 8 it peaks at
        // 732, and the clip begins at 620.
        const int32_t top = e - f.lineSpace - kArcClipMargin, bottom = e + kArcClipMargin;
        GraphicPath* path = ArcPath(port, f);
        {
            ScopedClip clip(port, Rect{f.p1.h - kIrregularInkPad, top, gapLeft, bottom});
            port->FillPath(path);
        }
        {
            ScopedClip clip(port, Rect{gapRight, top, f.p2.h + kBeyondEnd, bottom});
            port->FillPath(path);
        }
        // One path serves both fills, so it is released after the second.
        port->DisposePath(path);
        break;
    }
    case kArc: {
        GraphicPath* path = ArcPath(port, f);
        port->FillPath(path);
        port->DisposePath(path);
        break;
    }
    default:
        break;
    }
    // This test also guards the font pointer below: LayOut leaves text in the figure when there is
    // a font and clears it otherwise.
    if (f.number.empty()) return;
    gNoteSymbols.tupletFont->SelectInPort(port, f.lineSpace);
    port->DrawString(f.number.c_str(), f.numberX, f.numberY);
}

// The number's box and the figure: the bracket with its hooks, or the arc
// from its ends up to its apex less the thickness; with the pen's room.
Rect Irregular::ComputeBounds(GraphicPort* port) {
    Figure f;
    if (!LayOut(port, f)) return Rect{0, 0, 0, 0};
    const Rect number{f.numberX, f.numberY - f.numberHeight, f.numberX + f.numberWidth, f.numberY};
    const int32_t left = std::min(f.p1.h, f.p2.h), right = std::max(f.p1.h, f.p2.h);
    // Stays the number's box for the number-only style, which has no line or arc to add.
    Rect figure = number;
    switch (Style()) {
    case kBracketWithGap:
    case kBracket:
        figure =
            Rect{left, std::min({f.p1.v, f.p2.v, f.y1, f.y2}), right, std::max({f.p1.v, f.p2.v, f.y1, f.y2})};
        break;
    case kArcWithGap:
    case kArc: {
        const int32_t e = std::min(f.p1.v, f.p2.v);
        figure = Rect{left, ArcApex(e, f.lineSpace) - f.thickness, right, e};
        break;
    }
    default:
        break;
    }
    Rect bounds = figure.RectUnion(number);
    // A level bracket with hooks of 0 has no height, yet its width must count. For such a flat
    // figure the union is therefore taken edge by edge.
    if (figure.left == figure.right || figure.top == figure.bottom)
        bounds = Rect{std::min(figure.left, number.left), std::min(figure.top, number.top),
                      std::max(figure.right, number.right), std::max(figure.bottom, number.bottom)};
    // The x values run on through the measures, so the system's left edge is taken off; the y
    // values are system-relative already.
    const int32_t systemLeft = SystemLeft(Context::Current().system);
    return Rect{bounds.left - systemLeft - kIrregularInkPad, bounds.top - kIrregularInkPad,
                bounds.right - systemLeft + kIrregularInkPad, bounds.bottom + kIrregularInkPad};
}

void Irregular::GetPageBounds(Rect& out, GraphicPort* port) {
    out = ComputeBounds(port);
    // Read after ComputeBounds, which sets the context for this tuplet on its way through LayOut.
    const Context& context = Context::Current();
    if (out.EmptyRect() || !context.page) {
        out = Rect{0, 0, 0, 0};
        return;
    }
    const int32_t margin = PageLeftMargin(context.page);
    const int32_t top = SystemTop(context.system);
    out = Rect{out.left + margin, out.top + top, out.right + margin, out.bottom + top};
}

void Irregular::DrawOnPage(GraphicPort* port, bool printing) {
    const Context& context = Context::Current();
    // Relies on the caller to have set the context for this tuplet, as Draw does.
    if (!context.system) return;
    // The figure's coordinates are relative to the system, so the origin carries them to their
    // place on the page. It is put back to 0, 0 at the end, whether the tuplet was shown or
    // hidden.
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    if (!IsHidden())
        DrawShape(port);
    else
        DrawPatch::DrawHidden(port, DrawPatch::HiddenKind::Tuplets, printing, [&] { DrawShape(port); });
    port->SetOrigin(0, 0);
}

void Irregular::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet*) {
    // The context must be set before its page is compared, so the order of the two conditions
    // matters. A tuplet on another page adds nothing.
    if (!SetIrregularContext(this, port) || Context::Current().page != page) return;
    Rect bounds;
    GetPageBounds(bounds, port);
    if (!bounds.EmptyRect()) rects.push_back(bounds);
}

// Drawn in the frame of its first symbol's system, on that system's page only.
void Irregular::Draw(GraphicPort* port, Page* page, bool printing) {
    // Setting the context here also prepares it for DrawOnPage, which does not set it before
    // reading the system and page.
    if (!SetIrregularContext(this, port) || Context::Current().page != page) return;
    DrawOnPage(port, printing);
}
