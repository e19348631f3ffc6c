/*
 * Releases the attribute's link to its stem or rest on destruction.
 */
#include "model/notes/BeamSymbolAttribute.h"

#include "store/PersistentFrame.h"

BeamSymbolAttribute::~BeamSymbolAttribute() {
    ReleaseLinks(_beamSymbol);
}
