/*
 * Adds a voice symbol to a voice path. The symbol itself is not tested; the pair of voice and
 * measure staff is, by VoiceCrd's constructor on the way.
 */
#include "model/structure/coordinates/VoiceSymbolCrd.h"

// The virtual bases named first are filled here when this is the complete object; under PauseCrd
// or VoiceSymbolAttributeCrd that class fills them.
VoiceSymbolCrd::VoiceSymbolCrd(Document* document, Page* page, System* system, Measure* measure,
                               DocStaff* docStaff, Staff* staff, MeasureStaff* measureStaff, Voice* voice,
                               VoiceSymbol* voiceSymbol)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      VoiceCrd(document, page, system, measure, docStaff, staff, measureStaff, voice),
      voiceSymbol(voiceSymbol) {}

VoiceSymbolCrd::VoiceSymbolCrd(const VoiceSymbolCrd& other)
    : VoiceSymbolCrd(other.document, other.page, other.system, other.measure, other.docStaff, other.staff,
                     other.measureStaff, other.voice, other.voiceSymbol) {}

VoiceSymbolCrd VoiceSymbolCrd::operator=(const VoiceSymbolCrd& other) {
    AssignLevels(other);
    return *this;
}
