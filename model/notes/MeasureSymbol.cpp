/*
 * Supplies what measure symbols share: the release of the measure link, a GetX that fails unless a
 * kind overrides it, and the filling of the shared measure context.
 */
#include "model/notes/MeasureSymbol.h"

#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

MeasureSymbol::~MeasureSymbol() {
    ReleaseLinks(_measure);
}

int32_t MeasureSymbol::GetX(GraphicPort*, const MeasureCrd&) {
    AssertFailed("MeasureSymbol::GetX", "MeasureSymbol", __LINE__);
}

// Writes into one shared context, so a later call for another symbol replaces these values.
void MeasureSymbol::SetDrawContext(MeasureSymbol* symbol, GraphicPort* port) {
    MeasureSymbolContext::Current().Fill(port, MeasureMeasureSymbolRel::GetMeasure(symbol));
}
