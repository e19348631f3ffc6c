#pragma once

#include "display/CrdElement.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Voice.h"

#include <cstdint>

// A selection element holding a heap copy of a chord's or a rest's coordinate
// (owned) and the symbol's voice.
class VoiceSymbolElement : public CrdElement<VoiceSymbolCrd> {
public:
    VoiceSymbolElement(const VoiceSymbolCrd& crd, Voice* voice)
        : CrdElement(crd), _voice(voice), _voiceNumber(voice ? voice->GetNumber() : 0) {}

    Voice* GetVoice() const { return _voice; }
    // The voice's number when the element was made (0 without a voice), read
    // without the voice, which an edit may have taken away since: a cut
    // leaves the voices it empties behind, where other edits reach them.
    uint16_t GetVoiceNumber() const { return _voiceNumber; }

private:
    Voice* _voice;
    uint16_t _voiceNumber;
};
