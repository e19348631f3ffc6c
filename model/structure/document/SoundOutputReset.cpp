#include "model/structure/document/SoundOutputReset.h"

namespace {
SoundOutputReset gReset = nullptr;
}

void InstallSoundOutputReset(SoundOutputReset reset) {
    gReset = reset;
}

void ResetSoundOutputIfActive() {
    if (gReset) gReset();
}
