#pragma once

#include "model/structure/coordinates/IrregularCrd.h"
#include "model/structure/coordinates/VoiceSymbolAttributeCrd.h"

// Coordinate of a tuplet mark: the path of the voice symbol it is attached to,
// the mark as voice-symbol attribute and as tuplet mark, and beside the path
// the tuplet it belongs to. Building the coordinate stores the attribute and
// the mark each in its own level and leaves the tuplet empty; SetMarkIrreg
// writes the mark into both levels. Copies and assignments keep the tuplet.
class MarkIrregCrd : public VoiceSymbolAttributeCrd, public IrregularCrd {
public:
    MarkIrregCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
                 Staff* staff, MeasureStaff* measureStaff, Voice* voice, VoiceSymbol* voiceSymbol,
                 VoiceSymbolAttribute* voiceSymbolAttribute, MarkIrreg* markIrreg);
    MarkIrregCrd(const MarkIrregCrd& other);
    MarkIrregCrd operator=(const MarkIrregCrd& other);

    operator MarkIrreg*() const { return markIrreg; }
    MarkIrreg* SetMarkIrreg(MarkIrreg* value);

    MarkIrreg* markIrreg;

protected:
    void AssignLevels(const MarkIrregCrd& other) {
        VoiceSymbolAttributeCrd::AssignLevels(other);
        irregular = other.irregular;
        markIrreg = other.markIrreg;
    }
};
