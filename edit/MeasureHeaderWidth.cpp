#include "edit/MeasureHeaderWidth.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {

// The right edge of a glyph's bounds at the size and percentage 100; a symbol
// without a glyph (only a damaged file has a clef without one) takes no room.
int32_t GlyphRight(GraphicPort* port, FontSymbol* glyph, int32_t size) {
    if (!glyph) return 0;
    Rect bounds;
    glyph->GetBounds(bounds, port, size, 100);
    return bounds.right;
}

// The header of one measure staff: its start clefs, key signatures and time
// signatures (when they stand in the header), each kind followed by its gap.
int32_t StaffHeaderWidth(GraphicPort* port, MeasureStaff* measureStaff, int32_t size) {
    int32_t width = gPageLayout.meterNoteGap;
    bool clef = false, key = false, time = false;
    int32_t betweenStaves = 0;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        // A symbol without a glyph (only a damaged file has one) draws nothing
        // and takes no room, gap included.
        if (auto* startClef = dynamic_cast<StaticClaf*>(symbol)) {
            if (!startClef->_glyph) continue;
            width += GlyphRight(port, startClef->_glyph, size);
            clef = true;
        } else if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) {
            if (!signature->_glyph) continue;
            width += GlyphRight(port, signature->_glyph, size);
            key = true;
        } else if (auto* meter = dynamic_cast<TimeSignature*>(symbol)) {
            if (!meter->_glyph) continue;
            // Each signature takes the room of the place it is drawn at, its own
            // kind: one on the staff takes room of its own in the header. The
            // placement of the preferences is only what new signatures get.
            if (meter->GetKind() == TimeSignature::kOnStaff) {
                width += GlyphRight(port, meter->_glyph, size);
                time = true;
            } else if (meter->GetKind() == TimeSignature::kBetweenStaves) {
                betweenStaves = std::max(betweenStaves, GlyphRight(port, meter->_glyph, size));
            }
        }
    }
    // A time signature between the staves stands after the clefs and keys that
    // open the measure (their tails reach between the staves), so it takes
    // room there; without them it stands at the measure's start, in the gap.
    if ((clef || key) && betweenStaves > 0 && !time) {
        width += betweenStaves;
        time = true;
    }
    if (clef) width += gPageLayout.barlineClefGap;
    if (key) width += gPageLayout.clefKeyGap;
    if (time) width += gPageLayout.keyMeterGap;
    return width;
}

// Where the time signature of one measure staff starts: after its start clefs
// and key signatures, each with the gap before it.
int32_t StaffTimeSignatureOffset(GraphicPort* port, MeasureStaff* measureStaff, int32_t size) {
    int32_t width = gPageLayout.keyMeterGap;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        if (auto* startClef = dynamic_cast<StaticClaf*>(symbol)) {
            if (startClef->_glyph)
                width += gPageLayout.barlineClefGap + GlyphRight(port, startClef->_glyph, size);
        } else if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) {
            if (signature->_glyph)
                width += gPageLayout.clefKeyGap + GlyphRight(port, signature->_glyph, size);
        }
    }
    return width;
}

} // namespace

int32_t MeasureHeaderWidth(GraphicPort* port, Measure* measure, int32_t size) {
    Check(measure != nullptr, "mc", "ZunaNoteSym", 2161);
    int32_t widest = 0;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        widest = std::max(widest, StaffHeaderWidth(port, measureStaff, size));
    // A start repeat stands after the clef, key and time signature that open
    // the measure, before the first note.
    if (measure->GetLeftBarline() == Measure::kRepeat && widest > gPageLayout.meterNoteGap)
        widest += Measure::StartRepeatRoom(port);
    return widest;
}

int32_t TimeSignatureOffset(GraphicPort* port, Measure* measure, int32_t size) {
    Check(measure != nullptr, "mc", "ZunaNoteSym", 2210);
    int32_t widest = 0;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        widest = std::max(widest, StaffTimeSignatureOffset(port, measureStaff, size));
    return widest;
}

void InstallMeasureHeaderWidth() {
    MeasureHeaderWidths::Install({&MeasureHeaderWidth, &TimeSignatureOffset});
}
