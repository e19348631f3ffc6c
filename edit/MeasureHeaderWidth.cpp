#include "edit/MeasureHeaderWidth.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/MeasureHeaderWidths.h"
#include "model/structure/MeasureMeasureStaffRel.h"
#include "model/structure/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/PageLayoutSettings.h"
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

// Calls `visit` with every staff-measure symbol of every measure staff of the
// measure, and `endStaff` after the symbols of each measure staff.
template <class Visit, class EndStaff>
void ForEachStaffSymbol(Measure* measure, Visit&& visit, EndStaff&& endStaff) {
    MeasureMeasureStaffRel::Cursor staves(MeasureMeasureStaffRel::Owner::PartOf(measure));
    while (MeasureStaff* measureStaff = MeasureMeasureStaffRel::Member::ObjectOf(staves.Next())) {
        MeasureStaffMeasStaffSymRel::Cursor symbols(MeasureStaffMeasStaffSymRel::Owner::PartOf(measureStaff));
        while (StaffMeasureSymbol* symbol = MeasureStaffMeasStaffSymRel::Member::ObjectOf(symbols.Next()))
            visit(symbol);
        endStaff();
    }
}

} // namespace

int32_t MeasureHeaderWidth(GraphicPort* port, Measure* measure, int32_t size) {
    Check(measure != nullptr, "mc", "ZunaNoteSym", 2161);
    int32_t widest = 0;
    int32_t width = gPageLayout.meterNoteGap;
    bool clef = false, key = false, time = false;
    auto visit = [&](StaffMeasureSymbol* symbol) {
        if (auto* startClef = dynamic_cast<StaticClaf*>(symbol)) {
            width += GlyphRight(port, startClef->_glyph, size);
            clef = true;
        } else if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) {
            if (!signature->_glyph) return;
            width += GlyphRight(port, signature->_glyph, size);
            key = true;
        } else if (auto* meter = dynamic_cast<TimeSignature*>(symbol)) {
            if (gHeaderTimeSignaturePlacement != 1) return;
            width += GlyphRight(port, meter->_glyph, size);
            time = true;
        }
    };
    auto endStaff = [&] {
        if (clef) width += gPageLayout.barlineClefGap;
        if (key) width += gPageLayout.clefKeyGap;
        if (time) width += gPageLayout.keyMeterGap;
        widest = std::max(widest, width);
        width = gPageLayout.meterNoteGap;
        clef = key = time = false;
    };
    ForEachStaffSymbol(measure, visit, endStaff);
    return widest;
}

int32_t TimeSignatureOffset(GraphicPort* port, Measure* measure, int32_t size) {
    Check(measure != nullptr, "mc", "ZunaNoteSym", 2210);
    int32_t widest = 0;
    int32_t width = gPageLayout.keyMeterGap;
    auto visit = [&](StaffMeasureSymbol* symbol) {
        if (auto* startClef = dynamic_cast<StaticClaf*>(symbol)) {
            width += gPageLayout.barlineClefGap + GlyphRight(port, startClef->_glyph, size);
        } else if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) {
            if (signature->_glyph)
                width += gPageLayout.clefKeyGap + GlyphRight(port, signature->_glyph, size);
        }
    };
    auto endStaff = [&] {
        widest = std::max(widest, width);
        width = gPageLayout.keyMeterGap;
    };
    ForEachStaffSymbol(measure, visit, endStaff);
    return widest;
}

void InstallMeasureHeaderWidth() {
    MeasureHeaderWidths::Install({&MeasureHeaderWidth, &TimeSignatureOffset});
}
