#include "model/notes/Note.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/NoteHead.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <string>

namespace {
constexpr int32_t kNotePointers[] = {4, 8, 12, 16, 20, 24, 32};
constexpr FieldSwap kNoteSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                    Word32(24), Word32(32), Word32(38), Word16(42), Word32(44)};
constexpr char kNoteAlignLeftEdge = 'l';
constexpr char kAlignRightEdge = 'r';
} // namespace

PERSISTENT_CLASS(Note, "Note", NoteCreator, kNotePointers, kNoteSwaps);

Note::Note(FontSymbol* head, uint8_t side, int16_t step, int32_t, uint8_t accidentalCode, uint8_t hidden)
    : _head(head), _side(side), _accidentalCode(accidentalCode), _step(step), _size(kNormalSize),
      _hidden(hidden) {}

// The head glyph is the document's: only the reference goes.
Note::~Note() {
    ClearPointer(this, _head);
}

Staff* Note::FindStaff() {
    Chords* chord = ChordNoteRel::GetChord(this);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? measureStaff->GetStaff() : nullptr;
}

Staff* Note::GetStaff() {
    Staff* staff = FindStaff();
    Check(staff != nullptr, "ret", "Note.cp", __LINE__);
    return staff;
}

int32_t Note::DrawShift(int32_t lineSpace, bool stemDown, int32_t referenceSize) const {
    if (!_head) return 0;
    switch (NoteHead::ShapeNamed(_head->GetName(), IsGrace())) {
    case NoteHead::Shape::Cross:
        return stemDown ? -((_size - referenceSize) * lineSpace / 100) : 0;
    case NoteHead::Shape::Diamond:
        return lineSpace / 2;
    default:
        return 0;
    }
}

void Note::DrawHead(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                    int32_t measureWidth, int32_t headerWidth, bool printing) {
    if (!_head) return;
    const int32_t pageX = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, x);
    Stem* stem = StemNoteRel::GetStem(this);
    const int32_t drawnY =
        y + DrawShift(lineSpace, stem && !stem->IsUp(), IsGrace() ? kGraceReferenceSize : kNormalSize);
    // Sides 0 and 2 lie right of x, side 1 left of it, as the bounds have them.
    const char alignment = _side == kLeftOfStem ? kAlignRightEdge : kNoteAlignLeftEdge;
    auto draw = [&] { _head->Draw(port, pageX, drawnY, lineSpace, _size, alignment); };
    if (!IsHidden())
        draw();
    else
        DrawPatch::DrawHidden(port, DrawPatch::HiddenKind::Notes, printing, draw);
}

Rect Note::GetHeadBounds(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                         int32_t measureWidth, int32_t headerWidth) {
    if (!_head) return Rect{0, 0, 0, 0};
    const int32_t pageX = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, x);
    Stem* stem = StemNoteRel::GetStem(this);
    const int32_t drawnY =
        y + DrawShift(lineSpace, stem && !stem->IsUp(), IsGrace() ? kGraceReferenceSize : kNormalSize);
    Rect r;
    _head->GetBounds(r, port, lineSpace, _size);
    const int32_t width = r.right - r.left;
    if (_side == kLeftOfStem) return Rect{pageX - width, drawnY + r.top, pageX, drawnY + r.bottom};
    return Rect{pageX, drawnY + r.top, pageX + width, drawnY + r.bottom};
}

int32_t Note::GetDrawnHeadWidth(GraphicPort* port, int32_t lineSpace) {
    if (!_head) return 0;
    Rect r;
    _head->GetDrawnBounds(r, port, lineSpace, _size);
    return r.right - r.left;
}

int32_t Note::GetDrawnHeadPixels(GraphicPort* port, int32_t lineSpace) {
    auto* glyph = dynamic_cast<SimpleFont*>(_head);
    return glyph ? glyph->GetDrawnPixelWidth(port, lineSpace, _size) : 0;
}

int32_t Note::LedgerOffset(GraphicPort* port, Staff* staff, uint8_t valueCode) {
    // The lines are centred on the head as it is drawn, half its width from
    // the x it is aligned on. The width is the ink's at this port's zoom: at a
    // small zoom the drawn glyph can be a pixel wider than its stored bounds
    // scaled down, which would put the centre half a pixel left of the ink's.
    // The fixed shares of the line space below only stand in for a head
    // without a glyph.
    const int32_t e = staff->GetLineSpace() / 2;
    int32_t k = GetDrawnHeadWidth(port, staff->GetLineSpace()) / 2;
    const bool drawn = k > 0;
    if (!drawn) {
        k = e;
        if (valueCode == NoteValue::kWhole) k = e * 3 / 2;
        if (valueCode == NoteValue::kDoubleWhole) k = e * 5 / 2;
    }
    if (_side != kLeftOfStem) return k;
    if (!drawn) return -k;
    // A head left of x is drawn with its last column of ink on x's pixel, so
    // its ink ends a device pixel right of x.
    int32_t pixel = 1;
    port->ScaleFromDevice(pixel);
    return pixel - k;
}

bool Note::LedgerSpan(GraphicPort* port, Staff* staff, int32_t x, int32_t measureLeft, int32_t measureWidth,
                      int32_t headerWidth, int32_t& left, int32_t& right) {
    const int32_t pageX = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, x);
    return staff->LedgerSpanOverInk(port, pageX, GetDrawnHeadPixels(port, staff->GetLineSpace()),
                                    _side == kLeftOfStem, left, right);
}

