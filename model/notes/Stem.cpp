#include "model/notes/Stem.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kStemFile = "Stem";
constexpr int32_t kStemPointers[] = {10, 14, 18, 4};
constexpr FieldSwap kStemSwaps[] = {Word32(4),  Word32(10), Word32(14), Word32(18),
                                    Word32(24), Word32(28), Word32(32)};
// The half width of the stem line's rectangle, page units.
constexpr int32_t kLineMargin = 100;
// A line space too small to measure a length in (only a damaged file has one).
constexpr int32_t kStemSmallestLineSpace = 2;
// Lengths are stored in hundredths of the line space.
constexpr int32_t kHundredths = 100;

// How far the flags of a stem reach from its free end back towards its heads,
// hundredths of the line space (the ink of the program's flag glyphs), by the
// value code (the note's fraction of a whole) and the stem's direction.
struct FlagReach {
    uint8_t valueCode;
    int32_t down;
    int32_t up;
};
constexpr FlagReach kFlagReaches[] = {
    {8, 275, 295}, {16, 295, 345}, {32, 400, 430}, {64, 460, 500}, {128, 530, 570},
};
// 0 for the values without flags.
int32_t FlagReachOf(uint8_t valueCode, bool up) {
    for (const FlagReach& reach : kFlagReaches)
        if (reach.valueCode == valueCode) return up ? reach.up : reach.down;
    return 0;
}
// A head reaches half a line space above and below its note's y; the flags
// keep a quarter of one clear of it.
constexpr int32_t kHeadHalfHeight = 50;
constexpr int32_t kFlagClearance = 25;

// Whether the stem's two highest notes lie a step apart (its notes lie from
// the highest down): one of the two then stands right of an up stem's line.
bool HighestNotesASecondApart(Stem* stem) {
    Note* highest = nullptr;
    for (GenericNote* generic : LinkedChildrenOf<StemNoteRel>(stem)) {
        auto* note = KindCast<Note>(generic);
        if (!note) continue;
        if (highest) return std::abs(highest->GetStep() - note->GetStep()) <= 1;
        highest = note;
    }
    return false;
}

using StemNotesInStem = TypedCursor<RelationWalk<StemNoteRel>>;
using StemAttributes = TypedCursor<RelationWalk<BeamSymbolAttributeRel>>;

// The y of a head on its staff: the bottom line is step 1, a step is half a line space.
int32_t HeadY(Staff* staff, int16_t step) {
    const int32_t h = staff->GetLineSpace() / 2;
    return staff->GetBottom() - (h * step - h);
}
} // namespace

PERSISTENT_CLASS(Stem, "Stem", StemCreator, kStemPointers, kStemSwaps);

Stem::Stem(int32_t x, int32_t length, uint8_t code, uint8_t ownerValue)
    : BeamSymbol(ownerValue), _code(code), _slope(kSlopeUnset), _x(x), _length(length) {}

Stem::~Stem() {
    ReleaseLinks(_notes);
    ReleaseLinks(_chordSymbol);
}

// The slope places the heads of a beamed chord: a copy without it would move
// the pasted or extracted heads back onto the stem's x.
Stem* Stem::Clone(Stem* owner) {
    auto* copy = new Stem(_x, _length, _code, owner->_value);
    copy->_slope = _slope;
    return copy;
}

void Stem::SetPlacement(int32_t x, int32_t length) {
    MemoryManager::Touch(this);
    _x = x;
    _length = length;
}

Measure* Stem::GetMeasure() {
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(this);
    Check(chordSymbol != nullptr, "chSym", kStemFile, __LINE__);
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(chordSymbol);
    Check(measure != nullptr, "ret", kStemFile, __LINE__);
    return measure;
}

Document* Stem::FindDocument() {
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(this);
    Measure* measure = chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(chordSymbol) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return page ? DocumentPageRel::GetDocument(page) : nullptr;
}

Note* Stem::FirstNote() {
    return KindCast<Note>(StemNoteRel::FirstChild(this));
}

Note* Stem::LastNote() {
    return KindCast<Note>(StemNoteRel::LastChild(this));
}

Staff* Stem::GetEndStaff() {
    Note* end = EndNote();
    return end ? end->FindStaff() : nullptr;
}

