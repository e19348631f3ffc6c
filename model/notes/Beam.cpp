#include "model/notes/Beam.h"

#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kBeamPointers[] = {4};
constexpr FieldSwap kBeamSwaps[] = {Word32(4)};
constexpr const char* kBeamFile = "Beam";

// The least padding of a beam's bounds, page units.
constexpr int32_t kPadding = 400;
// The markers of most beams: room made for them at once.
constexpr std::size_t kUsualBeamMarkers = 4;
// Fractional beams: the one of a lone marker on the main line is four
// thickness units long, every other one three.
constexpr int32_t kLoneMainLength = 4;
constexpr int32_t kFractionLength = 3;
// The stroke through a slashed grace beam, page units from the first stem's end.
constexpr int32_t kSlashNear = 50;
constexpr int32_t kSlashFar = 150;
constexpr uint8_t kSecondaryLevels[] = {16, 32, 64, 128};

int32_t TruncInBeam(double value) {
    return static_cast<int32_t>(std::trunc(value));
}
} // namespace

int32_t Beam::sPenThickness = 42;

PERSISTENT_CLASS(Beam, "Beam", BeamCreator, kBeamPointers, kBeamSwaps);

// The geometry of one drawing: the measure, the line space, the ends (raw and
// moved to a rest's middle), the slope and the pen.
struct Beam::Geometry {
    GraphicPort* port;
    int32_t measureLeft, measureWidth, headerWidth;
    int32_t lineSpace;
    std::vector<BeamMarker*> markers;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double slope = 0.0;
    int32_t pen = 0;

    int32_t PageX(BeamMarker* marker) const {
        return marker->BeamPageX(port, measureLeft, measureWidth, headerWidth);
    }
};

Beam::~Beam() {
    ReleaseLinks(_markers);
}

Beam* Beam::Clone() {
    auto* copy = new Beam();
    copy->_direction = _direction;
    return copy;
}

int32_t Beam::GetBeamThickness() {
    return gNoteSymbols.beamThickness;
}

int32_t Beam::GetBeamSpacing() {
    return gNoteSymbols.beamSpacing;
}

std::vector<BeamMarker*> Beam::Markers() {
    std::vector<BeamMarker*> markers;
    markers.reserve(kUsualBeamMarkers);
    for (BeamMarker* marker : LinkedChildrenOf<BeamBeamMarkerRel>(this))
        markers.push_back(marker);
    return markers;
}

Point Beam::GetStartPoint(GraphicPort* port) {
    std::vector<BeamMarker*> markers = Markers();
    Check(!markers.empty(), "bmstart", kBeamFile, __LINE__);
    return markers.front()->GetPoint(port);
}

Point Beam::GetEndPoint(GraphicPort* port) {
    std::vector<BeamMarker*> markers = Markers();
    Check(!markers.empty(), "bmend", kBeamFile, __LINE__);
    return markers.back()->GetPoint(port);
}

Staff* Beam::GetStaff() {
    for (BeamMarker* marker : Markers()) {
        BeamSymbol* holder = marker->GetHolder();
        if (auto* rest = dynamic_cast<Pause*>(holder)) return rest->GetStaff();
        auto* stem = dynamic_cast<Stem*>(holder);
        if (!stem) continue;
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        Chords* chord = chordSymbol ? Children<ChordSymbolChordRel>(chordSymbol).Next() : nullptr;
        auto* note = chord ? dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()) : nullptr;
        return note ? note->FindStaff() : nullptr;
    }
    return nullptr;
}

// Levels stand a spacing plus a pen's thickness apart, so that a grace beam's
// thinner lines also lie closer together.
int32_t Beam::LevelStep(int32_t lineSpace) const {
    return lineSpace * GetBeamSpacing() / 100 + sPenThickness;
}

int32_t Beam::FullPenLevelStep(int32_t lineSpace) {
    return lineSpace * GetBeamSpacing() / 100 + lineSpace * GetBeamThickness() / 100;
}

