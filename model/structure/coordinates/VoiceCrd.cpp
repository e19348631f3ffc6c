/*
 * Builds voice coordinates and tests, in the path constructor that copying and assignment also
 * reach, that a voice comes with its measure staff.
 */
#include "model/structure/coordinates/VoiceCrd.h"

#include "platform/AssertFailed.h"

VoiceCrd::VoiceCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
                   Staff* staff, MeasureStaff* measureStaff, Voice* voice)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      MeasureStaffCrd(document, docStaff, page, system, measure, staff, measureStaff), voice(voice) {
    // A set voice with a null measureStaff fails; a null voice passes whatever the measure staff,
    // so a path that stops higher up can be built.
    Check(!this->voice || this->measureStaff, "measureStaff", "VoiceCrd", 10);
}

VoiceCrd::VoiceCrd(const VoiceCrd& other)
    : VoiceCrd(other.document, other.page, other.system, other.measure, other.docStaff, other.staff,
               other.measureStaff, other.voice) {}

VoiceCrd VoiceCrd::operator=(const VoiceCrd& other) {
    AssignLevels(other);
    return *this;
}
