/*
 * Declares the coordinate level below a voice symbol. A coordinate converts implicitly to its
 * attribute pointer and, by inheritance, to its voice symbol and voice.
 */
#pragma once

#include "model/structure/coordinates/VoiceSymbolCrd.h"

// Coordinate of an attribute of a voice symbol (a tuplet mark, for example).
class VoiceSymbolAttributeCrd : public VoiceSymbolCrd {
public:
    VoiceSymbolAttributeCrd(Document* document, Page* page, System* system, Measure* measure,
                            DocStaff* docStaff, Staff* staff, MeasureStaff* measureStaff, Voice* voice,
                            VoiceSymbol* voiceSymbol, VoiceSymbolAttribute* voiceSymbolAttribute);
    VoiceSymbolAttributeCrd(const VoiceSymbolAttributeCrd& other);
    VoiceSymbolAttributeCrd operator=(const VoiceSymbolAttributeCrd& other);

    operator VoiceSymbolAttribute*() const { return voiceSymbolAttribute; }
    // Does not touch voiceSymbol; a caller that moves to an attribute of another symbol must set
    // that level too.
    VoiceSymbolAttribute* SetVoiceSymbolAttribute(VoiceSymbolAttribute* value) {
        return voiceSymbolAttribute = value;
    }

    VoiceSymbolAttribute* voiceSymbolAttribute;

protected:
    // A level left out here would keep its old value on assignment.
    void AssignLevels(const VoiceSymbolAttributeCrd& other) {
        VoiceSymbolCrd::AssignLevels(other);
        voiceSymbolAttribute = other.voiceSymbolAttribute;
    }
};
