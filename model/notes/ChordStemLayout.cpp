/*
 * Places the notes, stem line, flags and stroke of one stem, then draws or measures them from the
 * same stored positions. The constructor copies the measure context, collects the notes that can
 * be placed and picks the head the stem starts from and the staff of its free end; the later
 * methods only read this state. When no note can be placed, the stem pointer and end staff stay
 * null, so Draw and Extents return before they use them. Draw and Extents must cover the same
 * parts, so a part added to one belongs in the other.
 */
#include "model/notes/ChordStemLayout.h"

#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Flag.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>

namespace {
// The stroke of a slashed grace chord: half a line space each way.
constexpr int32_t kStrokePercent = 50;

// A note without a chord and a note whose chord is in no voice both give false, so the constructor
// skips them before asking for a staff.
bool InAVoice(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    return chord && VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) != nullptr;
}

} // namespace

ChordStemLayout::ChordStemLayout(GraphicPort* port, Stem* stem, uint8_t valueCode)
    : _port(port), _stem(stem), _valueCode(valueCode) {
    // The measure's geometry is copied here, so later calls on this layout keep these values even
    // if the current context changes.
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    _measureLeft = context.measureLeft;
    _measureWidth = context.measureWidth;
    _headerWidth = context.headerWidth;

    // The stem's origin is the same for each of its notes: it is found once.
    for (GenericNote* generic : Children<StemNoteRel>(stem)) {
        auto* note = dynamic_cast<Note*>(generic);
        Staff* staff = note && InAVoice(note) ? note->FindStaff() : nullptr;
        if (!staff) continue;
        // An empty list means this is the first note that can be placed; a stem without such a
        // note is not asked for its origin at all. The origin must be known before the head
        // positions, which are computed from it.
        if (_notes.empty()) _origin = stem->ComputeOrigin(port);
        const Note::HeadPositions at = note->GetHeadPositions(port, _origin, stem, staff, _measureLeft);
        _notes.push_back({note, staff, at.draw, at.attach});
    }
    if (_notes.empty()) return;

    // A down stem hangs from the highest head, an up stem rises from the lowest;
    // the free end is measured on the staff of the note at the other end.
    const bool up = stem->IsUp();
    // This points into _notes, so it is taken only after the last push_back, which could move the
    // elements. The notes run from the highest to the lowest: with three notes, an up stem starts
    // at index 2 and ends on the staff of index 0, a down stem the reverse. With one note both
    // ends use the same entry.
    _stemFrom = up ? &_notes.back() : &_notes.front();
    _endStaff = up ? _notes.front().staff : _notes.back().staff;
    // The flags hang from the end as drawn.
    _flagAt = Point{_origin.h, stem->DrawnEndY(_origin.v + _endStaff->GetTop())};
    // Any placed note would do to find the chord, and it has one, since InAVoice checked that. The
    // stroke needs a grace chord, a nonzero slash and at least one flag to cross.
    auto* grace = dynamic_cast<GraceChord*>(ChordNoteRel::GetChord(_notes.back().note));
    _slash = grace && grace->GetSlash() != 0 && !Flags().empty();
}

// Walks the stem's attributes on each call and keeps the flags only; other attributes, such as
// beam markers, are dropped by the cast.
std::vector<Flag*> ChordStemLayout::Flags() const {
    std::vector<Flag*> flags;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(_stem))
        if (auto* flag = dynamic_cast<Flag*>(attribute)) flags.push_back(flag);
    return flags;
}

void ChordStemLayout::StrokeEnds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
    // Integer division rounds down: a line space of 25 gives d = 12.
    const int32_t d = _endStaff->GetLineSpace() * kStrokePercent / 100;
    // The flag position is in thousandths of the measure's width, while the stroke is drawn in
    // page units, so x is converted before d is added or subtracted.
    const int32_t x = DrawPatch::MeasurePageX(_measureLeft, _measureWidth, _headerWidth, _flagAt.h);
    const int32_t y = _flagAt.v;
    x1 = x - d;
    // The left end lies 2d from the stem's end towards the heads. With d = 10 and the stem's end
    // at (100, 300), an up stem gets (90, 320) to (110, 300) and a down stem (90, 280) to (110,
    // 300).
    y1 = _stem->IsUp() ? y + 2 * d : y - 2 * d;
    x2 = x + d;
    y2 = y;
}

Rect ChordStemLayout::StrokeBounds() const {
    int32_t x1, y1, x2, y2;
    StrokeEnds(x1, y1, x2, y2);
    // The left end is below the right one on an up stem and above it on a down stem, so top and
    // bottom have to be sorted.
    return Rect{x1, std::min(y1, y2), x2, std::max(y1, y2)};
}

