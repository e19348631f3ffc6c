/*
 * Answers whether a sheet holds an object by calling one installed function pointer, whose slot is
 * registered with HookSlots during static initialization.
 */
#include "model/marks/AnchorSheetQuery.h"
#include "platform/HookSlots.h"

namespace {
AnchorSheetQuery::Holds gHolds = nullptr;
[[maybe_unused]] const bool kSlotInAnchorSheetQuery =
    HookSlots::Register("AnchorSheetQuery", [] { return gHolds != nullptr; });
} // namespace

void AnchorSheetQuery::Install(Holds holds) {
    gHolds = holds;
}

bool AnchorSheetQuery::SheetHolds(WindowSheet* sheet, DrawPatch* object) {
    return gHolds && sheet && gHolds(sheet, object);
}
