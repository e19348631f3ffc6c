/*
 * Keeps a tuplet mark in two levels, as attribute and as mark, beside a tuplet pointer that the
 * path constructor has no parameter for. That constructor takes the two levels separately and does
 * not compare them; SetMarkIrreg brings them into step.
 */
#include "model/structure/coordinates/MarkIrregCrd.h"

#include "model/structure/document/ScoreKinds.h"

MarkIrregCrd::MarkIrregCrd(Document* document, Page* page, System* system, Measure* measure,
                           DocStaff* docStaff, Staff* staff, MeasureStaff* measureStaff, Voice* voice,
                           VoiceSymbol* voiceSymbol, VoiceSymbolAttribute* voiceSymbolAttribute,
                           MarkIrreg* markIrreg)
    : DocCrd(document), SystemCrd(document, page, system), DocStaffCrd(document, docStaff),
      MeasureCrd(document, page, system, measure),
      VoiceSymbolAttributeCrd(document, page, system, measure, docStaff, staff, measureStaff, voice,
                              voiceSymbol, voiceSymbolAttribute),
      IrregularCrd(nullptr), markIrreg(markIrreg) {}

MarkIrregCrd::MarkIrregCrd(const MarkIrregCrd& other)
    : MarkIrregCrd(other.document, other.page, other.system, other.measure, other.docStaff, other.staff,
                   other.measureStaff, other.voice, other.voiceSymbol, other.voiceSymbolAttribute,
                   other.markIrreg) {
    // The delegated constructor leaves the tuplet null, so without this line a copy would lose it.
    irregular = other.irregular;
}

MarkIrregCrd MarkIrregCrd::operator=(const MarkIrregCrd& other) {
    AssignLevels(other);
    return *this;
}

MarkIrreg* MarkIrregCrd::SetMarkIrreg(MarkIrreg* value) {
    // Writing markIrreg alone would leave the previous attribute in place, and the two conversions
    // of the coordinate would then lead to different objects.
    voiceSymbolAttribute = AsVoiceSymbolAttribute(value);
    return markIrreg = value;
}
