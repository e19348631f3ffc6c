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
#include "port/WinPort.h"

#include <algorithm>

namespace {
// The stroke of a slashed grace chord: half a line space each way.
constexpr int32_t kStrokePercent = 50;

// A ledger line reaches beyond its head's ink by this share of the line
// space on each side (hundredths), the same number of device pixels on both.
constexpr int32_t kLedgerOverhangPercent = 35;
// How far from the port's own conversion the page x of a device column is
// looked for, in page units.
constexpr int32_t kColumnSearchLimit = 64;

bool InAVoice(Note* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    return chord && VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) != nullptr;
}

int32_t DeviceLengthInChordStemLayout(const GraphicPort* port, int32_t length) {
    port->ScaleToDevice(length);
    return length;
}

// A page length (before the port's origin is added) that the port scales to
// the device length: the port truncates, so its way back may land a unit short.
int32_t PageLengthOfColumnInChordStemLayout(const GraphicPort* port, int32_t column) {
    int32_t length = column;
    port->ScaleFromDevice(length);
    for (int32_t tries = 0; tries < kColumnSearchLimit; ++tries) {
        const int32_t scaled = DeviceLengthInChordStemLayout(port, length);
        if (scaled == column) break;
        length += scaled < column ? 1 : -1;
    }
    return length;
}
} // namespace

ChordStemLayout::ChordStemLayout(GraphicPort* port, Stem* stem, uint8_t valueCode)
    : _port(port), _stem(stem), _valueCode(valueCode) {
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    _measureLeft = context.measureLeft;
    _measureWidth = context.measureWidth;
    _headerWidth = context.headerWidth;

    for (GenericNote* generic : Children<StemNoteRel>(stem)) {
        auto* note = dynamic_cast<Note*>(generic);
        Staff* staff = note && InAVoice(note) ? note->FindStaff() : nullptr;
        if (!staff) continue;
        _notes.push_back({note, staff, note->GetHeadPosition(port, stem, staff, _measureLeft, true),
                          note->GetHeadPosition(port, stem, staff, _measureLeft, false)});
    }
    if (_notes.empty()) return;

    // A down stem hangs from the highest head, an up stem rises from the lowest;
    // the free end is measured on the staff of the note at the other end.
    const bool up = stem->IsUp();
    _stemFrom = up ? &_notes.back() : &_notes.front();
    _endStaff = up ? _notes.front().staff : _notes.back().staff;
    const Point origin = stem->ComputeOrigin(port);
    _flagAt = Point{origin.h, origin.v + _endStaff->GetTop()};
    auto* grace = dynamic_cast<GraceChord*>(ChordNoteRel::GetChord(_notes.back().note));
    _slash = grace && grace->GetSlash() != 0 && !Flags().empty();
}

std::vector<Flag*> ChordStemLayout::Flags() const {
    std::vector<Flag*> flags;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(_stem))
        if (auto* flag = dynamic_cast<Flag*>(attribute)) flags.push_back(flag);
    return flags;
}

// The head's drawn width is measured on the port, so it is asked for only
// where the note has lines to centre.
bool ChordStemLayout::HasLedgerLines(const PlacedNote& placed) const {
    return placed.staff->LedgerLineCount(placed.note->GetStep()) != 0;
}

int32_t ChordStemLayout::LedgerOffset(const PlacedNote& placed) const {
    // The lines are centred on the head as it is drawn, half its width from
    // the x it is aligned on. The width is the ink's at this port's zoom: at a
    // small zoom the drawn glyph can be a pixel wider than its stored bounds
    // scaled down, which would put the centre half a pixel left of the ink's.
    // The fixed shares of the line space below only stand in for a head
    // without a glyph.
    const int32_t e = placed.staff->GetLineSpace() / 2;
    int32_t k = placed.note->GetDrawnHeadWidth(_port, placed.staff->GetLineSpace()) / 2;
    const bool drawn = k > 0;
    if (!drawn) {
        k = e;
        if (_valueCode == NoteValue::kWhole) k = e * 3 / 2;
        if (_valueCode == NoteValue::kDoubleWhole) k = e * 5 / 2;
    }
    if (placed.note->GetSide() != Note::kLeftOfStem) return k;
    if (!drawn) return -k;
    // A head left of x is drawn with its last column of ink on x's pixel, so
    // its ink ends a device pixel right of x.
    int32_t pixel = 1;
    _port->ScaleFromDevice(pixel);
    return pixel - k;
}

