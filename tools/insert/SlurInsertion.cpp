/*
 * Collects four clicks into a slur, keeping the unfinished points in one program-wide record
 * between clicks. A click first discards points that no longer belong to its document, memory pool
 * or sheet, then finds the measure staff under it and stores the point in that staff's own units.
 * The fourth point triggers sorting, creation of the slur and its marks, refiling of nearby breath
 * marks, and clearing of the record. A hook run after each edit step clears the record too, unless
 * the step was a slur click's, so the click must raise its flag before the step closes.
 */
#include "tools/insert/SlurInsertion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/SpannerAnchorFit.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/Chords.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Respiro.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PendingSlurMarks.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSlurInsertionFile = "SlurInsertion";
constexpr int kMarkLine = 196;
// InsertSlur names the points 0 to 3 one by one, so this count cannot change alone.
constexpr int kSlurInsertionPoints = 4;
constexpr int32_t kThickness = 10;
constexpr double kSlurInsertionThousandths = 1000.0;
constexpr int32_t kSlurInsertionThousandthsOfSpace = 1000;

struct PendingPointInSlurInsertion {
    int32_t x = 0;
    int32_t y = 0;
    MeasureStaff* measureStaff = nullptr;
};

// The points of the slur being clicked, and what they belong to.
struct PendingSlur {
    // Also the index of the next free slot: only entries below it hold recorded points.
    int16_t count = 0;
    std::array<PendingPointInSlurInsertion, kSlurInsertionPoints> points{};
    // Document, pool and sheet are set with the first recorded point and afterwards only compared,
    // to tell whether a later click continues the same slur.
    Document* document = nullptr;
    NewMemoryPool* pool = nullptr;
    WindowSheet* sheet = nullptr;
    bool clicking = false; // the step now closing is a slur click's
};

PendingSlur gPending;

// Forgets the points; their squares go at the window's next update.
void DropInSlurInsertion() {
    // The flag outlives the reset because a click may itself drop stale points and then record a
    // new first one. Were it lost here, the hook at the end of that same step would take the step
    // for a foreign one and drop the new point.
    const bool clicking = gPending.clicking;
    gPending = PendingSlur{};
    gPending.clicking = clicking;
    PendingSlurMarks::Clear();
}

// Every closed step, undo and redo: only a slur click's own step keeps the points.
void AfterStepInSlurInsertion() {
    // The flag is used up by the step that closes, so the next step keeps the points only if
    // another slur click raises it again.
    if (gPending.clicking)
        gPending.clicking = false;
    else
        DropInSlurInsertion();
}

// Gives null without a manager or a current pool; two such nulls compare equal in SlurClick, so
// they do not make the points stale.
NewMemoryPool* CurrentPoolInSlurInsertion() {
    MemoryManager* manager = MemoryManager::_instance;
    return manager ? manager->CurrentPoolOrNull() : nullptr;
}

Measure* MeasureOfInSlurInsertion(MeasureStaff* measureStaff) {
    return measureStaff ? MeasureMeasureStaffRel::GetMeasure(measureStaff) : nullptr;
}

int16_t NumberOfInSlurInsertion(int i) {
    Measure* measure = MeasureOfInSlurInsertion(gPending.points[i].measureStaff);
    return measure ? measure->GetNumber() : 0;
}

Page* PageOfInSlurInsertion(Measure* measure) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}

// Takes y from the system's top and tests it on the page, both edges included. Without page
// preferences there is no lower limit.
bool OnPage(const MeasureStaffCrd& crd, int32_t y) {
    const int32_t pageY = crd.GetSystem()->GetTop() + y;
    if (pageY < 0) return false;
    auto* layout = crd.document ? DocumentPreferencesRel::Get<PagePref>(crd.document) : nullptr;
    return !layout || pageY <= layout->GetPageHeight();
}

// Whether every pending point still names a measure staff of the document:
// pointers are only compared, never followed, so a freed one is harmless.
bool PendingPointsIn(Document* document) {
    if (!document) return false;
    std::vector<MeasureStaff*> alive;
    for (Page* each : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(each))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    alive.push_back(measureStaff);
    // A linear search is enough for at most four points; the costly part is the walk over the
    // document above.
    auto known = [&](MeasureStaff* measureStaff) {
        return std::find(alive.begin(), alive.end(), measureStaff) != alive.end();
    };
    for (int i = 0; i < gPending.count; ++i)
        if (!known(gPending.points[i].measureStaff)) return false;
    return true;
}