int32_t Stem::GetEndPageY(GraphicPort* port) {
    Staff* staff = GetEndStaff();
    if (!staff) return 0;
    return ComputeOrigin(port).v + staff->GetTop();
}

bool Stem::IsCrossStaff() {
    Staff* first = nullptr;
    for (GenericNote* generic : LinkedChildrenOf<StemNoteRel>(this)) {
        auto* note = KindCast<Note>(generic);
        Staff* staff = note ? note->FindStaff() : nullptr;
        if (!first) first = staff;
        if (staff != first) return true;
    }
    return false;
}

bool Stem::HasBeamMarker() {
    for (BeamSymbolAttribute* attribute : StemAttributes(this))
        if (KindCastUnless<BeamMarker, Flag>(attribute)) return true;
    return false;
}

int32_t Stem::GetEndY(Staff* staff) {
    const int32_t ls = staff->GetLineSpace();
    const int32_t base = IsCrossStaff() ? (staff->GetLineCount() - 1) * ls : staff->GetHeight();
    const int32_t length = _length * ls / 100;
    if (IsUp()) {
        Note* first = FirstNote();
        const int32_t s = first ? first->GetStep() : 1;
        return base - (s - 1) * ls / 2 - length;
    }
    Note* last = LastNote();
    const int32_t s = last ? last->GetStep() : 1;
    return base + length - (s - 1) * ls / 2;
}

bool Stem::HeadExtent(GraphicPort* port, int32_t& right, int32_t& usable) {
    Note* end = EndNote();
    Staff* staff = end ? end->FindStaff() : nullptr;
    if (!staff) return false;
    right = 0;
    if (end->GetHead()) {
        Rect r;
        end->GetHead()->GetBounds(r, port, staff->GetLineSpace(), end->GetSize());
        right = r.right;
    }
    Measure* measure = GetMeasure();
    const int32_t width =
        DrawContextGeometry::MeasureRight(measure) - DrawContextGeometry::MeasureLeft(measure);
    usable = width - MeasureHeaderWidths::Header(port, measure, staff->GetLineSpace());
    return true;
}

// A measure without usable width places every head at the stem's x.
int32_t Stem::HeadWidth(GraphicPort* port) {
    int32_t right = 0, usable = 0;
    if (!HeadExtent(port, right, usable) || usable <= 0) return 0;
    return right * 1000 / usable;
}

int32_t Stem::ReachedStaffY(Staff* staff, bool up, bool grace) {
    if (!grace) return staff->GetHeight() / 2;
    return up ? staff->GetHeight() : 0;
}

int32_t Stem::DefaultLength(int32_t preferred) {
    Note* end = EndNote();
    Staff* staff = end ? end->FindStaff() : nullptr;
    if (!staff || !IsVisible() || IsCrossStaff()) return preferred;
    const int32_t ls = staff->GetLineSpace();
    if (ls < kStemSmallestLineSpace) return preferred;
    // The head's y as GetEndY measures it, and how far the free end must go
    // from there to reach the staff; nothing when the stem points away from it.
    const int32_t head = staff->GetHeight() - (end->GetStep() - 1) * ls / 2;
    const int32_t reached = ReachedStaffY(staff, IsUp(), end->IsGrace());
    const int32_t distance = IsUp() ? head - reached : reached - head;
    // Rounded up, so that the end drawn from the stored length is never short.
    const int32_t needed = distance > 0 ? (distance * kHundredths + ls - 1) / ls : 0;
    // Grace notes' flags are smaller than those the table measures.
    return std::max({preferred, needed, end->IsGrace() ? 0 : FlagRoom()});
}

int32_t Stem::FlagRoom() {
    // Flags stand right of the stem line and reach from the free end back
    // towards the heads. The heads of a down stem stand right of its line,
    // under its flags; those of an up stem left of it, but for the upper head
    // of a second, which reaches the flags when the second is the pair of
    // notes nearest the free end. A beamed stem has no flags; a stem that
    // leaves its beam is measured before its flag is hung on it, so the value
    // alone decides.
    if (HasBeamMarker() || (IsUp() && !HighestNotesASecondApart(this))) return 0;
    ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(this);
    const int32_t reach = chordSymbol ? FlagReachOf(chordSymbol->GetValue(), IsUp()) : 0;
    return reach > 0 ? reach + kHeadHalfHeight + kFlagClearance : 0;
}

