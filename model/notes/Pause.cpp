/*
 * Draws, measures, hit-tests and copies rests, and answers their duration from value code, dots
 * and tuplet marks. Draw and GetPageBounds first fill the shared VoiceSymbolContext, which
 * DrawInContext, GetBounds, Place and the ledger helpers then read; calling those without it would
 * use another symbol's geometry. Bounds, hit tests and region tests all go through GetPageBounds.
 * DrawAt and GetGlyphRect stand apart: they take their geometry as arguments and leave the context
 * alone.
 */
#include "model/notes/Pause.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Dot.h"
#include "model/notes/NoteValue.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kPausePointers[] = {4, 8, 12, 20, 30};
// The hidden flag at 46 is a single byte, so it has no swap entry; a wider field added to the
// record would need one.
constexpr FieldSwap kPauseSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(20),
                                     Word32(30), Word32(34), Word32(38), Word32(42)};
constexpr int32_t kPauseGlyphSize = 100;
constexpr char kPauseAlignLeftEdge = 'l';
constexpr int32_t kPauseThousandths = 1000;

// An empty rectangle comes back as zeros instead of being shifted, so a missing glyph extent never
// turns into a position on the page.
Rect MovedInPause(Rect rect, int32_t dx, int32_t dy) {
    if (rect.EmptyRect()) return Rect{0, 0, 0, 0};
    return Rect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
} // namespace

PERSISTENT_CLASS(Pause, "Pause", PauseCreator, kPausePointers, kPauseSwaps);

Pause::Pause(FontSymbol* glyph, int32_t x, int32_t y, uint8_t valueCode) : BeamSymbol(valueCode) {
    _glyph = glyph;
    _xOffset = x;
    _yOffset = y;
}

// The glyph is the document's: only the reference goes.
Pause::~Pause() {
    ClearPointer(this, _glyph);
}

const char* Pause::GlyphName(uint8_t valueCode) {
    switch (valueCode) {
    case NoteValue::kDoubleWhole:
        return "PausaDoppioIntero";
    case NoteValue::kWhole:
        return "PausaIntero";
    case NoteValue::kHalf:
        return "PausaMeta";
    case NoteValue::kQuarter:
        return "Pausa4";
    case 8:
        return "Pausa8";
    case 16:
        return "Pausa16";
    case 32:
        return "Pausa32";
    case 64:
        return "Pausa64";
    case NoteValue::kHundredTwentyEighth:
        return "Pausa128";
    default:
        return nullptr;
    }
}

// The constructor takes only glyph, offsets and value, so the hidden flag and beam y are set
// afterwards. Dots, tuplet marks and beam markers hang on relations and are not copied here.
Pause* Pause::Clone(GraphicPort* port) {
    auto* copy =
        new Pause(_glyph ? AcquireInCopyDestination(port, _glyph) : nullptr, _xOffset, _yOffset, _value);
    copy->_hidden = _hidden;
    copy->_beamY = _beamY;
    return copy;
}

Pause* Pause::CloneToDocument(GraphicPort* port, Document* document) {
    // The name goes through a std::string to get a terminated C string; that temporary lives until
    // the acquiring call has returned.
    FontSymbol* glyph =
        _glyph ? AcquireFontSymbol(port, document, std::string(_glyph->GetName()).c_str()) : nullptr;
    auto* copy = new Pause(glyph, _xOffset, _yOffset, _value);
    copy->_hidden = _hidden;
    copy->_beamY = _beamY;
    return copy;
}

void Pause::SetOffset(int32_t x, int32_t y) {
    // Touch comes before the two assignments and serves both.
    MemoryManager::Touch(this);
    _xOffset = x;
    _yOffset = y;
}

// Climbs from the rest to its voice, then to the measure staff and its staff; a rest not yet
// linked into a voice gives null, which callers must expect.
Staff* Pause::GetStaff() {
    Voice* voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(this));
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? measureStaff->GetStaff() : nullptr;
}

