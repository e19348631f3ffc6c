/*
 * Draws and measures a hairpin as two lines from an apex to a leg end and to that end's mirror
 * image. Only the apex and one leg end are stored; the second leg is derived from GetOpening
 * whenever it is needed. The anchors, reached through EndsInHairpin, give the first and last
 * measures, and ApexAtFirst decides which of them holds the apex. Points, drawing and extents all
 * build on ApexMeasureStaff and LegMeasureStaff, so that choice is made in one place for them.
 */
#include "model/marks/Hairpin.h"

#include "model/marks/MarkHairpin.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>

namespace {
constexpr const char* kHairpinFile = "Hairpin";
constexpr int32_t kHairpinPointers[] = {4};
constexpr FieldSwap kHairpinSwaps[] = {Word32(4), Word32(8), Word32(14), Word32(18), Word32(22), Word32(26)};
// The length that each measure counts for in GetLength and GetDistanceToMark, whatever its drawn
// width.
constexpr int32_t kMeasureLength = 1000;
using EndsInHairpin = StaffSpannerEnds<HairpinMarkHairpinRel>;
} // namespace

PERSISTENT_CLASS(Hairpin, "Hairpin", HairpinCreator, kHairpinPointers, kHairpinSwaps);

Hairpin::Hairpin(uint8_t kind, int32_t apexX, int32_t apexY, int32_t legEndX, int32_t legEndY)
    : _reserved8{}, _kind(kind), _apexX(apexX), _apexY(apexY), _legEndX(legEndX), _legEndY(legEndY) {}

Hairpin::~Hairpin() {
    ReleaseLinks(_marks);
}

SpannerSegments& Hairpin::ClassPieces() {
    static SpannerSegments pieces(kHairpinFile);
    return pieces;
}

SpannerSegments& Hairpin::Pieces() {
    return ClassPieces();
}

Hairpin* Hairpin::Clone() const {
    return new Hairpin(_kind, _apexX, _apexY, _legEndX, _legEndY);
}

void Hairpin::SetKind(uint8_t kind) {
    SetField(this, _kind, kind);
}

void Hairpin::SetOffset(Point point) {
    // One touch before the writes serves both fields, where SetField would touch the record for
    // each.
    MemoryManager::Touch(this);
    _apexX = point.h;
    _apexY = point.v;
}

void Hairpin::SetEndOffset(Point point) {
    MemoryManager::Touch(this);
    _legEndX = point.h;
    _legEndY = point.v;
}

MarkHairpin* Hairpin::FirstMark() {
    return EndsInHairpin::First(this, kHairpinFile);
}
MarkHairpin* Hairpin::LastMark() {
    return EndsInHairpin::Last(this, kHairpinFile);
}
MeasureStaff* Hairpin::StartMeasureStaff() {
    return EndsInHairpin::StartMeasureStaff(this, kHairpinFile);
}
MeasureStaff* Hairpin::EndMeasureStaff() {
    return EndsInHairpin::EndMeasureStaff(this, kHairpinFile);
}
Measure* Hairpin::StartMeasure() {
    return EndsInHairpin::StartMeasure(this, kHairpinFile);
}
Measure* Hairpin::EndMeasure() {
    return EndsInHairpin::EndMeasure(this, kHairpinFile);
}
void Hairpin::GetAnchors(std::vector<DrawPatch*>& anchors) {
    EndsInHairpin::Anchors(this, anchors);
}

MeasureStaff* Hairpin::ApexMeasureStaff() {
    return ApexAtFirst() ? StartMeasureStaff() : EndMeasureStaff();
}

MeasureStaff* Hairpin::LegMeasureStaff() {
    return ApexAtFirst() ? EndMeasureStaff() : StartMeasureStaff();
}

// Signed: negative when the leg end has the larger y. With the apex at y 0 and the leg end at -100
// the opening is 200, and the mirrored end falls at -100 + 200 = 100, as far from the apex on its
// other side.
int32_t Hairpin::GetOpening() const {
    return 2 * (_apexY - _legEndY);
}

Point Hairpin::ApexPoint(GraphicPort* port) {
    MeasureStaff* cell = ApexMeasureStaff();
    return SystemPoint(port, MeasureMeasureStaffRel::GetMeasure(cell), cell->GetStaff(), _apexX, _apexY);
}

Point Hairpin::LegEndPoint(GraphicPort* port) {
    MeasureStaff* cell = LegMeasureStaff();
    return SystemPoint(port, MeasureMeasureStaffRel::GetMeasure(cell), cell->GetStaff(), _legEndX, _legEndY);
}

