#pragma once

#include "display/CrdElement.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"

class Voice;

// A selection element holding a heap copy of a chord's or a rest's coordinate
// (owned) and the symbol's voice.
class VoiceSymbolElement : public CrdElement<VoiceSymbolCrd> {
public:
    VoiceSymbolElement(const VoiceSymbolCrd& crd, Voice* voice) : CrdElement(crd), _voice(voice) {}

    Voice* GetVoice() const { return _voice; }

private:
    Voice* _voice;
};
