/*
 * Turns a palette click on a staff into either a changed clef or a new clef change, then makes the
 * music behind it agree. The click is resolved to a measure staff first. A clef under the point is
 * replaced in place, otherwise a moving clef is created at the clicked position. Both branches
 * measure the shift from the clef in force before the click and end in the same follow-up, which
 * expects the clef to carry its new kind already. Sheet updates are made just when the clicked
 * page is the one the sheet shows.
 */
#include "tools/insert/ClefInsertion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ClefChange.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/NoteInsertion.h"

namespace {

constexpr const char* kClefInsertionFile = "ClafInsertion";
constexpr int32_t kMeasureEnd = 1000;

// Whether the clef is the staff's opening clef: a line-start clef of the
// staff's first measure.
bool IsOpeningClef(Claf* clef) {
    // A clef with no measure staff counts as not opening, so a line-start clef in that state is
    // refused by the click.
    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(clef);
    return home && DocMeasureStaffRel::PreviousMeasureStaff(home) == nullptr;
}

// False for a null sheet too, so the caller can pass null on and the sheet steps are skipped while
// the score still changes.
bool OnShownPage(WindowSheet* sheet, const SystemCrd& crd) {
    return sheet && crd.GetPage() == sheet->GetPage();
}

// The music after the clef follows it, the clef already holding its new kind.
void FollowClefInClefInsertion(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef,
                               int16_t shift, int32_t y) {
    // The next clef bounds the stretch of notes to shift; notes beyond it are read by that clef
    // and must keep their places.
    Claf* next = FindNextClef(clef);
    PropagateClefToStaticClefs(port, sheet, document, clef, y);
    ShiftNotesForClefChange(port, sheet, clef, next, shift);
}

} // namespace

namespace ClefInsertion {

void ClefFromDescriptor(const char* descriptor, std::string& glyphName, uint8_t& kind, int32_t& y) {
    Check(descriptor != nullptr, "descriptor", kClefInsertionFile, __LINE__);
    kind = ClafKinds::KindOfPaletteName(descriptor);
    // Kind 0 marks an unknown palette name and is stopped here, before a glyph or height is looked
    // up for it.
    Check(kind != 0, "0", kClefInsertionFile, __LINE__);
    glyphName = ClafKinds::GlyphName(kind);
    y = ClafKinds::Y(kind);
}

void ReplaceClef(GraphicPort* port, WindowSheet* sheet, Document* document, Claf* clef,
                 const std::string& glyphName, uint8_t kind, int32_t y) {
    // The clef leaves the sheet before its glyph, kind and offset change and is filed again
    // afterwards, so the sheet does not hold it half changed.
    if (sheet) sheet->Remove(clef, true, true);
    Point offset;
    clef->GetOffset(offset);
    FontSymbol* old = clef->GetGlyph();
    // The new glyph is acquired before the old one is released, so replacing a clef by one with
    // the same glyph does not drop the symbol in between.
    clef->SetGlyph(AcquireFontSymbol(port, document, glyphName.c_str()));
    if (old) ReleaseFontSymbol(document, old);
    clef->SetKind(kind);
    clef->SetOffset(Point{offset.h, y});
    if (sheet) sheet->Insert(sheet->GetPage(), clef, true);
    if (dynamic_cast<StaticClaf*>(clef)) UpdateKeySignatureForClef(port, sheet, document, clef);
}

MovingClaf* InsertMovingClefAt(GraphicPort* port, Document* document, MeasureStaff* measureStaff, int32_t x,
                               const std::string& glyphName, uint8_t kind, int32_t y) {
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Staff* staff = measureStaff->GetStaff();
    if (!system || !staff) return nullptr;
    int32_t position = 0;
    // The x is made relative to the measure: with the system's left at 100, the measure's at 300
    // and x at 260, the offset passed is 60.
    if (!NoteInsertion::PositionInMeasure(port, measure, staff->GetLineSpace(),
                                          x - (measure->GetLeft() - system->GetLeft()), position))
        return nullptr;
    // Positions 1 to 1000 are accepted; 0 and 1001 are refused. The glyph is acquired only after
    // this, so a refused click takes no font symbol.
    if (position <= 0 || position > kMeasureEnd) return nullptr;
    FontSymbol* glyph = AcquireFontSymbol(port, document, glyphName.c_str());
    return MeasureStaffMeasStaffSymRel::NewMovingClaf(measureStaff, glyph, kind, 0, kClefChangeSize, position,
                                                      y);
}

bool InsertClefAtPoint(SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, const char* descriptor,
                       WindowSheet* sheet, WindowZuna* window) {
    Document* document = crd.document;
    if (!document || !crd.GetPage() || !crd.GetSystem()) return false;
    std::string glyphName;
    uint8_t kind = 0;
    int32_t clefY = 0;
    // Runs ahead of the hit test, so a bad descriptor fails even where the click meets no staff.
    ClefFromDescriptor(descriptor, glyphName, kind, clefY);

    MeasureStaffCrd msc(document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    MeasureStaff* measureStaff = FindMeasureStaffAt(msc, x, y);
    if (!measureStaff) return false;
    Check(msc.GetMeasure() != nullptr, "(Measure*)MeasurePar(msc)", kClefInsertionFile, __LINE__);
    WindowSheet* shownSheet = OnShownPage(sheet, crd) ? sheet : nullptr;

    bool changed = false;
    ClafCrd found;
    if (Claf* clef = FindClefAt(port, crd, found, x, y)) {
        if (dynamic_cast<StaticClaf*>(clef) && !IsOpeningClef(clef)) return false;
        // Must come before the replacement, which overwrites the old kind the shift is computed
        // from.
        const int16_t shift = ClefChangeShift(clef->GetKind(), kind);
        ReplaceClef(port, shownSheet, document, clef, glyphName, kind, clefY);
        FollowClefInClefInsertion(port, shownSheet, document, clef, shift, clefY);
        changed = true;
    } else if (InsertionRefusal::RefusedByRest(msc.GetMeasure())) {
        // A clef change is music of its bar, which a multi-measure rest holds
        // none of; the clef at the score's start, replaced above, is the staff's.
        return false;
    } else if (MovingClaf* clef =
                   InsertMovingClefAt(port, document, measureStaff, x, glyphName, kind, clefY)) {
        // The search starts from the new clef, so it has to be in the measure staff already.
        Claf* previous = FindPreviousClef(clef);
        // A staff without any clef before reads as treble.
        const int16_t shift = ClefChangeShift(previous ? previous->GetKind() : ClafKinds::kTreble, kind);
        FollowClefInClefInsertion(port, shownSheet, document, clef, shift, clefY);
        // Unlike a replaced clef, which ReplaceClef files itself, a new one enters the sheet here.
        if (shownSheet) shownSheet->Insert(shownSheet->GetPage(), clef, true);
        changed = true;
    }
    // Also reached when no clef could be inserted: a redraw is then asked for although the result
    // is false.
    if (window) window->SetNeedsFullRedraw(true);
    return changed;
}

} // namespace ClefInsertion