// With the staff top at 500 and a stored beam y of 30 this gives 530. Storing the distance lets
// the meeting point follow the staff when it moves.
int32_t Pause::GetStaffY() {
    Staff* staff = GetStaff();
    return staff ? staff->GetTop() + _beamY : _beamY;
}

// The inverse of GetStaffY: 530 on a staff with its top at 500 stores 30. Link the rest to its
// voice first, since without a staff y is stored unchanged.
void Pause::SetStaffY(int32_t y) {
    Staff* staff = GetStaff();
    SetField(this, _beamY, staff ? y - staff->GetTop() : y);
}

BeamMarker* Pause::GetBeamMarker() {
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(static_cast<BeamSymbol*>(this)))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return marker;
    return nullptr;
}

bool Pause::HasRestStem() {
    BeamMarker* marker = GetBeamMarker();
    return marker && marker->HasRestStem();
}

// A half rest with one dot and no tuplet lasts 0.5 × 1.5 × 1000 = 750.
double Pause::GetDuration() {
    return NoteValue::Duration(_value, GetDotCount(), GetTupletFactor());
}

// The search stops at the first Dot, whose own count covers double and triple dots; counts of
// further Dot objects are not added.
int Pause::GetDotCount() {
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(AsVoiceSymbol(this)))
        if (auto* dot = dynamic_cast<Dot*>(attribute)) return dot->GetCount();
    return 0;
}

double Pause::GetTupletFactor() {
    return VoiceSymbol::TupletFactorOf(AsVoiceSymbol(this));
}

int32_t Pause::LedgerStep(int32_t y, int32_t staffBottom, int32_t lineSpace) const {
    if (_value != NoteValue::kWhole && _value != NoteValue::kHalf) return 0;
    // With staff bottom 140 and line space 20, a rest at y 40 is at step 100 / 10 + 1 = 11, so a
    // whole rest returns 13 and a half rest 12. At y 170 the step is -2, giving -1 and -3.
    // Positions within the staff are not filtered out here; the callers ask the staff's
    // LedgerLineCount.
    const int32_t step = (staffBottom - y) / (lineSpace / 2) + 1;
    // A whole rest hangs half a space below its line, a half rest sits on it.
    if (_value == NoteValue::kWhole) return step < 0 ? step + 1 : step + 2;
    return step < 0 ? step - 1 : step + 1;
}

Point Pause::Place() const {
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    // The y offset is multiplied before it is divided: 1500 at line space 20 is 30 units below the
    // staff top.
    return Point{context.PageX(_xOffset),
                 context.staffTop + _yOffset * context.lineSpace / kPauseThousandths};
}

// Ledger lines are centred under the glyph's ink (half a line space right of
// the rest's x when it has no glyph) where the port measures no ink.
int32_t Pause::LedgerOffset(GraphicPort* port, int32_t lineSpace) const {
    if (!_glyph) return lineSpace / 2;
    Rect glyph;
    _glyph->GetBounds(glyph, port, lineSpace, kPauseGlyphSize);
    // Ink from 2 to 22 puts the centre at 12, measured from the rest's x.
    return glyph.EmptyRect() ? lineSpace / 2 : (glyph.left + glyph.right) / 2;
}

// The lines run over the glyph's ink as the port paints it (its left ink
// column on the rest's x), reaching past it as far as a note head's do.
bool Pause::LedgerSpan(GraphicPort* port, Staff* staff, int32_t x, int32_t lineSpace, int32_t& left,
                       int32_t& right) const {
    // The cast also yields null for a missing glyph. False tells the caller to fall back on lines
    // centred by LedgerOffset, and left and right are then not to be used.
    auto* glyph = dynamic_cast<SimpleFont*>(_glyph);
    if (!glyph) return false;
    return staff->LedgerSpanOverInk(port, x, glyph->GetDrawnPixelWidth(port, lineSpace, kPauseGlyphSize),
                                    false, left, right);
}

