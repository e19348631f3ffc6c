/*
 * Computes the shape of a tie from its two notes and draws it in one piece, or in two when a
 * system break separates them. SetTieContext must succeed first; it fills a context shared by all
 * ties. LayoutOnPage then puts page rectangles into gPieces, also shared, and Draw or
 * AddBoundsToRegion walks them for the requested page. Heights are thousandths of a line space
 * counted downward from the staff top; horizontal offsets are thousandths of a measure's width
 * after its header. Context and pieces describe one tie at a time and hold only until the next is
 * prepared.
 */
#include "model/marks/TieValue.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/MarkValue.h"
#include "model/marks/ScopedClip.h"
#include "model/marks/ShownHandles.h"
#include "model/marks/SystemBreakCurve.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// Both tables hold byte offsets into the packed record and must move with its fields: 4 is _marks,
// and the words from 4 to 44 end just before the single bytes _direction and _reserved49.
constexpr int32_t kTieValuePointers[] = {4};
constexpr FieldSwap kTieValueSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                        Word32(20), Word32(24), Word32(28), Word32(32),
                                        Word32(36), Word32(40), Word32(44)};
constexpr int32_t kTieValueHeaderScale = 100;
constexpr int32_t kTieValueThousandths = 1000;
constexpr int32_t kHalfStep = 500;
constexpr int32_t kTieValuePercent = 100;
// A line space below this cannot be divided by: nothing is drawn on such a staff.
constexpr int32_t kTieValueLeastLineSpace = 2;

std::vector<TieValue::Piece> gPieces;

using namespace DrawContextGeometry;

// The pool the drawing may write into: the heights and extent are kept in the
// record only while the tie's document is the one being edited.
bool InCurrentPool(const void* object) {
    // Only membership matters here, so the offset is dropped; without a current pool the answer is
    // false and nothing gets stored.
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    uint32_t offset = 0;
    return pool && pool->LinearOffsetOf(object, &offset);
}

Note* NoteOf(MarkValue* mark) {
    // The cast gives null for a generic note that is not a Note, so callers need a single null
    // test for every kind of missing note.
    return mark ? dynamic_cast<Note*>(GenericNoteAttributeRel::GetGenericNote(mark)) : nullptr;
}

Measure* MeasureOfStem(Stem* stem) {
    ChordSymbol* chordSymbol = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
    return chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(chordSymbol) : nullptr;
}

int32_t UsableInTieValue(Measure* measure, int32_t header) {
    return measure->GetWidth() - header;
}

// left + header + trunc(usable × 0.001 × x), running x.
int32_t RunningXInTieValue(Measure* measure, int32_t header, int32_t x) {
    // With a measure at 1000, a width of 240 and a header of 40, 200 units are usable, so x = 500
    // lands at 1000 + 40 + 100 = 1140.
    return measure->GetLeft() + header + static_cast<int32_t>(UsableInTieValue(measure, header) * 0.001 * x);
}

// The side a tie of the note takes by the note's place in its chord: the
// highest note of a chord of several notes ties above, the lowest below,
// away from the chord's other heads. None for a lone note or an inner one.
enum class ChordSide { kNone, kAbove, kBelow };

ChordSide SideInChord(Stem* stem, Note* note) {
    if (!stem || !note || stem->FirstNote() == stem->LastNote()) return ChordSide::kNone;
    if (note == stem->FirstNote()) return ChordSide::kAbove;
    if (note == stem->LastNote()) return ChordSide::kBelow;
    return ChordSide::kNone;
}

// The side of a lone tie between two chords: the one its notes' places give,
// unless the two chords give opposite sides.
ChordSide SideOfLoneTie(Stem* first, Note* firstNote, Stem* last, Note* lastNote) {
    // An end without a preference yields to the other, so above with none gives above. Above
    // against below gives none, and Bend then falls back on the stem's direction.
    const ChordSide start = SideInChord(first, firstNote);
    const ChordSide end = SideInChord(last, lastNote);
    if (start == ChordSide::kNone) return end;
    if (end == ChordSide::kNone || end == start) return start;
    return ChordSide::kNone;
}
} // namespace

