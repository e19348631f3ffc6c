#include "edit/structure/RestDrawingCarry.h"

#include "edit/structure/DrawingBarScale.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/graphics/GraphicObj.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A drawing's x is stored in thousandths of its measure's usable width.
constexpr double kDrawingThousandths = 1000.0;

// An end held over a command: its exact bar and the x the spreading gave it.
struct SpreadEnd {
    RestDrawingCarry::FarEnd end;
    int32_t spreadX;
};

// The measures whose drawings stand in spread widths, and their held ends.
// The measures and drawings are compared with live ones only, never read:
// the command may have deleted them.
std::vector<Measure*> gSpreadMeasures;
std::vector<SpreadEnd> gSpreadEnds;

Point EndOf(GraphicObj* drawing, bool second) {
    return second ? drawing->GetSecond() : drawing->GetFirst();
}

void SetEndX(GraphicObj* drawing, bool second, int32_t x) {
    const Point at = EndOf(drawing, second);
    if (second)
        drawing->SetSecond(Point{x, at.v});
    else
        drawing->SetFirst(Point{x, at.v});
}

bool Remembered(Measure* measure) {
    return std::find(gSpreadMeasures.begin(), gSpreadMeasures.end(), measure) != gSpreadMeasures.end();
}

// The bar an end of a drawing in spread widths stands at: the held bar when
// the command left the end where the spreading put it, else its widths.
double SpreadBarsOf(GraphicObj* drawing, bool second) {
    const int32_t x = EndOf(drawing, second).h;
    for (const SpreadEnd& held : gSpreadEnds)
        if (held.end.drawing == drawing && held.end.second == second && held.spreadX == x)
            return held.end.bars;
    return x / kDrawingThousandths;
}

} // namespace

std::vector<GraphicObj*> RestDrawingCarry::DrawingsOn(Measure* measure) {
    std::vector<GraphicObj*> drawings;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* drawing = dynamic_cast<GraphicObj*>(symbol); drawing && drawing->HasPoints())
                drawings.push_back(drawing);
    return drawings;
}

void RestDrawingCarry::HoldBeforeSpread(GraphicPort* port, Document* document) {
    Forget();
    const std::vector<Measure*> measures = DocumentMeasures(document);
    // Without a rest, nothing is spread and every drawing keeps its points.
    const bool rests = std::any_of(measures.begin(), measures.end(),
                                   [](Measure* measure) { return dynamic_cast<MultiMeasure*>(measure); });
    if (!port || !rests) return;
    for (Measure* measure : measures) {
        bool holds = false;
        for (GraphicObj* drawing : DrawingsOn(measure))
            for (bool second : {false, true}) {
                const int32_t x = EndOf(drawing, second).h;
                // Over the measure's own bars the equal share carries the end.
                if (x >= 0 && x <= kDrawingThousandths) continue;
                const std::optional<DrawingBarScale> scale = DrawingBarScale::Of(port, drawing);
                if (!scale) continue;
                gSpreadEnds.push_back({{drawing, second, scale->BarsAt(x)}, 0});
                holds = true;
            }
        // A rest's measure is remembered once spread, as the measure that
        // takes its place.
        if (holds && !dynamic_cast<MultiMeasure*>(measure)) gSpreadMeasures.push_back(measure);
    }
}

void RestDrawingCarry::AddSpreadMeasure(Measure* measure) {
    gSpreadMeasures.push_back(measure);
}

void RestDrawingCarry::PlaceAfterSpread() {
    for (SpreadEnd& held : gSpreadEnds) {
        held.spreadX = static_cast<int32_t>(std::lround(held.end.bars * kDrawingThousandths));
        SetEndX(held.end.drawing, held.end.second, held.spreadX);
    }
}

std::vector<RestDrawingCarry::FarEnd>
RestDrawingCarry::EndsBeforeGather(Document* document, const std::vector<RunStart>& runs, bool afterSpread) {
    std::vector<FarEnd> ends;
    for (Measure* measure : DocumentMeasures(document)) {
        const auto run = std::find_if(runs.begin(), runs.end(),
                                      [&](const RunStart& start) { return start.first == measure; });
        if (run == runs.end() && !(afterSpread && Remembered(measure))) continue;
        const double bars = run == runs.end() ? 1 : run->second;
        for (GraphicObj* drawing : DrawingsOn(measure))
            for (bool second : {false, true}) {
                const double at = SpreadBarsOf(drawing, second);
                if (at < 0 || at > bars) ends.push_back({drawing, second, at});
            }
    }
    return ends;
}

void RestDrawingCarry::PlaceAfterGather(GraphicPort* port, const std::vector<FarEnd>& ends) {
    if (!port) return;
    for (const FarEnd& end : ends)
        if (const std::optional<DrawingBarScale> scale = DrawingBarScale::Of(port, end.drawing))
            SetEndX(end.drawing, end.second, scale->XAt(end.bars));
}

void RestDrawingCarry::Forget() {
    gSpreadMeasures.clear();
    gSpreadEnds.clear();
}
