/*
 * Extends a voice symbol path by one attribute, ten pointers in all. The copy constructor unpacks
 * another coordinate into the path constructor, and assignment copies the levels and then returns
 * a copy made that way.
 */
#include "model/structure/coordinates/VoiceSymbolAttributeCrd.h"

// DocCrd, SystemCrd, DocStaffCrd and MeasureCrd are virtual bases and are filled here; staff,
// measureStaff, voice and voiceSymbol reach their levels through VoiceSymbolCrd.
VoiceSymbolAttributeCrd::VoiceSymbolAttributeCrd(Document* document, Page* page, System* system,
                                                 Measure* measure, DocStaff* docStaff, Staff* staff,
                                                 MeasureStaff* measureStaff, Voice* voice,
                                                 VoiceSymbol* voiceSymbol,
                                                 VoiceSymbolAttribute* voiceSymbolAttribute)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      VoiceSymbolCrd(document, page, system, measure, docStaff, staff, measureStaff, voice, voiceSymbol),
      voiceSymbolAttribute(voiceSymbolAttribute) {}

VoiceSymbolAttributeCrd::VoiceSymbolAttributeCrd(const VoiceSymbolAttributeCrd& other)
    : VoiceSymbolAttributeCrd(other.document, other.page, other.system, other.measure, other.docStaff,
                              other.staff, other.measureStaff, other.voice, other.voiceSymbol,
                              other.voiceSymbolAttribute) {}

VoiceSymbolAttributeCrd VoiceSymbolAttributeCrd::operator=(const VoiceSymbolAttributeCrd& other) {
    // Changes the target before the copy for the return value runs VoiceCrd's test.
    AssignLevels(other);
    return *this;
}