PERSISTENT_CLASS(TieValue, "TieValue", TieValueCreator, kTieValuePointers, kTieValueSwaps);

TieContext& TieContext::Current() {
    static TieContext context;
    return context;
}

TieValue::TieValue(int32_t startX, int32_t startHeight, int32_t curveX, int32_t curvature, int32_t endX,
                   int32_t endHeight, int32_t thickness, uint8_t direction)
    : _startX(startX), _startHeight(startHeight), _curveX(curveX), _curvature(curvature), _endX(endX),
      _endHeight(endHeight), _thickness(thickness), _direction(direction) {}

TieValue::~TieValue() {
    ShownHandles::RemoveFor(this);
    ReleaseLinks(_marks);
}

TieValue* TieValue::Clone() const {
    // The stored extent is not passed on; ComputeVerticalExtent writes it once the copy is laid
    // out in the current pool.
    auto* copy =
        new TieValue(_startX, _startHeight, _curveX, _curvature, _endX, _endHeight, _thickness, _direction);
    return copy;
}

void TieValue::SetStart(int32_t x, int32_t height) {
    // As in the other setters, Touch comes before the first write. The height set here lasts only
    // until the next layout in the current pool, where StoreHeights replaces it with the one
    // computed from the note.
    MemoryManager::Touch(this);
    _startX = x;
    _startHeight = height;
}

void TieValue::SetOffset(int32_t curveX, int32_t curvature) {
    MemoryManager::Touch(this);
    _curveX = curveX;
    _curvature = curvature;
}

void TieValue::SetEnd(int32_t x, int32_t height) {
    MemoryManager::Touch(this);
    _endX = x;
    _endHeight = height;
}

MarkValue* TieValue::FirstMark() {
    MarkValue* first = TypedCursor<RelationWalk<TieValueMarkValueRel>>(this).Next();
    Check(first != nullptr, "mrk", "TieValue", 499);
    return first;
}

MarkValue* TieValue::LastMark() {
    MarkValue* last = nullptr;
    for (MarkValue* mark : Children<TieValueMarkValueRel>(this))
        last = mark;
    return last;
}

Note* TieValue::FirstNote() {
    // Unlike FirstMark, this gives null for a tie without marks instead of stopping the program,
    // so the drawing code can simply give up.
    return NoteOf(TypedCursor<RelationWalk<TieValueMarkValueRel>>(this).Next());
}
Note* TieValue::LastNote() {
    return NoteOf(LastMark());
}
Stem* TieValue::FirstStem() {
    Note* note = FirstNote();
    return note ? StemNoteRel::GetStem(note) : nullptr;
}
Stem* TieValue::LastStem() {
    Note* note = LastNote();
    return note ? StemNoteRel::GetStem(note) : nullptr;
}
Staff* TieValue::FirstStaff() {
    Note* note = FirstNote();
    return note ? note->FindStaff() : nullptr;
}
Staff* TieValue::LastStaff() {
    Note* note = LastNote();
    return note ? note->FindStaff() : nullptr;
}
Measure* TieValue::StartMeasure() {
    return MeasureOfStem(FirstStem());
}
Measure* TieValue::EndMeasure() {
    return MeasureOfStem(LastStem());
}

int32_t TieValue::CountChordTieValues(Stem* first, Stem* last) {
    int32_t count = 0;
    for (GenericNote* note : Children<StemNoteRel>(first))
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
            auto* mark = dynamic_cast<MarkValue*>(attribute);
            TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
            // A note may also carry the end mark of a tie arriving from an earlier chord; the test
            // on FirstNote leaves that one out. The break counts a note once however many matching
            // ties it has.
            if (tie && tie->FirstNote() == note && tie->LastStem() == last) {
                ++count;
                break;
            }
        }
    return count;
}