void ChordStemLayout::Draw(bool printing) {
    if (_notes.empty()) return;
    auto drawLedgerLines = [&](const PlacedNote& placed) {
        placed.note->DrawLedgerLines(_port, placed.staff, placed.note->GetStep(), placed.draw.h, _measureLeft,
                                     _measureWidth, _headerWidth, _valueCode);
    };
    // A hidden note shown in grey or printed keeps its ledger lines, as a
    // hidden rest does. They go first, so that the black lines of the
    // chord's shown notes cover the lines they share.
    for (const PlacedNote& placed : _notes)
        if (placed.note->IsHidden())
            DrawPatch::DrawHidden(_port, DrawPatch::HiddenKind::Notes, printing,
                                  [&] { drawLedgerLines(placed); });
    for (const PlacedNote& placed : _notes) {
        const int32_t ls = placed.staff->GetLineSpace();
        placed.note->DrawHead(_port, placed.draw.h, placed.draw.v, ls, _measureLeft, _measureWidth,
                              _headerWidth, printing);
        // The ledger lines of hidden notes were handled in the first pass and are left out here,
        // or they would be drawn over the black ones.
        if (!placed.note->IsHidden()) drawLedgerLines(placed);
    }
    // A value without a stem ends here with heads and ledger lines; flags and stroke are skipped
    // with the stem.
    if (!NoteValue::HasStem(_valueCode)) return;
    _stem->Draw(_port, _origin, _stemFrom->attach.h, _stemFrom->attach.v, _measureLeft, _endStaff->GetTop(),
                _measureWidth, _headerWidth, printing);
    // Flags and stroke belong to the stem: a hidden stem hides them too.
    auto drawFlags = [&] {
        // Kept as a callable so that the visible path and DrawHidden paint exactly the same flags
        // and stroke.
        for (Flag* flag : Flags())
            flag->Draw(_port, _flagAt.h, _flagAt.v, _endStaff->GetLineSpace(), _measureLeft, _measureWidth,
                       _headerWidth);
        if (!_slash) return;
        int32_t x1, y1, x2, y2;
        StrokeEnds(x1, y1, x2, y2);
        _port->DrawLine(x1, y1, x2, y2);
    };
    if (_stem->IsVisible())
        drawFlags();
    else
        DrawPatch::DrawHidden(_port, DrawPatch::HiddenKind::Stems, printing, drawFlags);
}

Rect ChordStemLayout::HeadBounds() {
    Rect bounds{0, 0, 0, 0};
    for (const PlacedNote& placed : _notes)
        bounds = bounds.RectUnion(placed.note->GetHeadBounds(_port, placed.draw.h, placed.draw.v,
                                                             placed.staff->GetLineSpace(), _measureLeft,
                                                             _measureWidth, _headerWidth));
    return bounds;
}

// Finds the note by pointer identity among the placed notes, and uses the same position that Draw
// gives the head.
Rect ChordStemLayout::NoteHeadBounds(const Note* note) {
    for (const PlacedNote& placed : _notes)
        if (placed.note == note)
            return placed.note->GetHeadBounds(_port, placed.draw.h, placed.draw.v,
                                              placed.staff->GetLineSpace(), _measureLeft, _measureWidth,
                                              _headerWidth);
    return Rect{0, 0, 0, 0};
}

Rect ChordStemLayout::Bounds() {
    return Extents(false);
}

Rect ChordStemLayout::InkBounds() {
    return Extents(true);
}

Rect ChordStemLayout::InkBounds(Rect& heads) {
    return Extents(true, &heads);
}

Rect ChordStemLayout::Extents(bool inkOnly, Rect* heads) {
    Rect bounds = HeadBounds();
    // Stored before the early return, so the caller's rectangle is also set when no note is
    // placed.
    if (heads) *heads = bounds;
    if (_notes.empty()) return bounds;
    for (const PlacedNote& placed : _notes) {
        const Rect ledger =
            placed.note->GetLedgerLinesBounds(_port, placed.staff, placed.note->GetStep(), placed.draw.h,
                                              _measureLeft, _measureWidth, _headerWidth, _valueCode);
        if (!ledger.EmptyRect()) bounds = bounds.RectUnion(ledger);
    }
    if (!NoteValue::HasStem(_valueCode)) return bounds;
    // The stem line is the only part that differs between the two kinds of bounds; heads, ledger
    // lines, flags and stroke are measured the same way for both.
    const Rect line =
        inkOnly ? _stem->GetLineInk(_origin, _stemFrom->attach.h, _stemFrom->attach.v, _measureLeft,
                                    _endStaff->GetTop(), _measureWidth, _headerWidth)
                : _stem->GetLineBounds(_origin, _stemFrom->attach.h, _stemFrom->attach.v, _measureLeft,
                                       _endStaff->GetTop(), _measureWidth, _headerWidth);
    bounds = bounds.RectUnion(line);
    for (Flag* flag : Flags())
        bounds = bounds.RectUnion(flag->GetFlagBounds(_port, _flagAt.h, _flagAt.v, _endStaff->GetLineSpace(),
                                                      _measureLeft, _measureWidth, _headerWidth));
    if (_slash) bounds = bounds.RectUnion(StrokeBounds());
    return bounds;
}