void Beam::Draw(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth) {
    Staff* staff = GetStaff();
    if (!staff || (_direction != kUp && _direction != kDown)) return;
    Geometry g{port, measureLeft, measureWidth, headerWidth, staff->GetLineSpace(), Markers()};
    if (g.markers.empty()) return;
    BeamMarker* first = g.markers.front();
    BeamMarker* last = g.markers.back();
    const Point start = first->GetPoint(port);
    const Point end = last->GetPoint(port);
    g.x0 = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, start.h);
    g.y0 = start.v;
    g.x1 = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, end.h);
    g.y1 = end.v;
    g.slope = g.x1 == g.x0 ? 0.0 : static_cast<float>(g.y1 - g.y0) / static_cast<float>(g.x1 - g.x0);

    // A rest at an end moves that end of the main line to its middle, on the same line.
    int32_t mx0 = g.x0, my0 = g.y0, mx1 = g.x1, my1 = g.y1;
    if (dynamic_cast<Pause*>(first->GetHolder())) {
        mx0 = g.PageX(first);
        my0 = TruncInBeam(g.y0 + (mx0 - g.x0) * g.slope);
    }
    if (dynamic_cast<Pause*>(last->GetHolder())) {
        mx1 = g.PageX(last);
        my1 = TruncInBeam(g.y1 + (mx1 - g.x1) * g.slope);
    }

    // Grace beams are drawn with half the pen; a slashed one gets its stroke.
    sPenThickness = g.lineSpace * GetBeamThickness() / 100;
    auto* firstStem = dynamic_cast<Stem*>(first->GetHolder());
    ChordSymbol* chordSymbol = firstStem ? ChordSymbolStemRel::GetChordSymbol(firstStem) : nullptr;
    auto* grace =
        chordSymbol ? dynamic_cast<GraceChord*>(Children<ChordSymbolChordRel>(chordSymbol).Next()) : nullptr;
    if (grace) {
        sPenThickness = g.lineSpace * GetBeamThickness() / 200;
        if (grace->GetSlash() != 0) {
            port->SetPenSize(1, 1);
            const int32_t toward = firstStem->IsUp() ? 1 : -1;
            port->DrawLine(g.x0 - kSlashNear, g.y0 + toward * kSlashFar, g.x0 + kSlashFar,
                           g.y0 - toward * kSlashNear);
        }
    }
    g.pen = sPenThickness;

    if (g.x0 == g.x1) {
        port->SetPenSize(1, g.pen);
        DrawSingleMarker(port, g, g.x0, g.y0);
        port->SetPenSize(1, 1);
        return;
    }
    for (BeamMarker* marker : g.markers)
        marker->DrawStemExtension(port, measureLeft, _direction, LevelStep(g.lineSpace), measureWidth,
                                  headerWidth);
    port->SetPenSize(1, g.pen);
    port->DrawLine(mx0, my0, mx1, my1);
    for (size_t i = 0; i < std::size(kSecondaryLevels); ++i) {
        port->SetPenSize(1, g.pen);
        DrawLevel(port, g, kSecondaryLevels[i], static_cast<int>(i + 1));
    }
    port->SetPenSize(1, 1);
}

// All markers at one x: only the fractional beams of the first marker, on its side.
void Beam::DrawSingleMarker(GraphicPort* port, const Geometry& g, int32_t x, int32_t y) {
    BeamMarker* marker = g.markers.front();
    const uint8_t value = marker->GetNoteValue();
    const uint8_t side = marker->GetSide();
    if (side != BeamMarker::kLeft && side != BeamMarker::kRight) return;
    const int32_t toward = side == BeamMarker::kLeft ? -1 : 1;
    const int32_t thickness = GetBeamThickness();
    const int32_t tip = x + toward * kFractionLength * thickness;
    const int32_t step = (_direction == kUp ? 1 : -1) * g.lineSpace * (GetBeamSpacing() + thickness) / 100;
    if (value >= 8) port->DrawLine(x, y, x + toward * kLoneMainLength * thickness, y);
    int k = 1;
    for (uint8_t level : kSecondaryLevels) {
        if (value < level) break;
        port->SetPenSize(1, g.pen);
        port->DrawLine(x, y + k * step, tip, y + k * step);
        ++k;
    }
}

