/*
 * Holds one shared context and fills it by climbing from a measure to its system, page and
 * document, then reading the measure's extent.
 */
#include "model/structure/contexts/MeasureSymbolContext.h"

#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

using namespace DrawContextGeometry;

MeasureSymbolContext& MeasureSymbolContext::Current() {
    static MeasureSymbolContext context;
    return context;
}

void MeasureSymbolContext::Fill(GraphicPort* port, Measure* newMeasure) {
    measure = newMeasure;
    // Each lookup starts from the result of the one before, so these three keep their order.
    system = SystemMeasureRel::GetSystem(measure);
    page = PageSystemRel::GetPage(system);
    document = DocumentPageRel::GetDocument(page);
    measureLeft = MeasureLeft(measure);
    // A measure from 100 to 450 gets width 350.
    measureWidth = MeasureRight(measure) - measureLeft;
    headerWidth = MeasureHeaderWidths::Header(port, measure, 100);
}