// A breath mark on a note where the slur ends rises clear of the curve: the
// breath marks of the measure staff are filed again at their places now.
void RefileBreathMarks(WindowSheet* sheet, Page* page, MeasureStaff* measureStaff) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            if (!chord) continue;
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                    // Marks that the sheet does not hold are passed over, so refiling never adds
                    // one that was not there before.
                    if (!dynamic_cast<Respiro*>(attribute) || !sheet->Contains(attribute)) continue;
                    sheet->Remove(attribute, false, true);
                    sheet->Insert(page, attribute, false);
                }
        }
}

} // namespace

int16_t PendingSlurPointCount() {
    return gPending.count;
}

void DropPendingSlurPoints() {
    // Read before the drop, which clears the marks.
    WindowZuna* shownIn = PendingSlurMarks::Window();
    DropInSlurInsertion();
    // The squares leave the window at once.
    if (shownIn) shownIn->Update();
}

void ShowPendingSlurPoint(WindowZuna* window, const SystemCrd& crd, int32_t x, int32_t y) {
    if (!window || !crd.GetPage() || !crd.GetSystem() || gPending.count == 0) return;
    Staff* staff = gPending.points[gPending.count - 1].measureStaff
                       ? gPending.points[gPending.count - 1].measureStaff->GetStaff()
                       : nullptr;
    if (!staff) return;
    // Margin and system top turn the click's system-relative point into page coordinates; the line
    // space comes from the staff of the last recorded point.
    PendingSlurMarks::Show(window, x + crd.GetPage()->GetLeftMargin(), y + crd.GetSystem()->GetTop(),
                           staff->GetLineSpace());
}

void SwapSlurPoints(int i, int j) {
    std::swap(gPending.points[i], gPending.points[j]);
}

void SortSlurPoints() {
    // Bubble sort over the whole array, so all four points must be recorded. x counts only within
    // one measure: measure 4 at x 900 comes before measure 5 at x 200. The strict comparison
    // leaves points with equal measure and x in click order.
    for (int i = 0; i < kSlurInsertionPoints - 1; ++i)
        for (int j = 0; j < kSlurInsertionPoints - 1 - i; ++j) {
            const bool later = NumberOfInSlurInsertion(j) > NumberOfInSlurInsertion(j + 1) ||
                               (NumberOfInSlurInsertion(j) == NumberOfInSlurInsertion(j + 1) &&
                                gPending.points[j].x > gPending.points[j + 1].x);
            if (later) SwapSlurPoints(j, j + 1);
        }
}

void RecordSlurPoint(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y) {
    Staff* staff = crd.GetStaff();
    Measure* measure = crd.GetMeasure();
    System* system = crd.GetSystem();
    MeasureStaff* measureStaff = crd.GetMeasureStaff();
    // A click beside every staff finds none of these: nothing to record.
    if (!staff || !measure || !system || !measureStaff || gPending.count >= kSlurInsertionPoints) return;
    const int32_t lineSpace = staff->GetLineSpace();
    if (lineSpace <= 0) return;
    // x and this difference are both relative to the system's left, so the result is the distance
    // from the measure's left edge.
    const int32_t distance = x - (measure->GetLeft() - system->GetLeft());
    const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
    const int32_t usable = measure->GetWidth() - header;
    if (usable <= 0) return; // the header fills the measure: no place to measure from
    // Only x is held to the staff's extent; y may lie anywhere on the page, since a slur's control
    // points often stand above or below the staff.
    const int32_t fromStaffLeft = x - (staff->GetLeft() - system->GetLeft());
    if (fromStaffLeft < 0 || fromStaffLeft > staff->GetRight() - staff->GetLeft() || !OnPage(crd, y)) return;
    PendingPointInSlurInsertion& point = gPending.points[gPending.count];
    // With a header of 50 and a usable width of 400, a click 150 from the measure's left gives
    // 1000 / 400 * 100 = 250. A click inside the header gives a negative value. The floating-point
    // factor keeps the fraction until the final cast truncates it.
    point.x = static_cast<int32_t>(kSlurInsertionThousandths / usable * (distance - header));
    // Multiplying first keeps the fraction of a space: 30 below the top line with a line space of
    // 20 gives 30000 / 20 = 1500. Points above the top line are negative.
    point.y = (y - staff->GetTop()) * kSlurInsertionThousandthsOfSpace / lineSpace;
    point.measureStaff = measureStaff;
    // Advanced last, after every refusal, so a rejected click leaves the count and the earlier
    // points as they were.
    ++gPending.count;
}

