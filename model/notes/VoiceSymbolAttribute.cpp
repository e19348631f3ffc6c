/*
 * Releases an attribute's link words to its voice symbol on destruction.
 */
#include "model/notes/VoiceSymbolAttribute.h"

#include "store/PersistentFrame.h"

VoiceSymbolAttribute::~VoiceSymbolAttribute() {
    ReleaseLinks(_voiceSymbol);
}
