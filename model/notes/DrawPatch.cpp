/*
 * Supplies the stubs behind the drawing interface and the helpers its implementations share: the
 * pen of a hidden object, the page x of a stored measure position, and the test of a rectangle
 * against a region. The stubs end in AssertFailed. The hiding switches are read from the
 * preferences at each call, so a change applies from the next drawing.
 */
#include "model/notes/DrawPatch.h"

#include "model/structure/preferences/ProgramSettings.h"
#include "platform/AssertFailed.h"
#include "port/PageUnits.h"
#include "port/WRegion.h"

#include <cmath>

namespace {
constexpr const char* kDrawPatchFile = "DrawPatch";

struct HiddenSwitches {
    bool grey;
    bool noPrint;
};

HiddenSwitches SwitchesOf(DrawPatch::HiddenKind kind) {
    switch (kind) {
    case DrawPatch::HiddenKind::Notes:
        return {GetPrefGreyNotes() != 0, GetPrefNoPrintNotes() != 0};
    case DrawPatch::HiddenKind::Stems:
        return {GetPrefGreyStems() != 0, GetPrefNoPrintStems() != 0};
    case DrawPatch::HiddenKind::Rests:
        return {GetPrefGreyRests() != 0, GetPrefNoPrintRests() != 0};
    case DrawPatch::HiddenKind::Tuplets:
        return {GetPrefGreyTuplets() != 0, GetPrefNoPrintTuplets() != 0};
    }
    // Reached only by a value outside the enum, which is then invisible on screen but black in
    // print.
    return {false, false};
}
} // namespace

void DrawPatch::AddBoundsToRegion(GraphicPort*, Page*, RectList&, WindowSheet*) {
    AssertFailed("DrawPatch::AddBoundsToRegion", kDrawPatchFile, 1);
}

void DrawPatch::Draw(GraphicPort*, Page*, bool) {
    AssertFailed("DrawPatch::Draw", kDrawPatchFile, 2);
}

bool DrawPatch::HitTest(GraphicPort*, Page*, int32_t, int32_t) {
    // With no return statement, the bool stubs depend on AssertFailed not returning.
    AssertFailed("DrawPatch::HitTest", kDrawPatchFile, 3);
}

bool DrawPatch::IntersectsRegion(GraphicPort*, Page*, WRegion*) {
    AssertFailed("DrawPatch::IntersectsRegion", kDrawPatchFile, 4);
}

DrawPatch::~DrawPatch() = default;

const PortColor* DrawPatch::HiddenPen(HiddenKind kind, bool printing) {
    HiddenSwitches switches = SwitchesOf(kind);
    // The switches work in opposite senses: with both off, the object is absent on screen yet
    // printed in black.
    if (printing) return switches.noPrint ? nullptr : &BlackColor;
    return switches.grey ? &GreyColor : nullptr;
}

int32_t DrawPatch::MeasurePageX(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                                int32_t storedX) {
    double usable = static_cast<double>(measureWidth) - headerWidth;
    // Width 1000, header 100 and stored 333 give 299.7, cut to 299; with left 50 the result is
    // 449.
    double offset = std::trunc(usable * 0.001 * storedX);
    return TruncToPageUnits(static_cast<double>(measureLeft) + headerWidth + offset);
}

bool DrawPatch::RectMeetsRegion(GraphicPort* port, const Rect& rect, WRegion* region) {
    if (rect.EmptyRect() || !region) return false;
    WRegion* own = port->NewRegion();
    Point topLeft{rect.left, rect.top};
    Point bottomRight{rect.right, rect.bottom};
    port->RectRegion(own, &topLeft, &bottomRight);
    // The intersection is a separate region, deleted here along with own; the region passed in
    // stays the caller's.
    WRegion* overlap = port->SectRegions(own, region);
    const bool meets = !port->EmptyRegion(overlap);
    delete overlap;
    delete own;
    return meets;
}
