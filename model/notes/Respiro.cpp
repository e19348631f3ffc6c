#include "model/notes/Respiro.h"

#include "model/marks/FontSymbol.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int32_t kRespiroPointers[] = {4, 8, 20};
constexpr FieldSwap kRespiroSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
constexpr int32_t kRespiroFullScale = 100;
// The paper left between the mark and a slur: a quarter of the line space.
constexpr int32_t kSlurGapDivisor = 4;
// Points taken along a slur's curve to find where it passes the mark.
constexpr int kCurveSamples = 48;

Point BezierPointInRespiro(const Point (&p)[Slur::kPoints], int i) {
    const double t = double(i) / kCurveSamples, u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return Point{int32_t(a * p[0].h + b * p[1].h + c * p[2].h + d * p[3].h),
                 int32_t(a * p[0].v + b * p[1].v + c * p[2].v + d * p[3].v)};
}

// The measure staff whose voice holds the note's chord.
MeasureStaff* MeasureStaffInRespiro(GenericNote* note) {
    Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(AsVoiceSymbol(chord)) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

// How far the mark at `placed` must rise to stand `gap` above every slur of
// its measure staff whose curve comes within `gap` of it; 0 when none does.
// The curve is taken at its highest over the mark's width, so the risen mark
// clears it wherever it passes under the mark.
int32_t LiftOverSlurs(GraphicPort* port, MeasureStaff* measureStaff, const Rect& placed, int32_t gap) {
    bool meets = false;
    int32_t highest = INT32_MAX;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        auto* mark = dynamic_cast<MarkSlur*>(symbol);
        Slur* slur = mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
        Point points[Slur::kPoints];
        if (!slur || !slur->CurvePoints(port, points)) continue;
        for (int i = 0; i <= kCurveSamples; ++i) {
            const Point at = BezierPointInRespiro(points, i);
            if (at.h < placed.left - gap || at.h > placed.right + gap) continue;
            highest = std::min(highest, at.v);
            meets = meets || (at.v >= placed.top - gap && at.v <= placed.bottom + gap);
        }
    }
    if (!meets) return 0;
    return std::max<int32_t>(0, placed.bottom - (highest - gap));
}
} // namespace

PERSISTENT_CLASS(Respiro, "Respiro", RespiroCreator, kRespiroPointers, kRespiroSwaps);

Point Respiro::PlaceGlyph(const Placing& placing) const {
    const int32_t w = placing.width, l = placing.stemLength, s = placing.lineSpace;
    const int32_t x0 = placing.at.h, y0 = placing.at.v;
    if (placing.up) return Point{x0 - w / 2, y0 - l - 2 * s};
    return Point{x0 + w / 2, y0 - 2 * s};
}

Point Respiro::DrawingPoint(GraphicPort* port, int32_t scale, int32_t size, Point at, Stem* stem) {
    const Point p = GlyphNoteAttribute::DrawingPoint(port, scale, size, at, stem);
    MeasureStaff* measureStaff = MeasureStaffInRespiro(GenericNoteAttributeRel::GetGenericNote(this));
    if (!measureStaff || !GetGlyph()) return p;
    Rect glyph;
    GetGlyph()->GetBounds(glyph, port, size, kRespiroFullScale);
    if (glyph.EmptyRect()) return p;
    const Rect placed{glyph.left + p.h, glyph.top + p.v, glyph.right + p.h, glyph.bottom + p.v};
    return Point{p.h, p.v - LiftOverSlurs(port, measureStaff, placed, size / kSlurGapDivisor)};
}

GlyphNoteAttribute* Respiro::MakeCopy(FontSymbol* glyph) const {
    return new Respiro(GetOffset().h, GetOffset().v, glyph);
}
