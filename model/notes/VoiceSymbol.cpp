#include "model/notes/VoiceSymbol.h"

VoiceSymbol::~VoiceSymbol() = default;
