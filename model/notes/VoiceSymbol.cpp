#include "model/notes/VoiceSymbol.h"

#include "platform/AssertFailed.h"
#include "store/PersistentFrame.h"

VoiceSymbol::~VoiceSymbol() {
    ReleaseLinks(_attributes);
    ReleaseLinks(_voice);
}

int32_t VoiceSymbol::GetX(GraphicPort*, const MeasureCrd&) {
    AssertFailed("VoiceSymbol::GetX", "VoiceSymbol", __LINE__);
}
