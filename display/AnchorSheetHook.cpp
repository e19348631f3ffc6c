/*
 * Gives AnchorSheetQuery a plain function pointer, through which its question about an object
 * reaches WindowSheet::Contains.
 */
#include "display/AnchorSheetHook.h"

#include "display/WindowSheet.h"
#include "model/marks/AnchorSheetQuery.h"

namespace {
bool SheetHoldsInAnchorSheetHook(WindowSheet* sheet, DrawPatch* object) {
    return sheet->Contains(object);
}
} // namespace

void InstallAnchorSheetQuery() {
    AnchorSheetQuery::Install(&SheetHoldsInAnchorSheetHook);
}