void TieValue::SpreadChordTies(Stem* first, Stem* last, int32_t curvature) {
    // The total has to be known before the walk, because the middle is found from it. The test in
    // the loop must select the same notes as CountChordTieValues, or the halves shift.
    const int32_t n = CountChordTieValues(first, last);
    const int32_t magnitude = std::abs(curvature);
    int32_t tied = 0;
    for (GenericNote* note : Children<StemNoteRel>(first))
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
            auto* mark = dynamic_cast<MarkValue*>(attribute);
            TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
            if (!tie || tie->FirstNote() != note || tie->LastStem() != last) continue;
            ++tied;
            // With three tied notes n / 2 is 1, so the first bends by -magnitude and the other two
            // by +magnitude. A single tied note gets +magnitude, since 1 <= 0 fails.
            tie->SetOffset(tie->_curveX, tied <= n / 2 ? -magnitude : magnitude);
            break;
        }
}

void TieValue::UseStaff(Staff* staff) {
    // The measures and header widths stay as they are, so the staff can be switched between pieces
    // without preparing the tie again. A null staff zeroes the line space and top.
    Context& context = Context::Current();
    context.staff = staff;
    context.lineSpace = staff ? staff->GetLineSpace() : 0;
    context.staffTop = staff ? staff->GetTop() : 0;
}

bool SetTieContext(GraphicPort* port, TieValue* tie) {
    TieValue::Context& context = TieValue::Context::Current();
    // Cleared first, so that a failed call leaves a null staff, which LayoutOnPage and DrawShape
    // take as nothing to draw, and not the values of the previous tie.
    context = TieValue::Context();
    Staff* staff = tie->FirstStaff();
    Measure* m1 = tie->StartMeasure();
    Measure* m2 = tie->EndMeasure();
    if (!staff || !m1 || !m2 || !tie->LastNote() || staff->GetLineSpace() < kTieValueLeastLineSpace)
        return false;
    context.staff = staff;
    context.lineSpace = staff->GetLineSpace();
    context.staffTop = staff->GetTop();
    context.m1 = m1;
    context.m2 = m2;
    context.h1 = MeasureHeaderWidths::Header(port, m1, kTieValueHeaderScale);
    context.h2 = MeasureHeaderWidths::Header(port, m2, kTieValueHeaderScale);
    // A header as wide as its measure leaves no room to scale x values into. The context is
    // already filled at this point and has to be cleared again.
    if (UsableInTieValue(m1, context.h1) <= 0 || UsableInTieValue(m2, context.h2) <= 0) {
        context = TieValue::Context();
        return false;
    }
    return true;
}

bool TieValue::EndHeights(int32_t& start, int32_t& end) {
    Note* first = FirstNote();
    Note* last = LastNote();
    Staff* staff = FirstStaff();
    if (!first || !last || !staff || staff->GetLineSpace() < kTieValueLeastLineSpace) return false;
    // For a staff 32 high with a line space of 8 this is 4000. Step 1 then gives 4000, the bottom
    // of the staff, and step 9 gives 0, its top; each step is half a space.
    const int32_t height = staff->GetHeight() * kTieValueThousandths / staff->GetLineSpace();
    start = height - kHalfStep * (first->GetStep() - 1);
    end = height - kHalfStep * (last->GetStep() - 1);
    return true;
}

void TieValue::StoreHeights(int32_t start, int32_t end) {
    // Unchanged heights return before Touch, so drawing the same tie again does not mark its
    // record as changed.
    if (!InCurrentPool(this) || (start == _startHeight && end == _endHeight)) return;
    MemoryManager::Touch(this);
    _startHeight = start;
    _endHeight = end;
}

