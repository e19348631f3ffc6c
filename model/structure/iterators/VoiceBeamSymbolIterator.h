#pragma once

#include "model/structure/iterators/ChildIterators.h"

class BeamSymbol;
class Voice;

// For each symbol of a voice in order, the object that takes part in beaming:
// a rest itself, the stem of a chord (the stem that holds the chord's first
// note). A stack object without virtual operations. A chord without notes
// stops the program ("gn"), a first note without a stem too ("stem").
class VoiceBeamSymbolIterator {
public:
    VoiceBeamSymbolIterator() = default;
    VoiceBeamSymbolIterator(const VoiceBeamSymbolIterator&) = delete;
    VoiceBeamSymbolIterator& operator=(const VoiceBeamSymbolIterator&) = delete;
    ~VoiceBeamSymbolIterator() = default;

    void SetParent(Voice* voice) { _symbols.SetParent(voice); }
    // The beam symbol of the next voice symbol, null at the end of the voice.
    BeamSymbol* Next();

private:
    VoiceSymbolIterator _symbols;
};
