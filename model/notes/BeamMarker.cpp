#include "model/notes/BeamMarker.h"

#include "model/notes/Beam.h"
#include "model/notes/BeamSymbol.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {
constexpr int32_t kBeamMarkerPointers[] = {4, 8, 16, 20};
constexpr FieldSwap kBeamMarkerSwaps[] = {Word32(4), Word32(8), Word32(16), Word32(20)};
constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kEighth = 8;
constexpr uint8_t kDeepestLevel = 128;

// The secondary levels a note value has (a sixteenth one, a 128th four); 0
// for an eighth and for the values outside the table.
int LevelsOf(uint8_t value) {
    switch (value) {
    case 16:
        return 1;
    case 32:
        return 2;
    case 64:
        return 3;
    case 128:
        return 4;
    default:
        return 0;
    }
}
} // namespace

PERSISTENT_CLASS(BeamMarker, "BeamMarker", BeamMarkerCreator, kBeamMarkerPointers, kBeamMarkerSwaps);

BeamMarker::~BeamMarker() {
    ReleaseLinks(_beam);
}

void BeamMarker::SetBeamValue(uint8_t value) {
    uint8_t level = kEighth;
    if (value & kHighBit)
        level = kDeepestLevel;
    else if (value >= kEighth)
        level = value;
    SetField(this, _beamValue, std::min(_noteValue, level));
}

void BeamMarker::ChangeSide(uint8_t side) {
    Check(side == kLeft || side == kRight, "d =='L' || d =='R'", "BeamMarker", __LINE__);
    SetField(this, _side, side);
}

BeamMarker* BeamMarker::Clone() {
    auto* copy = new BeamMarker(_stemOnRest);
    copy->SetNoteValue(_noteValue);
    copy->SetFlipValue(_flipValue);
    copy->SetSide(_side);
    copy->SetSpareByte(_spareByte);
    copy->SetBeamValue(_beamValue);
    return copy;
}

BeamSymbol* BeamMarker::GetHolder() {
    return BeamSymbolAttributeRel::GetBeamSymbol(this);
}

Point BeamMarker::GetPoint(GraphicPort* port) {
    BeamSymbol* holder = GetHolder();
    if (auto* stem = dynamic_cast<Stem*>(holder)) return Point{stem->GetBeamX(port), stem->GetEndPageY(port)};
    if (auto* rest = dynamic_cast<Pause*>(holder)) return Point{rest->GetBeamX(port), rest->GetStaffY()};
    return Point{0, 0};
}

Measure* BeamMarker::GetMeasure() {
    BeamSymbol* holder = GetHolder();
    if (auto* stem = dynamic_cast<Stem*>(holder)) {
        ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
        return chordSymbol ? MeasureMeasureSymbolRel::GetMeasure(chordSymbol) : nullptr;
    }
    auto* rest = dynamic_cast<Pause*>(holder);
    Voice* voice = rest ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(rest)) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    return measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
}

bool BeamMarker::SetDrawContext(GraphicPort* port) {
    MeasureSymbolContext& context = MeasureSymbolContext::Current();
    context.Reset();
    Measure* measure = GetMeasure();
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    if (!system || !PageSystemRel::GetPage(system) || !BeamBeamMarkerRel::GetBeam(this)) return false;
    context.Fill(port, measure);
    return true;
}

int32_t BeamMarker::BeamPageX(GraphicPort* port, int32_t measureLeft, int32_t measureWidth,
                              int32_t headerWidth) {
    const int32_t x = MeasurePageX(measureLeft, measureWidth, headerWidth, GetPoint(port).h);
    auto* rest = dynamic_cast<Pause*>(GetHolder());
    if (!rest) return x;
    const Rect glyph = rest->GetGlyphRect(port, measureLeft, measureWidth, headerWidth);
    return x + (glyph.right - glyph.left) / 2;
}

void BeamMarker::DrawBeam(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth) {
    if (Beam* beam = BeamBeamMarkerRel::GetBeam(this))
        beam->Draw(port, measureLeft, measureWidth, headerWidth);
}

void BeamMarker::DrawStemExtension(GraphicPort* port, int32_t measureLeft, uint8_t direction,
                                   int32_t levelStep, int32_t measureWidth, int32_t headerWidth) {
    port->SetPenSize(1, 1);
    const int32_t s = levelStep;
    BeamSymbol* holder = GetHolder();
    auto* stem = dynamic_cast<Stem*>(holder);
    auto* rest = dynamic_cast<Pause*>(holder);
    if (!stem && !rest) return;
    const int32_t x = BeamPageX(port, measureLeft, measureWidth, headerWidth);
    const int32_t y = GetPoint(port).v;
    if (rest) {
        if (!HasRestStem()) return;
        // The stroke from the beam to a level step short of the rest.
        const Rect glyph = rest->GetGlyphRect(port, measureLeft, measureWidth, headerWidth);
        if (!glyph.EmptyRect() && y < glyph.top)
            port->DrawLine(x, y, x, glyph.top - s);
        else if (!glyph.EmptyRect() && glyph.bottom < y)
            port->DrawLine(x, glyph.bottom + s, x, y);
    }
    // The stem reaches every level of the marker: on the heads' side it already
    // passes them, on the far side (from the flip value on) it is lengthened
    // to the farthest level's line.
    const int levels = LevelsOf(_noteValue);
    if (levels == 0) return;
    const int flipped = LevelsOf(_flipValue);
    const bool flips = flipped != 0 && flipped <= levels;
    const int reach = flips ? levels - flipped + 1 : levels;
    const int32_t towardHeads = direction == Beam::kUp ? 1 : -1;
    const int32_t end = y + (flips ? -towardHeads : towardHeads) * reach * s;
    port->DrawLine(x, std::min(y, end), x, std::max(y, end));
}

void BeamMarker::Draw(GraphicPort* port, Page*, bool) {
    if (!SetDrawContext(port)) return;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    port->SetOrigin(DrawContextGeometry::OriginH(context.system, context.page),
                    DrawContextGeometry::OriginV(context.system));
    DrawBeam(port, context.measureLeft, context.measureWidth, context.headerWidth);
    port->SetOrigin(0, 0);
}

// Only the first marker reports the beam's rectangle.
void BeamMarker::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    if (!SetDrawContext(port)) return;
    Beam* beam = BeamBeamMarkerRel::GetBeam(this);
    std::vector<BeamMarker*> markers = beam->Markers();
    if (markers.empty() || markers.front() != this) return;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const Rect bounds =
        beam->GetPaddedBounds(port, context.measureLeft, context.measureWidth, context.headerWidth);
    const int32_t dx = DrawContextGeometry::OriginH(context.system, context.page);
    const int32_t dy = DrawContextGeometry::OriginV(context.system);
    rects.push_back(Rect{bounds.left - dx, bounds.top - dy, bounds.right - dx, bounds.bottom - dy});
}

bool BeamMarker::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    if (!SetDrawContext(port)) return false;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const int32_t x = h + DrawContextGeometry::OriginH(context.system, context.page);
    const int32_t y = v + DrawContextGeometry::OriginV(context.system);
    return BeamBeamMarkerRel::GetBeam(this)->Contains(port, context.measureLeft, context.measureWidth,
                                                      context.headerWidth, x, y);
}