void TieValue::Bend(int32_t& y0, int32_t& y3, int32_t& inner) {
    const int32_t offset = gNoteSymbols.tieVerticalOffset;
    const int32_t c = _curvature;
    Stem* first = FirstStem();
    Stem* last = LastStem();
    // The count walks the notes of the first stem, so it needs both stems; with one missing the
    // tie is treated as a lone one.
    const int32_t n = first && last ? CountChordTieValues(first, last) : 1;
    bool below;
    int32_t bend;
    if (n == 1 && _direction == kAutomatic) {
        // A lone tie curves away from the stem, except from the outer note of
        // a chord, where it curves away from the chord: on the stem's side it
        // would run through the other heads.
        const ChordSide side = SideOfLoneTie(first, FirstNote(), last, LastNote());
        below = side == ChordSide::kNone ? first && first->IsUp() : side == ChordSide::kBelow;
        bend = c;
    } else {
        // Here the side is the stored direction or, when automatic, the sign of the curvature that
        // SpreadChordTies sets; zero counts as above. The magnitude alone gives the depth, so the
        // sign cannot turn the curve back.
        below = _direction == kBelow || (_direction == kAutomatic && c >= 1);
        bend = std::abs(c);
    }
    // Heights grow downward, so below means adding. With an offset of 200, a first end at 1000 and
    // a bend of 600, a tie below starts at 1200 and has its inner points at 1800.
    y0 += below ? offset : -offset;
    y3 += below ? offset : -offset;
    inner = below ? y0 + bend : y0 - bend;
}

void TieValue::ComputeVerticalExtent(GraphicPort*) {
    const Context& context = Context::Current();
    int32_t y0 = _startHeight, y3 = _endHeight, inner = 0;
    EndHeights(y0, y3);
    Bend(y0, y3, inner);
    // The inner points are control points that the curve does not reach, so with level ends this
    // extent is a little deeper than the curve.
    const int32_t top = std::min(y0, inner) * context.lineSpace / kTieValueThousandths + context.staffTop;
    const int32_t bottom = std::max(y0, inner) * context.lineSpace / kTieValueThousandths + context.staffTop;
    if (InCurrentPool(this) && (top != _top || bottom != _bottom)) {
        MemoryManager::Touch(this);
        _top = top;
        _bottom = bottom;
    }
}

