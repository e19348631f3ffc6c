/*
 * Draws an octave line as a sign, a dashed line and an end hook, and computes the vertical extents
 * that go with it. The start and end offsets are stored relative to the staves and measures of the
 * first and last anchors, so the geometry methods need the anchors to be linked. Kind and sign are
 * stored separately: the sign decides whether anything is drawn, the kind whether there is a line
 * and which way the hook turns. The sign belongs to a document's symbol table and has to be given
 * back through ReleaseGlyphs before destruction.
 */
#include "model/marks/Ottava.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr const char* kOttavaFile = "Ottava";
constexpr int32_t kOttavaPointers[] = {4, 8};
// The kind at 16 is a single byte and needs no swap; the coordinates start at 18 because the
// record is packed to two bytes.
constexpr FieldSwap kOttavaSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(18),
                                      Word32(22), Word32(26), Word32(30)};
// The position in this table is the kind value, so the order must match the constants in the
// class.
constexpr const char* kSignNames[] = {"_8vaSu_", "_8vaGiu_", "_15maSu_", "_15maGiu_"};
constexpr int kKindCount = sizeof kSignNames / sizeof kSignNames[0];
constexpr int32_t kOttavaGlyphSize = 100;
constexpr char kOttavaAlignLeftEdge = 'l';
using EndsInOttava = StaffSpannerEnds<OttavaMarkOttavaRel>;

bool HookUp(uint8_t kind) {
    return kind == Ottava::kOttavaBassa || kind == Ottava::kQuindicesimaBassa;
}
} // namespace

PERSISTENT_CLASS(Ottava, "Ottava", OttavaCreator, kOttavaPointers, kOttavaSwaps);

uint8_t Ottava::KindOfGlyphName(const char* name) {
    // A null name matches no entry and ends up as kind 0, like an unknown one.
    for (int kind = 0; kind < kKindCount; ++kind)
        if (name && std::strcmp(name, kSignNames[kind]) == 0) return static_cast<uint8_t>(kind);
    return kOttavaAlta;
}

const char* Ottava::GlyphNameOfKind(uint8_t kind) {
    return kind < kKindCount ? kSignNames[kind] : nullptr;
}

Ottava::Ottava(FontSymbol* sign, uint8_t kind, int32_t startX, int32_t startY, int32_t endX, int32_t endY)
    : _sign(sign), _reserved12{}, _kind(kind), _startX(startX), _startY(startY), _endX(endX), _endY(endY) {}

Ottava::~Ottava() {
    if (_sign) ClearPointer(this, _sign);
    ReleaseLinks(_marks);
}

SpannerSegments& Ottava::ClassPieces() {
    // One static object serves all octave lines, so its contents are shared between instances.
    static SpannerSegments pieces(kOttavaFile);
    return pieces;
}

SpannerSegments& Ottava::Pieces() {
    return ClassPieces();
}

Ottava* Ottava::CloneToDocument(GraphicPort* port, Document* document) const {
    // The name is copied into a temporary string to get a C string, which lives until the
    // acquiring call has returned.
    FontSymbol* sign =
        _sign ? AcquireFontSymbol(port, document, std::string(_sign->GetName()).c_str()) : nullptr;
    return new Ottava(sign, _kind, _startX, _startY, _endX, _endY);
}

void Ottava::ReleaseGlyphs(Document* document) {
    if (!_sign) return;
    // The sign is handed back while the field still points to it. Clearing it afterwards makes a
    // second call do nothing.
    ReleaseFontSymbol(document, _sign);
    ClearPointer(this, _sign);
}

void Ottava::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _startX = point.h;
    _startY = point.v;
}

void Ottava::SetEndOffset(Point point) {
    MemoryManager::Touch(this);
    _endX = point.h;
    _endY = point.v;
}

MarkOttava* Ottava::FirstMark() {
    return EndsInOttava::First(this, kOttavaFile);
}
MarkOttava* Ottava::LastMark() {
    return EndsInOttava::Last(this, kOttavaFile);
}
MeasureStaff* Ottava::StartMeasureStaff() {
    return EndsInOttava::StartMeasureStaff(this, kOttavaFile);
}
MeasureStaff* Ottava::EndMeasureStaff() {
    return EndsInOttava::EndMeasureStaff(this, kOttavaFile);
}
Measure* Ottava::StartMeasure() {
    return EndsInOttava::StartMeasure(this, kOttavaFile);
}
Measure* Ottava::EndMeasure() {
    return EndsInOttava::EndMeasure(this, kOttavaFile);
}
void Ottava::GetAnchors(std::vector<DrawPatch*>& anchors) {
    EndsInOttava::Anchors(this, anchors);
}

