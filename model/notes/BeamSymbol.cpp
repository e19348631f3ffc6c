/*
 * Releases the attribute links on destruction and makes the base GetBeamX a consistency failure.
 */
#include "model/notes/BeamSymbol.h"

#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

BeamSymbol::~BeamSymbol() {
    ReleaseLinks(_attributes);
}

int32_t BeamSymbol::GetBeamX(GraphicPort*) {
    AssertFailed("BeamSymbol::GetBeamX", "BeamSymbol", __LINE__);
}
