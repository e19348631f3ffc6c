/*
 * Draws and measures a three-stroke line whose two ends are stored as offsets from its anchors.
 * EndsInPedale finds the first and last anchor through the relation, and the start and end
 * measures and staves come from these. StartPoint, EndPoint, DrawShape and the extent methods use
 * those staves directly, so the anchors must be linked before any of them is called.
 */
#include "model/marks/Pedale.h"

#include "model/marks/MarkPedale.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>

namespace {
constexpr const char* kPedaleFile = "Pedale";
constexpr int32_t kPedalePointers[] = {4};
// Every word after the virtual-table word is swapped, the reserved one at 8 included, but only the
// word at 4 is listed as a pointer.
constexpr FieldSwap kPedaleSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24)};
// The strokes rise two line spaces; a piece reaches one line space below.
constexpr int32_t kStrokeSpaces = 2;
using EndsInPedale = StaffSpannerEnds<PedaleMarkPedaleRel>;
} // namespace

PERSISTENT_CLASS(Pedale, "Pedale", PedaleCreator, kPedalePointers, kPedaleSwaps);

Pedale::Pedale(int32_t startX, int32_t startY, int32_t endX, int32_t endY)
    : _reserved8{}, _startX(startX), _startY(startY), _endX(endX), _endY(endY) {}

Pedale::~Pedale() {
    ReleaseLinks(_marks);
}

SpannerSegments& Pedale::ClassPieces() {
    // One list serves all pedal lines; it is built on the first call and lives until the program
    // ends.
    static SpannerSegments pieces(kPedaleFile);
    return pieces;
}

SpannerSegments& Pedale::Pieces() {
    return ClassPieces();
}

Pedale* Pedale::Clone() const {
    return new Pedale(_startX, _startY, _endX, _endY);
}

MarkPedale* Pedale::FirstMark() {
    return EndsInPedale::First(this, kPedaleFile);
}
MarkPedale* Pedale::LastMark() {
    return EndsInPedale::Last(this, kPedaleFile);
}
MeasureStaff* Pedale::StartMeasureStaff() {
    return EndsInPedale::StartMeasureStaff(this, kPedaleFile);
}
MeasureStaff* Pedale::EndMeasureStaff() {
    return EndsInPedale::EndMeasureStaff(this, kPedaleFile);
}
Measure* Pedale::StartMeasure() {
    return EndsInPedale::StartMeasure(this, kPedaleFile);
}
Measure* Pedale::EndMeasure() {
    return EndsInPedale::EndMeasure(this, kPedaleFile);
}
void Pedale::GetAnchors(std::vector<DrawPatch*>& anchors) {
    EndsInPedale::Anchors(this, anchors);
}

void Pedale::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _startX = point.h;
    _startY = point.v;
}

void Pedale::SetEndOffset(Point point) {
    MemoryManager::Touch(this);
    _endX = point.h;
    _endY = point.v;
}

Point Pedale::StartPoint(GraphicPort* port) {
    return SystemPoint(port, StartMeasure(), StartMeasureStaff()->GetStaff(), _startX, _startY);
}

Point Pedale::EndPoint(GraphicPort* port) {
    // The end is measured from the last anchor's staff, whereas DrawShape places both ends on the
    // first anchor's.
    return SystemPoint(port, EndMeasure(), EndMeasureStaff()->GetStaff(), _endX, _endY);
}

// Both points on the first anchor's staff, in running x.
void Pedale::DrawShape(GraphicPort* port, Document*, Page* page, System* system) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Place p, q;
    // Both ends must be placed before anything is drawn; returning here, ahead of SetSystemOrigin,
    // leaves the port's origin as it was.
    if (!RunningPlace(port, StartMeasure(), staff, s, _startX, _startY, p) ||
        !RunningPlace(port, EndMeasure(), staff, s, _endX, _endY, q))
        return;
    SetSystemOrigin(port, page, system);
    port->DrawLine(p.x, p.y - kStrokeSpaces * s, p.x, p.y);
    // The middle stroke slants even between level ends: with s = 8, p = (100, 40) and q = (300,
    // 40), it runs from (100, 40) to (300, 24).
    port->DrawLine(p.x, p.y, q.x, q.y - kStrokeSpaces * s);
    port->DrawLine(q.x, q.y - kStrokeSpaces * s, q.x, q.y);
    port->SetOrigin(0, 0);
}

bool Pedale::InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    if (!PieceExtent(port, top, bottom)) return false;
    // Takes off the one line space that PieceExtent adds below the lower point.
    bottom -= StartMeasureStaff()->GetStaff()->GetLineSpace();
    return true;
}

// Over both points, so that an end moved up or down stays inside its piece.
bool Pedale::PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    // Checked before the points are computed; on false, top and bottom keep the caller's values.
    if (!EndsPlaceable(port, staff)) return false;
    const int32_t y1 = StartPoint(port).v, y2 = EndPoint(port).v;
    // Smaller y is higher: with y1 = 40, y2 = 60 and s = 8, the piece spans 24 to 68.
    top = std::min(y1, y2) - kStrokeSpaces * s;
    bottom = std::max(y1, y2) + s;
    return true;
}
