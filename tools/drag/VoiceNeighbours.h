#pragma once

#include <cstdint>

class VoiceSymbol;

// The places of a chord's or a rest's neighbours in its voice, which bound
// how far a sideways drag may take it.

// A symbol's place as a drag reads it; false for a symbol without one.
using VoiceSymbolPlace = bool (*)(VoiceSymbol* symbol, int32_t& x);

// The stored place of a chord (its chord symbol's x) or a rest (its offset).
bool StoredVoiceSymbolX(VoiceSymbol* symbol, int32_t& x);

// Narrows [low, high] to lie strictly between the places of the symbol's
// previous and next neighbours in its voice that have one; a bound without
// such a neighbour is left as it is.
void BoundByVoiceNeighbours(VoiceSymbol* self, VoiceSymbolPlace placeOf, int32_t& low, int32_t& high);