Point Stem::ComputeOrigin(GraphicPort* port) {
    Staff* staff = GetEndStaff();
    if (!staff) return Point{_x, 0};
    return Point{IsUp() ? _x + HeadWidth(port) : _x, GetEndY(staff)};
}

int32_t Stem::GetLineX(GraphicPort* port) {
    int32_t right = 0, usable = 0;
    if (!IsUp() || !HeadExtent(port, right, usable) || usable <= 0) return _x;
    return _x + static_cast<int32_t>(std::trunc(right * 1000.0 / usable));
}

Stem::Line Stem::StemLine(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
                          int32_t staffTop, int32_t measureWidth, int32_t headerWidth) {
    Line line{DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, origin.h), origin.v + staffTop,
              DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, noteX), noteY};
    line.y1 = DrawnEndY(line.y1);
    return line;
}

int32_t Stem::DrawnEndY(int32_t endY) {
    Note* outer = EndNote();
    Staff* outerStaff = outer ? outer->FindStaff() : nullptr;
    if (!outerStaff) return endY;
    const int32_t headY = HeadY(outerStaff, outer->GetStep());
    return IsUp() ? std::min(endY, headY) : std::max(endY, headY);
}

void Stem::Draw(GraphicPort* port, const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
                int32_t staffTop, int32_t measureWidth, int32_t headerWidth, bool printing) {
    const Line line = StemLine(origin, noteX, noteY, measureLeft, staffTop, measureWidth, headerWidth);
    auto draw = [&] { port->DrawLine(line.x1, line.y1, line.x2, line.y2); };
    if (IsVisible())
        draw();
    else
        DrawPatch::DrawHidden(port, DrawPatch::HiddenKind::Stems, printing, draw);
}

Rect Stem::GetLineBounds(GraphicPort* port, int32_t noteX, int32_t noteY, int32_t measureLeft,
                         int32_t staffTop, int32_t measureWidth, int32_t headerWidth) {
    return GetLineBounds(ComputeOrigin(port), noteX, noteY, measureLeft, staffTop, measureWidth, headerWidth);
}

Rect Stem::GetLineBounds(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
                         int32_t staffTop, int32_t measureWidth, int32_t headerWidth) {
    const Line line = StemLine(origin, noteX, noteY, measureLeft, staffTop, measureWidth, headerWidth);
    return Rect{std::min(line.x1, line.x2) - kLineMargin, std::min(line.y1, line.y2),
                std::max(line.x1, line.x2) + kLineMargin, std::max(line.y1, line.y2)};
}

Rect Stem::GetLineInk(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
                      int32_t staffTop, int32_t measureWidth, int32_t headerWidth) {
    // A line of no width still inks a column of the page.
    const Line line = StemLine(origin, noteX, noteY, measureLeft, staffTop, measureWidth, headerWidth);
    return Rect{std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::max(line.x1, line.x2) + 1,
                std::max(line.y1, line.y2)};
}

void Stem::SetDirection(uint8_t code, GraphicPort* port) {
    SetField(this, _code, code);
    ReSide();
    MatchFlags(port);
}

// Up: from the lowest note upward, a note a second or less above the previous
// one on the same staff takes the other side. Down: from the highest note
// downward, likewise for a note a second or less below.
void Stem::ReSide() {
    const bool up = IsUp();
    const uint8_t normal = up ? Note::kLeftOfStem : Note::kRightOfStem;
    const uint8_t other = up ? Note::kRightOfStem : Note::kLeftOfStem;
    StemNotesInStem notes(this);
    Note* previous = nullptr;
    uint8_t previousSide = normal;
    while (GenericNote* generic = up ? notes.Previous() : notes.Next()) {
        auto* note = KindCast<Note>(generic);
        if (!note) continue;
        uint8_t side = normal;
        if (previous && note->FindStaff() == previous->FindStaff()) {
            const int32_t interval = note->GetStep() - previous->GetStep();
            const bool second = up ? interval < 2 : interval >= -1;
            if (second) side = previousSide == normal ? other : normal;
        }
        if (note->GetSide() != side) note->SetSide(side);
        previous = note;
        previousSide = side;
    }
}