Point Ottava::StartPoint(GraphicPort* port) {
    // Each end is placed with its own measure and staff; EndPoint uses the last anchor's, which
    // can differ from these.
    return SystemPoint(port, StartMeasure(), StartMeasureStaff()->GetStaff(), _startX, _startY);
}

Point Ottava::EndPoint(GraphicPort* port) {
    return SystemPoint(port, EndMeasure(), EndMeasureStaff()->GetStaff(), _endX, _endY);
}

bool Ottava::SignBox(GraphicPort* port, int32_t lineSpace, Rect& box) const {
    if (!_sign) return false;
    _sign->GetBounds(box, port, lineSpace, kOttavaGlyphSize);
    return true;
}

// Both points on the first anchor's staff, in running x. The port draws a
// dashed line only level from left to right (or downward): a line that would
// run any other way is left out, the hook is still drawn.
void Ottava::DrawShape(GraphicPort* port, Document*, Page* page, System* system) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Place p, q;
    Rect box;
    // All three results are needed before anything is drawn, so a missing sign or an end that
    // can't be placed leaves the port untouched.
    if (!SignBox(port, s, box) || !RunningPlace(port, StartMeasure(), staff, s, _startX, _startY, p) ||
        !RunningPlace(port, EndMeasure(), staff, s, _endX, _endY, q))
        return;
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    SetSystemOrigin(port, page, system);
    _sign->Draw(port, p.x, p.y, s, kOttavaGlyphSize, kOttavaAlignLeftEdge);
    // A kind outside the table draws the sign alone, without line or hook.
    if (_kind < kKindCount) {
        // With a sign 80 high, an end baseline at 500 and a line space of 40, the line lies at 480
        // and the hook ends at 440 going up or 520 going down.
        const int32_t lineY = q.y - h / 4;
        // The dashes begin at the sign's right edge: with p.x 100 and w 150, an end at 250 leaves
        // no room and only the hook follows.
        if (p.y == q.y && q.x > p.x + w) port->DrawDashedLine(p.x + w, p.y - h / 4, q.x, lineY, kDash, kGap);
        port->DrawLine(q.x, lineY, q.x, HookUp(_kind) ? lineY - s : lineY + s);
    }
    port->SetOrigin(0, 0);
}

bool Ottava::InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Rect box;
    // The ends are checked before StartPoint and EndPoint are asked for coordinates.
    if (!EndsPlaceable(port, staff) || !SignBox(port, s, box)) return false;
    const int32_t y1 = StartPoint(port).v, y2 = EndPoint(port).v;
    // The sign at the start, the line a quarter of its height over the end
    // point's baseline and the hook of a line space from it.
    const int32_t lineY = y2 - (box.bottom - box.top) / 4;
    const int32_t hookEnd = HookUp(_kind) ? lineY - s : lineY + s;
    // For both points at 200, a box from -60 to 20 and a line space of 40, the line is at 180 and
    // a downward hook ends at 220, giving an extent of 140 to 220.
    top = std::min({y1 + box.top, lineY, hookEnd});
    bottom = std::max({y1 + box.bottom, lineY, hookEnd});
    return true;
}

// Over the start and the end point, so that an end moved up or down keeps
// its hook inside the piece.
bool Ottava::PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    Staff* staff = StartMeasureStaff()->GetStaff();
    const int32_t s = staff->GetLineSpace();
    Rect box;
    if (!EndsPlaceable(port, staff) || !SignBox(port, s, box)) return false;
    const int32_t y1 = StartPoint(port).v, y2 = EndPoint(port).v;
    // This range is wider than the ink: points at 200 and 260 with a box from -60 to 20 and a line
    // space of 40 give 100 to 320.
    top = std::min(y1, y2) + box.top - s;
    bottom = std::max(y1, y2) + box.bottom + s;
    return true;
}