void Note::DrawLedgerLines(GraphicPort* port, Staff* staff, int32_t step, int32_t x, int32_t measureLeft,
                           int32_t measureWidth, int32_t headerWidth, uint8_t valueCode) {
    // The head's drawn width is measured on the port, so it is asked for only
    // where there are lines to draw.
    if (staff->LedgerLineCount(step) == 0) return;
    int32_t left = 0, right = 0;
    if (LedgerSpan(port, staff, x, measureLeft, measureWidth, headerWidth, left, right))
        staff->DrawLedgerLinesBetween(port, step, left, right);
    else
        staff->DrawLedgerLines(port, step, x, measureLeft, measureWidth, headerWidth,
                               LedgerOffset(port, staff, valueCode));
}

Rect Note::GetLedgerLinesBounds(GraphicPort* port, Staff* staff, int32_t step, int32_t x, int32_t measureLeft,
                                int32_t measureWidth, int32_t headerWidth, uint8_t valueCode) {
    if (staff->LedgerLineCount(step) == 0) return Rect{0, 0, 0, 0};
    int32_t left = 0, right = 0;
    if (LedgerSpan(port, staff, x, measureLeft, measureWidth, headerWidth, left, right))
        return staff->LedgerSpanRect(port, step, left, right);
    return staff->LedgerLinesRect(step, x, measureLeft, measureWidth, headerWidth,
                                  LedgerOffset(port, staff, valueCode));
}

Point Note::GetHeadPosition(GraphicPort* port, Stem* stem, Staff* staff, int32_t measureLeft, bool drawing) {
    return GetHeadPosition(port, stem->ComputeOrigin(port), stem, staff, measureLeft, drawing);
}

namespace {

// Where a head stands on its stem (Note::GetHeadPosition), from its glyph's
// bounds `r` and its shape.
Point HeadPositionOf(const Rect& r, NoteHead::Shape shape, int32_t step, bool shiftedRight,
                     const Point& origin, Stem* stem, Staff* staff, int32_t measureLeft, bool drawing) {
    const int32_t h = staff->GetLineSpace() / 2;
    const int32_t s = step;
    // A slope of 0 can only come from a damaged file: it counts as unset.
    const int32_t slope = stem->GetSlope();
    int32_t x =
        slope == Stem::kSlopeUnset || slope == 0 ? origin.h : (s * h - (measureLeft + origin.h)) / slope;
    if (shiftedRight) x += r.right / 2;
    int32_t offset = s * h - h;
    const bool up = stem->IsUp();
    switch (shape) {
    case NoteHead::Shape::Ordinary:
        break;
    case NoteHead::Shape::Cross:
        offset = drawing || up ? s * h : s * h - 2 * h;
        break;
    case NoteHead::Shape::Diamond:
        offset = drawing ? s * h : s * h - h;
        break;
    case NoteHead::Shape::Other:
        offset = drawing ? s * h - 2 * h : s * h - h;
        break;
    }
    return Point{x, staff->GetBottom() - offset};
}

} // namespace

Point Note::GetHeadPosition(GraphicPort* port, const Point& origin, Stem* stem, Staff* staff,
                            int32_t measureLeft, bool drawing) {
    Rect r{0, 0, 0, 0};
    if (_head) _head->GetBounds(r, port, staff->GetLineSpace(), kNormalSize);
    const NoteHead::Shape shape =
        _head ? NoteHead::ShapeContaining(_head->GetName()) : NoteHead::Shape::Other;
    return HeadPositionOf(r, shape, _step, _side == kShiftedRight, origin, stem, staff, measureLeft, drawing);
}

Note::HeadPositions Note::GetHeadPositions(GraphicPort* port, const Point& origin, Stem* stem, Staff* staff,
                                           int32_t measureLeft) {
    Rect r{0, 0, 0, 0};
    if (_head) _head->GetBounds(r, port, staff->GetLineSpace(), kNormalSize);
    const NoteHead::Shape shape =
        _head ? NoteHead::ShapeContaining(_head->GetName()) : NoteHead::Shape::Other;
    const bool shifted = _side == kShiftedRight;
    return HeadPositions{HeadPositionOf(r, shape, _step, shifted, origin, stem, staff, measureLeft, true),
                         HeadPositionOf(r, shape, _step, shifted, origin, stem, staff, measureLeft, false)};
}

// A copy keeps the head's size: cue-size notes pasted or extracted stay
// cue-size. The copy is new, so no edit step needs to hear of the size.
Note* Note::Clone(GraphicPort* port) {
    auto* copy = new Note(_head ? AcquireInCopyDestination(port, _head) : nullptr, _side, _step, 0,
                          _accidentalCode, _hidden);
    copy->_size = _size;
    return copy;
}

Note* Note::CloneToDocument(GraphicPort* port, Document* document) {
    FontSymbol* head =
        _head ? AcquireFontSymbol(port, document, std::string(_head->GetName()).c_str()) : nullptr;
    auto* copy = new Note(head, _side, _step, 0, _accidentalCode, _hidden);
    copy->_size = _size;
    return copy;
}