void Pause::DrawLedgerLinesAt(GraphicPort* port, Staff* staff, int32_t step, int32_t measureLeft,
                              int32_t measureWidth, int32_t headerWidth, int32_t lineSpace) const {
    if (staff->LedgerLineCount(step) == 0) return;
    int32_t left = 0, right = 0;
    // The span over the painted ink is preferred; the centred lines serve when LedgerSpan has
    // none.
    if (LedgerSpan(port, staff, MeasurePageX(measureLeft, measureWidth, headerWidth, _xOffset), lineSpace,
                   left, right))
        staff->DrawLedgerLinesBetween(port, step, left, right);
    else
        staff->DrawLedgerLines(port, step, _xOffset, measureLeft, measureWidth, headerWidth,
                               LedgerOffset(port, lineSpace));
}

// Makes the same choice between span and centred lines as DrawLedgerLinesAt. Change both together,
// or the bounds will no longer match the lines drawn.
Rect Pause::LedgerRect(GraphicPort* port, int32_t step, int32_t lineSpace) const {
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    Staff* staff = context.staff;
    if (staff->LedgerLineCount(step) == 0) return Rect{0, 0, 0, 0};
    int32_t left = 0, right = 0;
    if (LedgerSpan(port, staff, context.PageX(_xOffset), lineSpace, left, right))
        return staff->LedgerSpanRect(port, step, left, right);
    return staff->LedgerLinesRect(step, _xOffset, context.measureLeft, context.measureWidth,
                                  context.headerWidth, LedgerOffset(port, lineSpace));
}

void Pause::DrawLedgers(GraphicPort* port, int32_t step, int32_t lineSpace) const {
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    DrawLedgerLinesAt(port, context.staff, step, context.measureLeft, context.measureWidth,
                      context.headerWidth, lineSpace);
}

void Pause::DrawInContext(GraphicPort* port, bool printing) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    if (!context.staff) return;
    const Point at = Place();
    const int32_t step = LedgerStep(at.v, context.staffBottom, context.lineSpace);
    // Kept as one callable so that hidden and visible rests go through the same steps, ledger
    // lines before glyph.
    auto drawRest = [&] {
        if (step != 0) DrawLedgers(port, step, context.lineSpace);
        if (_glyph) _glyph->Draw(port, at.h, at.v, context.lineSpace, kPauseGlyphSize, kPauseAlignLeftEdge);
    };
    if (IsHidden())
        DrawHidden(port, HiddenKind::Rests, printing, drawRest);
    else
        drawRest();
    // The stem stroke is outside drawRest, so it does not pass through DrawHidden. HasRestStem
    // being true also guarantees that the marker fetched next is not null.
    if (!HasRestStem()) return;
    BeamMarker* marker = GetBeamMarker();
    Beam* beam = BeamBeamMarkerRel::GetBeam(marker);
    if (!beam) return;
    // Rests join full-pen beams only (grace beams hold no rests).
    Staff* beamStaff = beam->GetStaff();
    // The spacing of beam levels follows the beam's staff, and the rest's own line space stands in
    // when the beam has none.
    const int32_t lineSpace = beamStaff ? beamStaff->GetLineSpace() : context.lineSpace;
    marker->DrawStemExtension(port, context.measureLeft, beam->GetDirection(),
                              Beam::FullPenLevelStep(lineSpace), context.measureWidth, context.headerWidth);
}

Rect Pause::GetBounds(GraphicPort* port) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    if (!_glyph || !context.staff) return Rect{0, 0, 0, 0};
    Rect glyph;
    _glyph->GetBounds(glyph, port, context.lineSpace, kPauseGlyphSize);
    const Point at = Place();
    Rect bounds = MovedInPause(glyph, at.h, at.v);
    // An empty glyph rectangle returns before the stretch, which would otherwise grow it from the
    // zero corner down to the beam.
    if (bounds.EmptyRect() || !HasRestStem()) return bounds;
    // The stroke runs from the rest to where the beam meets it.
    const int32_t beamAt = context.staffTop + _beamY;
    // A glyph from 80 to 110 with the beam at 40 becomes 40 to 110; a beam at 150 gives 80 to 150.
    // A beam level with the glyph changes nothing.
    bounds.top = std::min(bounds.top, beamAt);
    bounds.bottom = std::max(bounds.bottom, beamAt);
    return bounds;
}