bool ChordStemLayout::LedgerSpan(const PlacedNote& placed, int32_t& left, int32_t& right) const {
    // Only a port that paints pixels has ink to measure.
    auto* pixels = dynamic_cast<WinPort*>(_port);
    if (!pixels || !pixels->GetHDC()) return false;
    const int32_t lineSpace = placed.staff->GetLineSpace();
    const int32_t ink = placed.note->GetDrawnHeadPixels(_port, lineSpace);
    if (ink <= 0) return false;
    // The head's ink in device columns, as DrawChar lays the glyph: its left
    // ink column on x's column, or its right one for a head left of x.
    const int32_t origin = _port->GetOrigin().h;
    const int32_t x = DrawPatch::MeasurePageX(_measureLeft, _measureWidth, _headerWidth, placed.draw.h);
    const int32_t column = DeviceLengthInChordStemLayout(_port, x - origin);
    const bool leftOfX = placed.note->GetSide() == Note::kLeftOfStem;
    const int32_t inkLeft = leftOfX ? column - ink + 1 : column;
    const int32_t inkRight = leftOfX ? column : column + ink - 1;
    // The overhang rounded to whole pixels, at least one.
    const int32_t overhangTwice =
        DeviceLengthInChordStemLayout(_port, 2 * lineSpace * kLedgerOverhangPercent / 100);
    const int32_t overhang = std::max<int32_t>(1, (overhangTwice + 1) / 2);
    // A line leaves out its end point's pixel.
    left = origin + PageLengthOfColumnInChordStemLayout(_port, inkLeft - overhang);
    right = origin + PageLengthOfColumnInChordStemLayout(_port, inkRight + overhang + 1);
    return true;
}

void ChordStemLayout::StrokeEnds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
    const int32_t d = _endStaff->GetLineSpace() * kStrokePercent / 100;
    const int32_t x = DrawPatch::MeasurePageX(_measureLeft, _measureWidth, _headerWidth, _flagAt.h);
    const int32_t y = _flagAt.v;
    x1 = x - d;
    y1 = _stem->IsUp() ? y + 2 * d : y - 2 * d;
    x2 = x + d;
    y2 = y;
}

Rect ChordStemLayout::StrokeBounds() const {
    int32_t x1, y1, x2, y2;
    StrokeEnds(x1, y1, x2, y2);
    return Rect{x1, std::min(y1, y2), x2, std::max(y1, y2)};
}

void ChordStemLayout::Draw(bool printing) {
    if (_notes.empty()) return;
    for (const PlacedNote& placed : _notes) {
        const int32_t ls = placed.staff->GetLineSpace();
        placed.note->DrawHead(_port, placed.draw.h, placed.draw.v, ls, _measureLeft, _measureWidth,
                              _headerWidth, printing);
        if (placed.note->IsHidden() || !HasLedgerLines(placed)) continue;
        int32_t left = 0, right = 0;
        if (LedgerSpan(placed, left, right))
            placed.staff->DrawLedgerLinesBetween(_port, placed.note->GetStep(), left, right);
        else
            placed.staff->DrawLedgerLines(_port, placed.note->GetStep(), placed.draw.h, _measureLeft,
                                          _measureWidth, _headerWidth, LedgerOffset(placed));
    }
    if (!NoteValue::HasStem(_valueCode)) return;
    _stem->Draw(_port, _stemFrom->attach.h, _stemFrom->attach.v, _measureLeft, _endStaff->GetTop(),
                _measureWidth, _headerWidth, printing);
    // Flags and stroke belong to the stem: a hidden stem hides them too.
    auto drawFlags = [&] {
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

Rect ChordStemLayout::NoteHeadBounds(const Note* note) {
    for (const PlacedNote& placed : _notes)
        if (placed.note == note)
            return placed.note->GetHeadBounds(_port, placed.draw.h, placed.draw.v,
                                              placed.staff->GetLineSpace(), _measureLeft, _measureWidth,
                                              _headerWidth);
    return Rect{0, 0, 0, 0};
}

Rect ChordStemLayout::Bounds() {
    Rect bounds = HeadBounds();
    if (_notes.empty()) return bounds;
    for (const PlacedNote& placed : _notes) {
        if (!HasLedgerLines(placed)) continue;
        int32_t left = 0, right = 0;
        if (LedgerSpan(placed, left, right)) {
            // A device pixel more on each side: the span was measured on the
            // port's origin of the moment, which may differ from drawing's.
            int32_t pixel = 1;
            _port->ScaleFromDevice(pixel);
            bounds = bounds.RectUnion(placed.staff->LedgerLinesRectBetween(
                placed.note->GetStep(), left - pixel - 1, right + pixel + 1));
        } else {
            bounds = bounds.RectUnion(placed.staff->LedgerLinesRect(placed.note->GetStep(), placed.draw.h,
                                                                    _measureLeft, _measureWidth, _headerWidth,
                                                                    LedgerOffset(placed)));
        }
    }
    if (!NoteValue::HasStem(_valueCode)) return bounds;
    bounds =
        bounds.RectUnion(_stem->GetLineBounds(_port, _stemFrom->attach.h, _stemFrom->attach.v, _measureLeft,
                                              _endStaff->GetTop(), _measureWidth, _headerWidth));
    for (Flag* flag : Flags())
        bounds = bounds.RectUnion(flag->GetFlagBounds(_port, _flagAt.h, _flagAt.v, _endStaff->GetLineSpace(),
                                                      _measureLeft, _measureWidth, _headerWidth));
    if (_slash) bounds = bounds.RectUnion(StrokeBounds());
    return bounds;
}
