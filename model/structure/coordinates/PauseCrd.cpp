/*
 * Keeps a rest coordinate's two lowest levels, voiceSymbol and pause, naming the same object on
 * building and in SetPause.
 */
#include "model/structure/coordinates/PauseCrd.h"

#include "model/structure/document/ScoreKinds.h"

PauseCrd::PauseCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
                   Staff* staff, MeasureStaff* measureStaff, Voice* voice, Pause* pause)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      VoiceSymbolCrd(document, page, system, measure, docStaff, staff, measureStaff, voice,
                     AsVoiceSymbol(pause)),
      pause(pause) {}

PauseCrd::PauseCrd(const PauseCrd& other)
    : PauseCrd(other.document, other.page, other.system, other.measure, other.docStaff, other.staff,
               other.measureStaff, other.voice, other.pause) {
    // Overwrites the voiceSymbol just derived from the pause with the source's own, which may
    // differ if SetVoiceSymbol was called there.
    AssignLevels(other);
}

PauseCrd PauseCrd::operator=(const PauseCrd& other) {
    AssignLevels(other);
    return *this;
}

Pause* PauseCrd::SetPause(Pause* value) {
    // The inherited SetVoiceSymbol changes only this level, so a new pause must be written here
    // too.
    voiceSymbol = AsVoiceSymbol(value);
    return pause = value;
}