Point Hairpin::MirrorLegEndPoint(GraphicPort* port) {
    MeasureStaff* cell = LegMeasureStaff();
    return SystemPoint(port, MeasureMeasureStaffRel::GetMeasure(cell), cell->GetStaff(), _legEndX,
                       _legEndY + GetOpening());
}

Point Hairpin::StartPoint(GraphicPort* port) {
    return ApexAtFirst() ? ApexPoint(port) : LegEndPoint(port);
}

Point Hairpin::EndPoint(GraphicPort* port) {
    return ApexAtFirst() ? LegEndPoint(port) : ApexPoint(port);
}

// The measures between the first and last anchor count whole, then the two end offsets correct the
// sum. A crescendo over three measures with its apex at 200 and its leg end at 700 is 2000 + 700 -
// 200 = 2500 long.
int32_t Hairpin::GetLength() {
    const int32_t spanned = kMeasureLength * (static_cast<int32_t>(EndsInHairpin::All(this).size()) - 1);
    return _kind == kDiminuendo ? spanned + _apexX - _legEndX : spanned + _legEndX - _apexX;
}

// Measures from the apex towards the open end, up to the far edge of the mark's measure. The mark
// must be one of this hairpin's anchors, since a search that finds nothing is not caught and would
// count one place past the last.
int32_t Hairpin::GetDistanceToMark(MarkHairpin* mark) {
    const std::vector<MarkHairpin*> marks = EndsInHairpin::All(this);
    const auto found = std::find(marks.begin(), marks.end(), mark);
    const int32_t fromFirst = static_cast<int32_t>(found - marks.begin());
    const int32_t fromLast = static_cast<int32_t>(marks.size()) - 1 - fromFirst;
    if (_kind == kCrescendo) {
        int32_t d = kMeasureLength * (fromFirst + 1) - _apexX;
        // In the last measure the wedge stops at the leg end, not at the measure's edge. With the
        // apex at 200 and the leg end at 700, three marks answer 800, 1800 and 2500, the last
        // equal to GetLength.
        if (fromLast == 0) d += _legEndX - kMeasureLength;
        return d;
    }
    // A diminuendo is counted back from the last mark, where its apex lies, to the left edge of
    // the mark's measure, or to the leg end in the first one.
    int32_t d = kMeasureLength * fromLast + _apexX;
    if (fromFirst == 0) d -= _legEndX;
    return d;
}

// Both points on the apex staff, in running x; the lines use the port's pen.
void Hairpin::DrawShape(GraphicPort* port, Document*, Page* page, System* system) {
    MeasureStaff* apexCell = ApexMeasureStaff();
    MeasureStaff* legCell = LegMeasureStaff();
    Staff* staff = apexCell->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Place apex, leg;
    if (!RunningPlace(port, MeasureMeasureStaffRel::GetMeasure(apexCell), staff, s, _apexX, _apexY, apex) ||
        !RunningPlace(port, MeasureMeasureStaffRel::GetMeasure(legCell), staff, s, _legEndX, _legEndY, leg))
        return;
    // The opening counts in thousandths of the line space: 400 at a line space of 200 adds 80 to
    // leg.y. Multiplying before dividing keeps small openings from being rounded to 0.
    const int32_t mirrorY = leg.y + GetOpening() * s / 1000;
    // The origin is moved only after both places are known, so the early return leaves the port as
    // it was; it is set back to (0, 0) after the lines.
    SetSystemOrigin(port, page, system);
    port->DrawLine(apex.x, apex.y, leg.x, leg.y);
    port->DrawLine(apex.x, apex.y, leg.x, mirrorY);
    port->SetOrigin(0, 0);
}

// Over the apex and both leg ends, whichever way the wedge opens, so that
// a leg end dragged below the apex still gives a piece that holds the lines.
bool Hairpin::InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    if (!PieceExtent(port, top, bottom)) return false;
    // Takes off the margin that PieceExtent put on, so both must use the same kPieceMargin.
    top += kPieceMargin;
    bottom -= kPieceMargin;
    return true;
}

bool Hairpin::PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    // Tested before any point is computed; on false, top and bottom are left unset, and the caller
    // must not use them.
    if (!EndsPlaceable(port, ApexMeasureStaff()->GetStaff())) return false;
    const int32_t apex = ApexPoint(port).v, leg = LegEndPoint(port).v, mirror = MirrorLegEndPoint(port).v;
    top = std::min({apex, leg, mirror}) - kPieceMargin;
    bottom = std::max({apex, leg, mirror}) + kPieceMargin;
    return true;
}
