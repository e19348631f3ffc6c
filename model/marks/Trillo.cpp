/*
 * Draws a trill as a sign glyph followed by a row of wave glyphs reaching toward an end point, and
 * computes the vertical room this takes. The two ends are found through the marks by EndsInTrillo,
 * and each has its own stored offset. The glyphs belong to a document, so copying a trill acquires
 * them again by name and ReleaseGlyphs gives them back. DrawShape and PieceExtent place the glyphs
 * by the same measures and must be changed together.
 */
#include "model/marks/Trillo.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <string>

namespace {
constexpr const char* kTrilloFile = "Trillo";
// The offsets in both tables follow the layout of the record; a field that moves in the class has
// to move here as well.
constexpr int32_t kTrilloPointers[] = {4, 8, 12};
constexpr FieldSwap kTrilloSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                      Word32(20), Word32(24), Word32(28), Word32(32)};
constexpr int32_t kTrilloGlyphSize = 100;
constexpr char kTrilloAlignLeftEdge = 'l';
using EndsInTrillo = StaffSpannerEnds<TrilloMarkTrilloRel>;

FontSymbol* Reacquire(GraphicPort* port, Document* document, FontSymbol* glyph) {
    // The temporary string supplies the terminating 0 and lives until the call has returned. A
    // missing glyph stays missing in the copy.
    return glyph ? AcquireFontSymbol(port, document, std::string(glyph->GetName()).c_str()) : nullptr;
}
} // namespace

PERSISTENT_CLASS(Trillo, "Trillo", TrilloCreator, kTrilloPointers, kTrilloSwaps);

Trillo::Trillo(FontSymbol* sign, FontSymbol* wave, int32_t startX, int32_t startY, int32_t endX, int32_t endY)
    : _sign(sign), _wave(wave), _reserved16{}, _startX(startX), _startY(startY), _endX(endX), _endY(endY) {}

Trillo::~Trillo() {
    // The destructor only drops the pointers. Giving the glyphs back takes the document, so
    // ReleaseGlyphs has to run before the trill is deleted.
    if (_sign) ClearPointer(this, _sign);
    if (_wave) ClearPointer(this, _wave);
    ReleaseLinks(_marks);
}

SpannerSegments& Trillo::ClassPieces() {
    // One object serves all trills and is built on first use.
    static SpannerSegments pieces(kTrilloFile);
    return pieces;
}

SpannerSegments& Trillo::Pieces() {
    return ClassPieces();
}

Trillo* Trillo::CloneToDocument(GraphicPort* port, Document* document) const {
    return new Trillo(Reacquire(port, document, _sign), Reacquire(port, document, _wave), _startX, _startY,
                      _endX, _endY);
}

void Trillo::ReleaseGlyphs(Document* document) {
    if (_sign) {
        // The release needs the pointer, so clearing comes second; once cleared, a repeated call
        // does nothing.
        ReleaseFontSymbol(document, _sign);
        ClearPointer(this, _sign);
    }
    if (_wave) {
        ReleaseFontSymbol(document, _wave);
        ClearPointer(this, _wave);
    }
}

void Trillo::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _startX = point.h;
    _startY = point.v;
}

void Trillo::SetEndOffset(Point point) {
    MemoryManager::Touch(this);
    _endX = point.h;
    _endY = point.v;
}

MarkTrillo* Trillo::FirstMark() {
    return EndsInTrillo::First(this, kTrilloFile);
}
MarkTrillo* Trillo::LastMark() {
    return EndsInTrillo::Last(this, kTrilloFile);
}
MeasureStaff* Trillo::StartMeasureStaff() {
    return EndsInTrillo::StartMeasureStaff(this, kTrilloFile);
}
MeasureStaff* Trillo::EndMeasureStaff() {
    return EndsInTrillo::EndMeasureStaff(this, kTrilloFile);
}
Measure* Trillo::StartMeasure() {
    return EndsInTrillo::StartMeasure(this, kTrilloFile);
}
Measure* Trillo::EndMeasure() {
    return EndsInTrillo::EndMeasure(this, kTrilloFile);
}
void Trillo::GetAnchors(std::vector<DrawPatch*>& anchors) {
    EndsInTrillo::Anchors(this, anchors);
}

Point Trillo::StartPoint(GraphicPort* port) {
    return SystemPoint(port, StartMeasure(), StartMeasureStaff()->GetStaff(), _startX, _startY);
}

Point Trillo::EndPoint(GraphicPort* port) {
    return SystemPoint(port, EndMeasure(), EndMeasureStaff()->GetStaff(), _endX, _endY);
}

// The waves start at the sign's right edge, a quarter of the sign's height
// above the baseline; the last begins at least one step and less than two
// before the end x. A wave too narrow to make a step draws no waves.
void Trillo::DrawShape(GraphicPort* port, Document*, Page* page, System* system) {
    if (!_sign) return;
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Place p, q;
    // Both ends are placed with the first staff and its line space, and if either cannot be placed
    // nothing is drawn. These returns come before the origin is moved, so they leave the port as
    // it was.
    if (!RunningPlace(port, StartMeasure(), staff, s, _startX, _startY, p) ||
        !RunningPlace(port, EndMeasure(), staff, s, _endX, _endY, q))
        return;
    Rect signBox;
    _sign->GetBounds(signBox, port, s, kTrilloGlyphSize);
    const int32_t sw = signBox.right - signBox.left, sh = signBox.bottom - signBox.top;
    SetSystemOrigin(port, page, system);
    _sign->Draw(port, p.x, p.y, s, kTrilloGlyphSize, kTrilloAlignLeftEdge);
    if (_wave) {
        Rect waveBox;
        _wave->GetBounds(waveBox, port, s, kTrilloGlyphSize);
        // Waves advance by three quarters of their width, so neighbours overlap: a width of 12
        // gives a step of 9.
        const int32_t step = (waveBox.right - waveBox.left) * 3 / 4;
        const int32_t room = q.x - (p.x + sw);
        if (step > 0 && room > step) {
            // With a room of 40 and a step of 9, four waves start at 0, 9, 18 and 27 after the
            // sign, the last one 13 before the end.
            const int32_t count = room / step;
            for (int32_t i = 0; i < count; ++i)
                _wave->Draw(port, p.x + sw + i * step, p.y - sh / 4, s, kTrilloGlyphSize,
                            kTrilloAlignLeftEdge);
        }
    }
    port->SetOrigin(0, 0);
}

bool Trillo::PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    // On false, top and bottom are left untouched.
    if (!EndsPlaceable(port, staff) || !_sign) return false;
    const int32_t y = StartPoint(port).v;
    Rect signBox;
    _sign->GetBounds(signBox, port, s, kTrilloGlyphSize);
    // The glyph box is relative to the baseline: y = 100 and a box from -20 to 0 give 80 to 100.
    top = y + signBox.top;
    bottom = y + signBox.bottom;
    if (_wave) {
        Rect waveBox;
        _wave->GetBounds(waveBox, port, s, kTrilloGlyphSize);
        // The same quarter of the sign's height by which DrawShape raises the waves; for a sign 20
        // high at y = 100 this is 95.
        const int32_t waveY = y - (signBox.bottom - signBox.top) / 4;
        top = std::min(top, waveY + waveBox.top);
        bottom = std::max(bottom, waveY + waveBox.bottom);
    }
    // One line space of margin is added on each side, after sign and waves have been joined.
    top -= s;
    bottom += s;
    return true;
}