// One secondary level: runs of markers that reach it, joined by segments;
// fractional beams where a run holds a single marker.
void Beam::DrawLevel(GraphicPort* port, const Geometry& g, uint8_t level, int k) {
    const int32_t levelStep = LevelStep(g.lineSpace);
    const size_t count = g.markers.size();
    size_t i = 0;
    while (i < count) {
        BeamMarker* m = g.markers[i];
        if (m->GetNoteValue() < level) {
            ++i;
            continue;
        }
        // The far side from the flip value on, nearest level first.
        int n = k;
        const uint8_t flip = m->GetFlipValue();
        const bool isFlip = flip == 16 || flip == 32 || flip == 64 || flip == 128;
        for (int far = 1; isFlip && far <= 4; ++far)
            if (flip == (level >> (far - 1))) n = -far;
        const int32_t offset = (_direction == kUp ? n : -n) * levelStep;
        if (m->GetBeamValue() < level) {
            DrawPiece(port, g, m, nullptr, offset);
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t lastInRun = i;
        while (j < count) {
            BeamMarker* e = g.markers[j];
            if (e->GetNoteValue() < level) break;
            lastInRun = j++;
            if (e->GetBeamValue() < level) break;
        }
        DrawPiece(port, g, m, lastInRun > i ? g.markers[lastInRun] : nullptr, offset);
        i = j;
    }
}

// A segment from `from` to `to`, or a fractional beam at `from` when `to` is
// null; both on the level's line, offset from the main line.
void Beam::DrawPiece(GraphicPort* port, const Geometry& g, BeamMarker* from, BeamMarker* to, int32_t offset) {
    const double slope = g.slope;
    const int32_t xa = g.PageX(from);
    const int32_t ya = TruncInBeam((xa - g.x0) * slope + g.y0 + offset);
    int32_t xb;
    if (to) {
        xb = g.PageX(to);
    } else {
        if (!dynamic_cast<Stem*>(from->GetHolder()) && !from->HasRestStem()) return;
        const uint8_t side = from->GetSide();
        if (side != BeamMarker::kLeft && side != BeamMarker::kRight) return;
        xb = xa + (side == BeamMarker::kRight ? 1 : -1) * kFractionLength * GetBeamThickness();
    }
    const int32_t yb = TruncInBeam(slope * (xb - xa) + ya);
    port->DrawLine(xa, ya, xb, yb);
}

Rect Beam::GetBounds(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth) {
    const Point start = GetStartPoint(port);
    const Point end = GetEndPoint(port);
    return Rect{
        DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, start.h), std::min(start.v, end.v),
        DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, end.h), std::max(start.v, end.v)};
}

Rect Beam::GetPaddedBounds(GraphicPort* port, int32_t measureLeft, int32_t measureWidth,
                           int32_t headerWidth) {
    std::vector<BeamMarker*> markers = Markers();
    if (markers.empty()) return Rect{0, 0, 0, 0};
    Staff* staff = GetStaff();
    const int32_t lineSpace = staff ? staff->GetLineSpace() : 0;
    const int32_t pen = lineSpace * GetBeamThickness() / 100;
    const int32_t extension = 4 * (GetBeamSpacing() + GetBeamThickness());
    const int32_t depth = 4 * (lineSpace * GetBeamSpacing() / 100 + pen) + pen;
    const int32_t pad = std::max({kPadding, depth, extension + pen});
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (BeamMarker* marker : markers) {
        const Point at = marker->GetPoint(port);
        const int32_t x = DrawPatch::MeasurePageX(measureLeft, measureWidth, headerWidth, at.h);
        bounds = Rect{std::min(bounds.left, x), std::min(bounds.top, at.v), std::max(bounds.right, x),
                      std::max(bounds.bottom, at.v)};
    }
    return Rect{bounds.left - pad, bounds.top - pad, bounds.right + pad, bounds.bottom + pad};
}

bool Beam::Contains(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                    int32_t x, int32_t y) {
    Staff* staff = GetStaff();
    if (!staff || Markers().empty()) return false;
    const Rect ends = GetBounds(port, measureLeft, measureWidth, headerWidth);
    if (x < ends.left || x > ends.right) return false;
    const Point start = GetStartPoint(port);
    const Point end = GetEndPoint(port);
    const double slope =
        ends.right == ends.left ? 0.0 : static_cast<double>(end.v - start.v) / (ends.right - ends.left);
    const int32_t lineY = TruncInBeam(start.v + (x - ends.left) * slope);
    // The beam is hit within its pen's thickness of the main line only, so
    // that a click on a stem or between the beamed stems is not taken for
    // one on the beam.
    const int32_t pen = staff->GetLineSpace() * GetBeamThickness() / 100;
    return lineY - pen < y && y < lineY + pen;
}

void Beam::MoveEndOf(BeamMarker* marker, GraphicPort* port, int32_t dy) {
    BeamSymbol* holder = marker->GetHolder();
    if (auto* stem = dynamic_cast<Stem*>(holder))
        stem->SetLengthToY(port, stem->GetLineX(port), stem->GetEndPageY(port) + dy);
    else if (auto* rest = dynamic_cast<Pause*>(holder))
        rest->SetStaffY(rest->GetStaffY() + dy);
}

void Beam::MoveStart(GraphicPort* port, int32_t dy) {
    std::vector<BeamMarker*> markers = Markers();
    Check(!markers.empty(), "bmstart", kBeamFile, __LINE__);
    MoveEndOf(markers.front(), port, dy);
}

void Beam::MoveEnd(GraphicPort* port, int32_t dy) {
    std::vector<BeamMarker*> markers = Markers();
    Check(!markers.empty(), "bmend", kBeamFile, __LINE__);
    MoveEndOf(markers.back(), port, dy);
}
