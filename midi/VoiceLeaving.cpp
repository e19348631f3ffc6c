/*
 * Holds the leaving symbol in one global; each scope restores its predecessor, so nested scopes
 * must end in reverse order.
 */
#include "midi/VoiceLeaving.h"

namespace {
VoiceSymbol* gLeavingSymbol = nullptr;
} // namespace

VoiceLeaving::VoiceLeaving(VoiceSymbol* symbol) : _previous(gLeavingSymbol) {
    gLeavingSymbol = symbol;
}

VoiceLeaving::~VoiceLeaving() {
    gLeavingSymbol = _previous;
}

bool VoiceLeaving::Is(VoiceSymbol* symbol) {
    return symbol && symbol == gLeavingSymbol;
}
