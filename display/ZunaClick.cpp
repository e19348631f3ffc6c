/*
 * Turns a point into score structure by descending level by level and writing each answer into the
 * caller's coordinate object. FindSystemAtY has to run first, because the staff and measure
 * lookups check that a system is already set and then walk what it holds. Systems and staves are
 * both chosen by comparing y with a boundary placed in the gap between neighbours.
 * FindMeasureStaffAt runs the staff and measure lookups on one coordinate and joins their results.
 */
#include "display/ZunaClick.h"

#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

namespace {
constexpr const char* kZunaClickFile = "ZunaClick";

// The boundary between a band of height hc ending at `bottom` and the next
// band of height hn starting `gap` below it. Two bands without height share
// the gap halfway instead of dividing by zero.
int32_t Boundary(int32_t bottom, int32_t gap, int32_t hc, int32_t hn) {
    // Summed in 64 bits, as is the product below, so that large page units cannot overflow.
    int64_t heights = int64_t(hc) + hn;
    if (heights == 0) return bottom + gap / 2;
    // With bottom 100, a gap of 30 and heights 40 and 20, the boundary is 100 + 30 * 40 / 60 =
    // 120.
    return bottom + int32_t(int64_t(gap) * hc / heights);
}

// The vertical band of a staff: from its top line to its bottom line, a
// one-line staff four of its line spaces high.
int32_t StaffBottom(const Staff* staff) {
    // Top 200 with a line space of 8 gives a bottom of 232; otherwise the band would have no
    // height.
    if (staff->GetBottom() == staff->GetTop()) return staff->GetTop() + 4 * staff->GetLineSpace();
    return staff->GetBottom();
}
} // namespace

System* FindSystemAtY(SystemCrd& syscoord, int32_t, int32_t y) {
    Page* page = syscoord.GetPage();
    Check(page != nullptr, "(Page*)PagePar(syscoord)", kZunaClickFile, 25);
    Check(syscoord.GetSystem() == nullptr, "!(System*)syscoord", kZunaClickFile, 26);

    auto systems = Children<PageSystemRel>(page);
    // Takes the first system off the cursor, so the loop starts at the second. With no system,
    // current stays null and is stored as such.
    System* current = systems.Next();
    for (System* next : systems) { // each system with the one below it
        int32_t boundary = Boundary(current->GetBottom(), next->GetTop() - current->GetBottom(),
                                    current->GetHeight(), next->GetHeight());
        // Stopping at the first boundary below y relies on the systems coming in order from top to
        // bottom; a y exactly on the boundary goes to the lower system.
        if (y < boundary) break;
        current = next;
    }
    return syscoord.SetSystem(current);
}

Staff* FindStaffAtY(StaffCrd& sc, int32_t, int32_t y) {
    Check(sc.document != nullptr, "(Document*)DocumentPar(sc)", kZunaClickFile, __LINE__);
    Check(sc.GetPage() != nullptr, "(Page*)PagePar(sc)", kZunaClickFile, __LINE__);
    Check(sc.GetSystem() != nullptr, "(System*)SystemPar(sc)", kZunaClickFile, __LINE__);

    SystemStaffIterator staves(sc.GetSystem());
    Staff* current = staves.Next();
    for (Staff* next : staves) { // each staff with the one below it
        int32_t bottom = StaffBottom(current);
        // Heights come from StaffBottom, not the raw edges, so a one-line staff has weight in the
        // split too.
        int32_t boundary = Boundary(bottom, next->GetTop() - bottom, bottom - current->GetTop(),
                                    StaffBottom(next) - next->GetTop());
        if (y < boundary) break;
        current = next;
    }
    return sc.SetStaff(current);
}

Measure* FindMeasureAtX(MeasureCrd& mc, int32_t x, int32_t) {
    System* system = mc.GetSystem();
    Check(system != nullptr, "(System*)SystemPar(mc)", kZunaClickFile, __LINE__);
    Check(mc.GetMeasure() == nullptr, "!(Measure*)mc", kZunaClickFile, __LINE__);

    const int16_t count = SystemMeasureRel::CountMeasures(system);
    int16_t index = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        ++index;
        // Brings the measure's edges into the frame of x: a system at 500 and a measure from 900
        // to 1300 give 400 to 800.
        const int32_t left = measure->GetLeft() - system->GetLeft();
        const int32_t right = measure->GetRight() - system->GetLeft();
        if ((left <= x && x <= right) || (x < left && index == 1) || (x > right && index == count))
            return mc.SetMeasure(measure);
    }
    // Reached when the system has no measures or x falls in a gap between two; the coordinate's
    // measure is then left unset.
    return nullptr;
}

MeasureStaff* FindMeasureStaffAt(MeasureStaffCrd& msc, int32_t x, int32_t y) {
    Check(msc.document != nullptr, "(Document*)DocumentPar(msc)", kZunaClickFile, __LINE__);
    Check(msc.GetPage() != nullptr, "(Page*)PagePar(msc)", kZunaClickFile, __LINE__);
    Check(msc.GetSystem() != nullptr, "(System*)SystemPar(msc)", kZunaClickFile, __LINE__);
    Check(msc.GetMeasure() == nullptr, "!(Measure*)MeasurePar(msc)", kZunaClickFile, __LINE__);
    Check(msc.GetMeasureStaff() == nullptr, "!(MeasureStaff*)msc", kZunaClickFile, __LINE__);
    Check(msc.GetStaff() == nullptr, "!(Staff*)StaffPar(msc)", kZunaClickFile, __LINE__);

    Staff* staff = FindStaffAtY(msc, x, y);
    Measure* measure = FindMeasureAtX(msc, x, y);
    // A missing staff becomes a null document staff, so the check below reports it together with a
    // missing measure.
    DocStaff* docStaff = staff ? DocStaffStaffRel::GetDocStaff(staff) : nullptr;
    Check(docStaff != nullptr && measure != nullptr, "doc_staff != NULL && (Measure*)MeasurePar(msc) != NULL",
          kZunaClickFile, __LINE__);
    msc.SetDocStaff(docStaff);
    return msc.SetMeasureStaff(DocMeasureStaffRel::FindMeasureStaff(measure, docStaff));
}
