/*
 * Removes a clef change and puts the following music back under the clef in force before it.
 * Whatever depends on the clef is read while it still exists: its measure staff, the clef before
 * it, its place and the shift between the two kinds. Only then is it unlinked and destroyed, and
 * the saved values drive the update of line-start clefs and notes.
 */
#include "edit/delete/ClefDeletion.h"

#include "display/WindowSheet.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/MovingClaf.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr const char* kClefDeletionFile = "DeleteClaf";
} // namespace

void DeleteClaf(GraphicPort* port, WindowSheet* sheet, Document* document, MovingClaf* clef) {
    Check(document != nullptr, "d", kClefDeletionFile, __LINE__);
    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef);
    Check(home != nullptr, "mis_staff", kClefDeletionFile, __LINE__);
    if (sheet) sheet->Remove(clef, true, true);
    Claf* inForce = FindPreviousClef(clef);
    const int32_t place = ClefPlace(clef);
    const int16_t shift = inForce ? ClefChangeShift(clef->GetKind(), inForce->GetKind()) : 0;

    if (FontSymbol* glyph = clef->GetGlyph()) ReleaseFontSymbol(document, glyph);
    MeasureStaffMeasStaffSymRel::Unlink(clef);
    delete clef;
    if (!inForce) {
        // Nothing moves for a staff without a clef before: its notes read the treble clef.
        PlaybackUpkeep::RefreshStaffPitches(home, nullptr);
        return;
    }

    // The reach is found before the line-start clefs follow the clef in force.
    Claf* next = FindNextClef(inForce);
    Point offset;
    // Only the vertical part is used, as the height handed to the line-start clefs.
    inForce->GetOffset(offset);
    PropagateClefToStaticClefs(port, sheet, document, inForce, offset.v);
    ShiftNotesInReach(port, sheet, home, place, next, shift);
}