void InsertSlur(GraphicPort*, const SystemCrd& crd, WindowSheet* sheet) {
    const auto& p = gPending.points;
    auto* slur = new Slur(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, p[0].measureStaff,
                          p[1].measureStaff, p[2].measureStaff, p[3].measureStaff, kThickness);
    // The marks stand on every staff the points were clicked on, in every
    // measure from the first point's to the last point's.
    SpannerAnchorFit::Fit(crd.document, slur, nullptr);
    // The fit is what gives the slur its marks; one left without any could not be shown, so that
    // counts as a consistency failure.
    if (!slur->FirstMark()) AssertFailed("0", kSlurInsertionFile, kMarkLine);
    MarkSlur* shown = nullptr;
    // No break here: a later mark on the clicked page replaces an earlier one, and marks on other
    // pages are ignored.
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur))
        if (PageOfInSlurInsertion(MeasureOfInSlurInsertion(
                MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark))) == crd.GetPage())
            shown = mark;
    if (sheet && shown) sheet->Insert(crd.GetPage(), shown, false);
    if (!sheet) return;
    // Runs after the slur has its marks, so the breath marks are placed with the new curve
    // present. Only staves on the clicked page are visited.
    for (MarkSlur* mark : Children<SlurMarkSlurRel>(slur)) {
        MeasureStaff* measureStaff = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        if (measureStaff && PageOfInSlurInsertion(MeasureOfInSlurInsertion(measureStaff)) == crd.GetPage())
            RefileBreathMarks(sheet, crd.GetPage(), measureStaff);
    }
}

void SlurClick(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, WindowSheet* sheet) {
    // Raised before any return, so a click that hits no staff still keeps the earlier points when
    // its step closes.
    gPending.clicking = true;
    // The pointer comparisons come first; the walk through the whole document runs only when they
    // all agree.
    if (gPending.count &&
        (gPending.document != crd.document || gPending.pool != CurrentPoolInSlurInsertion() ||
         gPending.sheet != sheet || !PendingPointsIn(crd.document)))
        DropInSlurInsertion();
    if (!crd.GetSystem()) return;
    MeasureStaffCrd measureStaff(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr,
                                 nullptr);
    FindMeasureStaffAt(measureStaff, x, y);
    // Tells a first point just recorded from a refused second click, which also leaves the count
    // at 1.
    const int16_t before = gPending.count;
    RecordSlurPoint(port, measureStaff, x, y);
    // The first recorded point fixes what the points belong to.
    if (gPending.count == 1 && before == 0) {
        gPending.document = crd.document;
        gPending.pool = CurrentPoolInSlurInsertion();
        gPending.sheet = sheet;
    }
    if (gPending.count == kSlurInsertionPoints) {
        SortSlurPoints();
        InsertSlur(port, crd, sheet);
        // Must follow InsertSlur, which reads the points straight from the pending record.
        DropInSlurInsertion();
    }
}

void InstallSlurEntry() {
    // Added before the slot is tested, so the points are dropped after foreign steps even when the
    // slot was already filled.
    MemoryManager::AddAfterStepHook(&AfterStepInSlurInsertion);
    if (ClickEntries::Get(ClickEntries::SlurClick)) return;
    ClickEntries::Install(ClickEntries::SlurClick, [](const ClickArguments& a) {
        const int16_t before = PendingSlurPointCount();
        SlurClick(*a.crd, a.port, a.x, a.y, a.sheet);
        // A point recorded and the slur not yet made: its square shows it,
        // drawn after what waits to be repainted (squares of dropped points).
        if (PendingSlurPointCount() > before && a.window) {
            a.window->Update();
            ShowPendingSlurPoint(a.window, *a.crd, a.x, a.y);
        }
    });
}