void TieValue::DrawShape(GraphicPort* port, Page*, bool printing, TieHalf half) {
    const Context& context = Context::Current();
    Stem* firstStem = FirstStem();
    Stem* lastStem = LastStem();
    Note* firstNote = FirstNote();
    Note* lastNote = LastNote();
    int32_t y0 = 0, y3 = 0;
    // EndHeights succeeds only when both notes exist, which is why they are used below without
    // further tests.
    if (!context.staff || !firstStem || !lastStem || !EndHeights(y0, y3)) return;
    // Must come before Bend, which shifts y0 and y3 by the vertical offset; the record keeps the
    // plain note heights.
    StoreHeights(y0, y3);
    const int32_t ls = context.lineSpace;
    // A note without a head keeps the empty rectangle, so no head width enters the end points.
    Rect head1{0, 0, 0, 0}, head2{0, 0, 0, 0};
    if (firstNote->GetHead()) firstNote->GetHead()->GetBounds(head1, port, ls, firstNote->GetSize());
    if (lastNote->GetHead()) lastNote->GetHead()->GetBounds(head2, port, ls, lastNote->GetSize());
    int32_t inner = 0;
    Bend(y0, y3, inner);
    // The stored offset is added to the stem's origin before scaling, so both count in thousandths
    // of the measure's usable width.
    int32_t x0 = RunningXInTieValue(context.m1, context.h1, _startX + firstStem->ComputeOrigin(port).h);
    int32_t x3 = RunningXInTieValue(context.m2, context.h2, _endX + lastStem->ComputeOrigin(port).h);
    const int32_t top = context.staffTop;
    const int32_t v0 = y0 * ls / kTieValueThousandths + top;
    const int32_t vi = inner * ls / kTieValueThousandths + top;
    const int32_t v3 = y3 * ls / kTieValueThousandths + top;
    const int32_t hOff = gNoteSymbols.tieHorizontalOffset;
    // An up stem stands at the right of its head and a down stem at the left, so the head's right
    // edge is added at the start only for a down stem and at the end only for an up stem.
    x0 += hOff + (firstStem->IsUp() ? 0 : head1.right);
    x3 -= hOff + (lastStem->IsUp() ? head2.right : 0);
    // Across a system break each half is a whole curve of its own: the first
    // comes back to its end height just inside its staff's end, the second
    // leaves from after the clef and key of the next system.
    if (half == TieHalf::kLeaving) x3 = SystemBreakCurve::LeavingEnd(context.m1);
    if (half == TieHalf::kReaching) x0 = SystemBreakCurve::ReachingStart(context.m2, context.h2);
    const int32_t quarter = static_cast<int32_t>((x3 - x0) * 0.25);
    int32_t x1 = x0 + quarter, x2 = x3 - quarter;
    // When the ends have crossed, the quarter is negative: 100 and 60 give -10 and inner points 90
    // and 70. Swapping both pairs yields 60, 70, 90, 100, in rising order.
    if (x3 < x0) {
        std::swap(x1, x2);
        std::swap(x0, x3);
    }
    // The thin pen of the curve, whatever the symbol drawn before left in the port.
    port->SetPenSize(1, 1);
    GraphicPath* path = printing ? port->OpenPath() : nullptr;
    port->DrawBezier(x0, v0, x1, vi, x2, vi, x3, v3);
    if (!path) return;
    // The second curve, its middle the thickness lower, is recorded backward
    // so that the two make one closed outline.
    const int32_t t = _thickness * ls / kTieValuePercent;
    // A cubic curve passes its middle at (v0 + 6 vi + v3) / 8; the next line solves that for the
    // inner height of the lower curve. With v0 = v3 = 0, vi = 8 and t = 2, the apex is 6 and vj is
    // 64 / 6, cut to 10.
    const int32_t apex = static_cast<int32_t>((6 * vi + v0 + v3) * 0.125);
    const int32_t vj = static_cast<int32_t>(((apex + t) * 8 - v0 - v3) * (1.0 / 6));
    port->DrawBezier(x3, v3, x2, vj, x1, vj, x0, v0);
    port->ClosePath();
    port->FillPath(path);
    port->DisposePath(path);
}

// The curve's own extent plus the pen, and the printed crescent's thickness.
Rect TieValue::MakePiece(GraphicPort* port, Measure* s, Measure* e) {
    const Context& context = Context::Current();
    // The stored heights serve as a fallback when EndHeights fails. The stems are used untested
    // further down, so the caller must have checked them, as LayoutOnPage does.
    int32_t y0 = _startHeight, y3 = _endHeight, inner = 0;
    EndHeights(y0, y3);
    StoreHeights(y0, y3);
    Bend(y0, y3, inner);
    Stem* firstStem = FirstStem();
    Stem* lastStem = LastStem();
    const int32_t u = RunningXInTieValue(context.m1, context.h1, _startX + firstStem->ComputeOrigin(port).h);
    const int32_t z = RunningXInTieValue(context.m2, context.h2, _endX + lastStem->ComputeOrigin(port).h);
    System* systemS = SystemMeasureRel::GetSystem(s);
    System* systemE = SystemMeasureRel::GetSystem(e);
    Page* page = PageSystemRel::GetPage(systemS);
    const int32_t margin = page ? PageLeftMargin(page) : 0;
    Rect piece;
    // A piece that does not hold the first note starts after its measure's clef and key.
    const int32_t left =
        s == context.m1 ? u
                        : (s == context.m2 ? SystemBreakCurve::ReachingStart(s, context.h2) : MeasureLeft(s));
    // Running x becomes page x: 1250 in a system that starts at 1000, with a page margin of 60,
    // gives 310.
    piece.left = left - SystemLeft(systemS) + margin;
    piece.right = (e == context.m2 ? z : MeasureRight(e)) - SystemLeft(systemE) + margin;
    // DrawPiece clips to this rectangle, so it needs at least one unit of room for the pen even
    // when the thickness rounds down to 0.
    const int32_t pad = std::max(1, _thickness * context.lineSpace / kTieValuePercent);
    piece.top = std::min(y0, inner) * context.lineSpace / kTieValueThousandths + context.staffTop +
                SystemTop(systemS) - pad;
    piece.bottom = std::max(y0, inner) * context.lineSpace / kTieValueThousandths + context.staffTop +
                   SystemTop(systemS) + pad;
    if (piece.right < piece.left) std::swap(piece.left, piece.right);
    return piece;
}

