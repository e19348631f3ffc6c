/*
 * Declares the voice symbol level, on which PauseCrd and VoiceSymbolAttributeCrd build.
 */
#pragma once

#include "model/structure/coordinates/VoiceCrd.h"

// Coordinate of a symbol of a voice (a rest or a chord).
class VoiceSymbolCrd : public VoiceCrd {
public:
    VoiceSymbolCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
                   Staff* staff, MeasureStaff* measureStaff, Voice* voice, VoiceSymbol* voiceSymbol);
    VoiceSymbolCrd(const VoiceSymbolCrd& other);
    VoiceSymbolCrd operator=(const VoiceSymbolCrd& other);

    VoiceSymbol* GetVoiceSymbol() const { return voiceSymbol; }
    operator VoiceSymbol*() const { return voiceSymbol; }
    // On a PauseCrd this leaves pause unchanged; SetPause updates both.
    VoiceSymbol* SetVoiceSymbol(VoiceSymbol* value) { return voiceSymbol = value; }

    VoiceSymbol* voiceSymbol;

protected:
    // Not virtual: assigning through a VoiceSymbolCrd reference leaves a derived class's own level
    // as it was.
    void AssignLevels(const VoiceSymbolCrd& other) {
        VoiceCrd::AssignLevels(other);
        voiceSymbol = other.voiceSymbol;
    }
};