void Stem::MatchFlags(GraphicPort* port) {
    Document* document = nullptr;
    for (BeamSymbolAttribute* attribute : StemAttributes(this)) {
        auto* flag = KindCastUnless<Flag, BeamMarker>(attribute);
        if (!flag || !flag->GetGlyph()) continue;
        const std::string name(flag->GetGlyph()->GetName());
        if (Flag::NameForDirection(name, IsUp()) == name) continue;
        if (!document) document = FindDocument();
        if (!document) return;
        flag->MatchDirection(port ? port : CurrentWindowPort::Get(), document, IsUp());
    }
}

Rect Stem::GetBounds(GraphicPort* port, const MeasureCrd& coordinate) {
    Note* reference = IsUp() ? LastNote() : FirstNote();
    Staff* referenceStaff = reference ? reference->FindStaff() : nullptr;
    Staff* endStaff = GetEndStaff();
    if (!referenceStaff || !endStaff) return Rect{0, 0, 0, 0};
    MeasureSymbolContext& context = MeasureSymbolContext::Current();
    context.Fill(port, coordinate.GetMeasure());
    const Point origin = ComputeOrigin(port);
    const int32_t headY = HeadY(referenceStaff, reference->GetStep());
    const int32_t endY = endStaff->GetTop() + origin.v;
    const int32_t x =
        DrawPatch::MeasurePageX(context.measureLeft, context.measureWidth, context.headerWidth, origin.h) -
        DrawContextGeometry::SystemLeft(context.system);
    // The stem line and every head as drawn: a head left of the stem ends at
    // the line, one right of it starts there, each as wide as its glyph. A
    // head without a glyph counts as a line space wide.
    const int32_t ls = endStaff->GetLineSpace();
    int32_t left = x, right = x;
    for (GenericNote* generic : StemNotesInStem(this)) {
        auto* note = KindCast<Note>(generic);
        if (!note) continue;
        int32_t width = ls;
        if (note->GetHead()) {
            Rect glyph;
            note->GetHead()->GetBounds(glyph, port, ls, note->GetSize());
            if (glyph.right > glyph.left) width = glyph.right - glyph.left;
        }
        if (note->GetSide() == Note::kLeftOfStem)
            left = std::min(left, x - width);
        else
            right = std::max(right, x + width);
    }
    return Rect{left, std::min(headY, endY), right, std::max(headY, endY)};
}

// The distance from the end note's head to y, positive on the stem's side.
void Stem::SetPlacementFromY(GraphicPort*, int32_t x, int32_t y) {
    Note* end = EndNote();
    Staff* staff = end ? end->FindStaff() : nullptr;
    Check(staff != nullptr, "st", kStemFile, __LINE__);
    const int32_t ls = staff->GetLineSpace();
    // A line space too small to measure in leaves the stem as it is.
    if (ls < kStemSmallestLineSpace) return;
    const int32_t head = staff->GetHeight() - (end->GetStep() - 1) * ls / 2;
    const int32_t fromTop = y - staff->GetTop();
    const int32_t distance = IsUp() ? head - fromTop : fromTop - head;
    SetPlacement(x, distance * 100 / ls);
}

void Stem::SetLengthToY(GraphicPort* port, int32_t lineX, int32_t y) {
    SetPlacementFromY(port, IsUp() ? lineX - HeadWidth(port) : lineX, y);
}

void Stem::SetEndPoint(GraphicPort* port, int32_t y) {
    MemoryManager::Touch(this);
    const int32_t x = _x;
    Note* first = FirstNote();
    Note* last = LastNote();
    Staff* firstStaff = first ? first->FindStaff() : nullptr;
    Staff* lastStaff = last ? last->FindStaff() : nullptr;
    if (!firstStaff || !lastStaff) return;
    const bool hidden = !IsVisible();
    if (y > HeadY(lastStaff, last->GetStep()))
        SetDirection(hidden ? kDownHidden : kDown, port);
    else if (y <= HeadY(firstStaff, first->GetStep()))
        SetDirection(hidden ? kUpHidden : kUp, port);
    SetLengthToY(port, x, y);
    SetField(this, _x, x);
}
