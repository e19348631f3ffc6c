/*
 * Gathers what drawing a measure's symbols needs into one shared context. The values are a
 * snapshot and stay until the next Fill.
 */
#include "model/structure/MeasureSymbolContext.h"

#include "model/structure/DocumentPageRel.h"
#include "model/structure/DrawContextGeometry.h"
#include "model/structure/MeasureHeaderWidths.h"
#include "model/structure/PageSystemRel.h"
#include "model/structure/SystemMeasureRel.h"

using namespace DrawContextGeometry;

MeasureSymbolContext& MeasureSymbolContext::Current() {
    static MeasureSymbolContext context;
    return context;
}

void MeasureSymbolContext::Fill(GraphicPort* port, Measure* newMeasure) {
    measure = newMeasure;
    // Each owner is looked up from the one before, so the order from system to document matters.
    system = SystemMeasureRel::GetSystem(measure);
    page = PageSystemRel::GetPage(system);
    document = DocumentPageRel::GetDocument(page);
    measureLeft = MeasureLeft(measure);
    // Needs measureLeft set first: left 200 and right 950 give a width of 750.
    measureWidth = MeasureRight(measure) - measureLeft;
    headerWidth = MeasureHeaderWidths::Header(port, measure, 100);
}
