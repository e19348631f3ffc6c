/*
 * Carries the look of a time signature across a removal of measures or pages. MeterShownAt runs
 * before the removal and copies what the measure shows; KeepMeterShown runs after it with that
 * copy and adds signatures only if the measure would now show another meter. The glyph travels as
 * a name, so no pointer to it has to outlast the removal.
 */
#include "edit/structure/MeterCarryOver.h"

#include "display/WindowSheet.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"

namespace {

// A staff without its staff (a damaged score) counts as five lines.
constexpr int32_t kMeterCarryOverFiveLines = 5;

} // namespace

std::optional<ShownMeter> MeterShownAt(Document* document, Measure* measure) {
    TimeSignature* signature = FindTimeSignature(measure);
    if (!signature) signature = FindPreviousTimeSignature(document, measure);
    if (!signature || !signature->GetGlyph()) return std::nullopt;
    ShownMeter meter;
    meter.glyphName = std::string(signature->GetGlyph()->GetName());
    meter.hidden = signature->IsHidden() ? 1 : 0;
    meter.placement = signature->GetKind();
    meter.style = signature->GetStyle();
    return meter;
}

void KeepMeterShown(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                    const ShownMeter& meter) {
    if (FindTimeSignature(measure)) return;
    TimeSignature* now = FindPreviousTimeSignature(document, measure);
    // Only the glyph's name decides: a signature with the same name but another style or hidden
    // flag is enough, and nothing is added. No earlier signature, or one without a glyph, counts
    // as a difference.
    if (now && now->GetGlyph() && now->GetGlyph()->GetName() == meter.glyphName) return;
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
        Staff* staff = cell->GetStaff();
        // The signature's height on the staff follows from the number of lines, so it is worked
        // out for each staff.
        const int32_t lines = staff ? staff->GetLineCount() : kMeterCarryOverFiveLines;
        // Looked up by name for each measure staff in turn, so every new signature comes with its
        // own acquisition of the glyph.
        FontSymbol* glyph = AcquireFontSymbol(port, document, meter.glyphName.c_str());
        TimeSignature* signature = MeasureStaffMeasStaffSymRel::NewTimeSignature(
            cell, glyph, SystemStartTimeSignatureX(port, cell, staff), TimeSignature::StaffY(lines),
            meter.hidden, meter.placement, meter.style);
        if (sheet && page && sheet->GetPage() == page) sheet->Insert(page, signature, true);
    }
}
