/*
 * Fills one shared context for a symbol on a measure staff. The path is found first, from the
 * symbol's measure staff up to the page; the staff's line spacing follows, and the header widths
 * and clef bounds are then measured at that spacing. The offsets for clef and key come last, from
 * the page preferences of the document. A later call overwrites the values of the earlier one.
 */
#include "model/structure/contexts/StaffMeasureSymbolContext.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"

using namespace DrawContextGeometry;

StaffMeasureSymbolContext& StaffMeasureSymbolContext::Current() {
    static StaffMeasureSymbolContext context;
    return context;
}

namespace {
// The right edge of the last clef at the start of the measure staff, measured
// at the line spacing; false without such a clef.
bool LastStartClefRight(GraphicPort* port, MeasureStaff* measureStaff, int32_t lineSpace, int32_t* right) {
    // `right` is written only when a clef is found, so the caller gives it a starting value.
    bool found = false;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        auto* clef = dynamic_cast<StaticClaf*>(symbol);
        // Other symbols are passed over, and so is a clef without a glyph, which has no bounds to
        // measure.
        if (!clef || !GlyphOf(clef)) continue;
        Rect bounds;
        GlyphOf(clef)->GetBounds(bounds, port, lineSpace, 100);
        *right = bounds.right;
        found = true;
    }
    return found;
}
} // namespace

void SetStaffMeasureSymbolContext(GraphicPort* port, StaffMeasureSymbol* symbol) {
    StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol);
    context.measure = MeasureMeasureStaffRel::GetMeasure(measureStaff);
    context.system = SystemMeasureRel::GetSystem(context.measure);
    context.staff = StaffOf(measureStaff);
    // Needed only to reach the preferences below; the context itself keeps no document.
    Document* document = DocumentDocStaffRel::GetDocument(DocMeasureStaffRel::GetDocStaff(measureStaff));
    // The system's own page, which is the page of the document that holds it.
    context.page = PageSystemRel::GetPage(context.system);
    // Must come before the header widths and the clef measurement, which all take this spacing.
    context.lineSpace = context.staff->GetLineSpace();
    context.headerWidth = MeasureHeaderWidths::Header(port, context.measure, context.lineSpace);
    context.clefAndKeyWidth = MeasureHeaderWidths::ClefAndKey(port, context.measure, context.lineSpace);
    const PagePref* gaps = DocumentPreferencesRel::Get<PagePref>(document);
    context.clefX = gaps->GetBarlineClefGap();
    // Stands as the result when no clef is found.
    context.keyX = gaps->GetClefKeyGap();
    int32_t clefRight = 0;
    // With a clef right edge of 30, a clef-to-key gap of 5 and a barline-to-clef gap of 8, the key
    // stands at 43; without a clef it stays at 5.
    if (LastStartClefRight(port, measureStaff, context.lineSpace, &clefRight))
        context.keyX = clefRight + gaps->GetClefKeyGap() + gaps->GetBarlineClefGap();
}