// Staff top and line space come from the rest's own staff, so this works without a context; ledger
// lines and stem stroke are left out.
Rect Pause::GetGlyphRect(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth) {
    Staff* staff = GetStaff();
    if (!_glyph || !staff) return Rect{0, 0, 0, 0};
    const int32_t ls = staff->GetLineSpace();
    Rect glyph;
    _glyph->GetBounds(glyph, port, ls, kPauseGlyphSize);
    return MovedInPause(glyph, MeasurePageX(measureLeft, measureWidth, headerWidth, _xOffset),
                        staff->GetTop() + _yOffset * ls / kPauseThousandths);
}

Rect Pause::GetPageBounds(GraphicPort* port) {
    // The context must be filled before GetBounds and Place read it. This replaces whatever
    // symbol's context was current.
    if (!SetVoiceSymbolContext(AsVoiceSymbol(this), port)) return Rect{0, 0, 0, 0};
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    Rect bounds = GetBounds(port);
    const int32_t step = LedgerStep(Place().v, context.staffBottom, context.lineSpace);
    if (step != 0) bounds = bounds.RectUnion(LedgerRect(port, step, context.lineSpace));
    // System coordinates become page units by taking off the drawing origin: with an origin of
    // -300, 50 becomes 350.
    return MovedInPause(bounds, -context.OriginH(), -context.OriginV());
}

void Pause::Draw(GraphicPort* port, Page*, bool printing) {
    if (!SetVoiceSymbolContext(AsVoiceSymbol(this), port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Current();
    // The port's origin is moved so that DrawInContext can work in system coordinates, and set
    // back to 0 afterwards so that later drawing is not displaced.
    port->SetOrigin(context.OriginH(), context.OriginV());
    DrawInContext(port, printing);
    port->SetOrigin(0, 0);
}

void Pause::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect bounds = GetPageBounds(port);
    if (!bounds.EmptyRect()) rects.push_back(bounds);
}

bool Pause::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const Rect bounds = GetPageBounds(port);
    if (bounds.EmptyRect()) return false;
    return bounds.left < h && h < bounds.right && bounds.top < v && v < bounds.bottom;
}

bool Pause::IntersectsRegion(GraphicPort* port, Page*, WRegion* region) {
    return RectMeetsRegion(port, GetPageBounds(port), region);
}

void Pause::DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                   int32_t staffTop, int32_t staffBottom, int32_t lineSpace) {
    constexpr int32_t kSmallestLineSpace = 2;
    // LedgerStep divides by half the line space in whole numbers, so a line space below 2 would
    // divide by zero. A measure no wider than its header has no usable width to place the rest in.
    if (lineSpace < kSmallestLineSpace || measureWidth <= headerWidth) return;
    const int32_t x = MeasurePageX(measureLeft, measureWidth, headerWidth, _xOffset);
    const int32_t y = staffTop + _yOffset * lineSpace / kPauseThousandths;
    if (_glyph) _glyph->Draw(port, x, y, lineSpace, kPauseGlyphSize, kPauseAlignLeftEdge);
    // Each attached beam marker draws its beam at the given geometry, so the beams follow the
    // drag.
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(static_cast<BeamSymbol*>(this)))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
            marker->DrawBeam(port, measureLeft, measureWidth, headerWidth);
    Staff* staff = GetStaff();
    const int32_t step = LedgerStep(y, staffBottom, lineSpace);
    // The glyph needs no staff, but the ledger lines are drawn by the staff itself, so a rest
    // without one goes without them.
    if (staff && step != 0)
        DrawLedgerLinesAt(port, staff, step, measureLeft, measureWidth, headerWidth, lineSpace);
}
