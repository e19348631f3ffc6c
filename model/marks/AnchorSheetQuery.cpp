#include "model/marks/AnchorSheetQuery.h"

namespace {
AnchorSheetQuery::Holds gHolds = nullptr;
} // namespace

void AnchorSheetQuery::Install(Holds holds) {
    gHolds = holds;
}

bool AnchorSheetQuery::SheetHolds(WindowSheet* sheet, DrawPatch* object) {
    return gHolds && sheet && gHolds(sheet, object);
}