void TieValue::ClearPieces() {
    gPieces.clear();
}

const std::vector<TieValue::Piece>& TieValue::Pieces() {
    return gPieces;
}

void TieValue::LayoutOnPage(GraphicPort* port, Page*) {
    // Clearing before the early returns keeps the pieces of the previous tie from being taken for
    // this one's.
    ClearPieces();
    const Context& context = Context::Current();
    if (!context.staff || !FirstStem() || !LastStem()) return;
    ComputeVerticalExtent(port);
    System* s = SystemMeasureRel::GetSystem(context.m1);
    System* e = SystemMeasureRel::GetSystem(context.m2);
    if (!s || !e) return;
    if (s == e) {
        gPieces.push_back({MakePiece(port, context.m1, context.m2), PageSystemRel::GetPage(s), s, false});
        return;
    }
    // Each half is measured with its own note's staff. The context reference sees every switch,
    // because UseStaff changes the same shared object.
    UseStaff(FirstStaff());
    gPieces.push_back({MakePiece(port, context.m1, context.m1), PageSystemRel::GetPage(s), s, false});
    UseStaff(LastStaff());
    if (!Context::Current().staff) return;
    ComputeVerticalExtent(port);
    gPieces.push_back({MakePiece(port, context.m2, context.m2), PageSystemRel::GetPage(e), e, true});
    // Puts the first staff back, as SetTieContext had left it.
    UseStaff(FirstStaff());
}

void TieValue::DrawPiece(GraphicPort* port, Page* page, const Rect& piece, System* system, bool printing,
                         TieHalf half) {
    // The piece is in page units, so the clip is set before the origin moves to the system's
    // frame, in which DrawShape works.
    ScopedClip clip(port, piece);
    port->SetOrigin(OriginH(system, page), OriginV(system));
    DrawShape(port, page, printing, half);
    port->SetOrigin(0, 0);
}

// Each piece is drawn in the frame of its own note's system, with that note's staff.
void TieValue::Draw(GraphicPort* port, Page* page, bool printing) {
    if (!SetTieContext(port, this)) return;
    LayoutOnPage(port, page);
    // Nothing called in this loop may lay out a tie, since that would clear the vector being
    // walked.
    for (const Piece& piece : gPieces) {
        // The layout records pieces for both systems whatever page they are on, so a tie broken
        // across pages draws one half on each.
        if (piece.page != page) continue;
        UseStaff(piece.second ? LastStaff() : FirstStaff());
        const TieHalf half =
            gPieces.size() == 1 ? TieHalf::kWhole : (piece.second ? TieHalf::kReaching : TieHalf::kLeaving);
        if (Context::Current().staff) DrawPiece(port, page, piece.rect, piece.system, printing, half);
    }
    UseStaff(FirstStaff());
}

void TieValue::AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet*) {
    if (!SetTieContext(port, this)) return;
    // Runs the same layout as Draw, so the region matches what is drawn; the layout may also
    // update the stored heights and extent.
    LayoutOnPage(port, page);
    for (const Piece& piece : gPieces)
        if (piece.page == page && !piece.rect.EmptyRect()) rects.push_back(piece.rect);
}
