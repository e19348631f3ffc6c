#include "model/notes/VoiceSymbolAttribute.h"

VoiceSymbolAttribute::~VoiceSymbolAttribute() = default;
