/*
 * Deals measures into systems again, and systems onto pages, around a temporary system at the end
 * of the document. The measures from a starting system on are unlinked into it and taken back from
 * its front, one system after another, each up to its stored count. If some remain, they go into
 * new systems, first on the last page and then on a new one, and the pages are dealt again; if
 * none remain, the systems without measures go. Justifying comes last, once measures and systems
 * have their final places.
 */
#include "edit/structure/MeasureReflow.h"

#include "display/WindowZuna.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureStaffLyrics.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemPrototype.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kMeasureReflowModule = "Zuna-Measure";

// The systems from `start` (included) to `end` (excluded; null: to the end).
std::vector<System*> SystemsBetween(Document* document, System* start, System* end) {
    const std::vector<System*> all = DocumentSystems(document);
    // The end is searched from the start onward, so the iterators are never out of order. A start
    // that is not in the document gives an empty list; an end that is missing or stands before the
    // start gives everything from the start on. The list is a copy, so callers may unlink or
    // destroy systems while they walk it.
    auto from = std::find(all.begin(), all.end(), start);
    auto to = end ? std::find(from, all.end(), end) : all.end();
    return std::vector<System*>(from, to);
}

// Found through the page, so a system off its page has no document here. Gathering and refilling
// ask this of the holding system, which must therefore still be linked to its page when they run.
Document* DocumentOfInMeasureReflow(System* system) {
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return page ? DocumentPageRel::GetDocument(page) : nullptr;
}

// A new cursor on each call gives the present front even after the former one was unlinked; null
// tells the dealing loops that the system is empty.
Measure* FirstMeasureOfInMeasureReflow(System* system) {
    return Children<SystemMeasureRel>(system).Next();
}

// Moves up to `count` measures from the front of the holding system to the
// end of the system, each drawn on the system's staves at once, its lyrics
// under the same staves as before however these stand in the system; returns
// how many moved.
int16_t TakeFromHolding(System* system, System* holding, int16_t count) {
    // Only the holding system's count follows the moves. The receiver's is left to the caller,
    // because a refilled system keeps the number it is laid out for even when it gets fewer: asked
    // for 4 with 3 left, this moves 3 and returns 3.
    int16_t moved = 0;
    while (moved < count) {
        Measure* measure = FirstMeasureOfInMeasureReflow(holding);
        if (!measure) break;
        SystemMeasureRel::Unlink(measure);
        SystemMeasureRel::Link(system, measure);
        // Must follow the link, since the staves are looked up through the system the measure
        // belongs to.
        DrawMeasureOnItsSystemStaves(measure);
        holding->SetMeasureCount(static_cast<int16_t>(holding->GetMeasureCount() - 1));
        ++moved;
    }
    return moved;
}

// A new system on the page with the model system's height and provisional
// position, built on its model, filled from the holding system with as many
// measures as the model holds.
void AddOverflowSystem(Document* document, Page* page, System* model, System* holding, int16_t perSystem) {
    const int32_t left = model->GetRight();
    auto* system = new System(left, model->GetTop(), left + UsablePageWidth(page), model->GetHeight());
    PageSystemRel::Link(page, system);
    // The system is built before any measure arrives: a measure dealt into a system without staves
    // would keep the staves it was drawn on before.
    BuildSystemFromPrototype(document, system, model);
    const int16_t moved = TakeFromHolding(system, holding, perSystem);
    // Grows by the measures that really came, not by perSystem: with 6 left over and 4 per system,
    // the first new system grows by 4 and the second by 2.
    system->SetMeasureCount(static_cast<int16_t>(system->GetMeasureCount() + moved));
}

// Raises zero and negative counts to 1 (-3 becomes 1). With 0 per system, the loop that fills a
// new page until the holding system is empty would never end.
int16_t AtLeastOneInMeasureReflow(int32_t count) {
    return static_cast<int16_t>(std::max<int32_t>(count, 1));
}

} // namespace

int16_t LaidOutMeasureCount(System* system) {
    return AtLeastOneInMeasureReflow(system->GetMeasureCount());
}

System* NextSystemOf(Document* document, System* system) {
    const std::vector<System*> all = DocumentSystems(document);
    auto at = std::find(all.begin(), all.end(), system);
    // A system that is not in the document gives null too; that test comes first because the end
    // iterator must not be stepped past.
    return at == all.end() || at + 1 == all.end() ? nullptr : *(at + 1);
}

System* CreateHoldingSystem(Document* document) {
    Check(document != nullptr, "doc", kMeasureReflowModule, __LINE__);
    const std::vector<System*> systems = DocumentSystems(document);
    Check(!systems.empty(), "lastsys", kMeasureReflowModule, __LINE__);
    auto* holding = new System(0, 0, 0, 0);
    // Standing last in the document, it can serve as the excluded end of the ranges that are
    // dealt.
    PageSystemRel::Link(PageSystemRel::GetPage(systems.back()), holding);
    return holding;
}

void GatherMeasuresIntoHolding(System* start, System* holding) {
    // Null puts the first measure at the front, and each later one follows its predecessor across
    // system borders: systems with 1 2 and 3, before a holding system with 4, leave it with 1 2 3
    // 4.
    Measure* after = nullptr;
    for (System* system : SystemsBetween(DocumentOfInMeasureReflow(holding), start, holding)) {
        std::vector<Measure*> measures;
        // Collected before any is unlinked, since the cursor walks the relation that the moves
        // change.
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        for (Measure* measure : measures) {
            SystemMeasureRel::Unlink(measure);
            SystemMeasureRel::InsertAfter(holding, measure, after);
            holding->SetMeasureCount(static_cast<int16_t>(holding->GetMeasureCount() + 1));
            after = measure;
        }
    }
}

void RefillSystemsFromHolding(System* start, System* holding) {
    for (System* system : SystemsBetween(DocumentOfInMeasureReflow(holding), start, holding))
        TakeFromHolding(system, holding, LaidOutMeasureCount(system));
}

System* RedealMeasures(Document* document, System* first, System* last, int16_t count) {
    Check(count != 0, "n", kMeasureReflowModule, __LINE__);
    System* holding = CreateHoldingSystem(document);
    GatherMeasuresIntoHolding(first, holding);
    // Cleared only after `last` has been dealt, so that system gets the new count as well. Three
    // systems of 4 with only the first set to 3 become 3, 4 and 4, and one measure stays in the
    // holding system.
    bool inRange = true;
    for (System* system : SystemsBetween(document, first, holding)) {
        if (inRange) system->SetMeasureCount(AtLeastOneInMeasureReflow(count));
        TakeFromHolding(system, holding, LaidOutMeasureCount(system));
        if (system == last) inRange = false;
    }
    return holding;
}

void SetMeasuresPerSystem(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from, int16_t to,
                          int16_t count) {
    Check(count != 0, "n", kMeasureReflowModule, __LINE__);
    // The numbers are resolved to systems before the dealing, which moves the measures elsewhere.
    // Either may be the larger, and a number in the middle of a system stands for the whole
    // system.
    System* first = SystemMeasureRel::GetSystem(FindMeasureByNumber(document, std::min(from, to)));
    System* last = SystemMeasureRel::GetSystem(FindMeasureByNumber(document, std::max(from, to)));
    System* holding = RedealMeasures(document, first, last, count);
    if (FirstMeasureOfInMeasureReflow(holding)) {
        DistributeOverflowMeasures(port, sheet, document, holding);
    } else {
        // The holding system is now itself a system without measures at the document's end, so it
        // goes here with the others. `first` survives: it held at least the measure looked up, so
        // at least one was dealt back to it.
        RemoveEmptySystems(port, sheet, document, first);
        RelinkMeasureStaffDocStaffs(document);
    }
    JustifySystemsFrom(document, first);
}

void DistributeOverflowMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, System* holding) {
    MemoryManager::Touch(document);
    // Taken off its page first, so that the last system found below is a real one to model on and
    // the last page's systems are counted without it.
    PageSystemRel::Unlink(nullptr, holding);
    const std::vector<System*> systems = DocumentSystems(document);
    Check(!systems.empty(), "lastsys", kMeasureReflowModule, __LINE__);
    System* model = systems.back();
    Page* lastPage = PageSystemRel::GetPage(model);
    // Counts the measures the model really holds, which may be fewer than its stored count.
    const int16_t perSystem = AtLeastOneInMeasureReflow(SystemMeasureRel::CountMeasures(model));

    // The free places of the last page first. A page that holds more systems
    // than it is set to (a damaged document) has none.
    const int32_t free = lastPage->GetSystemCount() - PageSystemRel::CountSystems(lastPage);
    for (int32_t place = 0; place < free && FirstMeasureOfInMeasureReflow(holding); ++place)
        AddOverflowSystem(document, lastPage, model, holding, perSystem);

    Page* newPage = nullptr;
    if (FirstMeasureOfInMeasureReflow(holding)) {
        newPage = DocumentPageRel::NewPage(document);
        CopyPageMargins(newPage, lastPage);
        newPage->SetSystemCount(lastPage->GetSystemCount());
        // All that is left piles up on this one page, beyond its set number if need be;
        // RedealSystemsOnPages then spreads the systems over as many pages as they take.
        while (FirstMeasureOfInMeasureReflow(holding))
            AddOverflowSystem(document, newPage, model, holding, perSystem);
    }
    RelinkMeasureStaffDocStaffs(document);
    RedealSystemsOnPages(port, sheet, document, AtLeastOneInMeasureReflow(lastPage->GetSystemCount()),
                         lastPage->GetNumber(), (newPage ? newPage : lastPage)->GetNumber());
    DestroySystem(port, sheet, document, holding);
}

void RedealSystemsOnPages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t perPage,
                          int16_t firstPage, int16_t /*lastPage*/) {
    const std::vector<Page*> pages = DocumentPages(document);
    if (pages.empty()) return;
    // Read before the loop below sets the pages to perPage, which would overwrite the last page's
    // own number.
    const int16_t perNewPage = AtLeastOneInMeasureReflow(pages.back()->GetSystemCount());
    perPage = AtLeastOneInMeasureReflow(perPage);

    // The systems of the pages from firstPage on, in score order, off their pages.
    std::vector<System*> systems;
    for (Page* page : pages)
        if (page->GetNumber() >= firstPage)
            for (System* system : Children<PageSystemRel>(page))
                systems.push_back(system);
    for (System* system : systems)
        PageSystemRel::Unlink(nullptr, system);

    size_t next = 0;
    Page* lastFilled = nullptr;
    for (Page* page : pages) {
        // The callers name the document's last page as the last one; a page
        // after it is filled as well rather than left empty behind new pages.
        if (page->GetNumber() < firstPage) continue;
        if (next == systems.size()) break;
        for (int16_t held = 0; held < perPage && next < systems.size(); ++held)
            PageSystemRel::Link(page, systems[next++]);
        // Every page is set for perPage systems, the one the systems ran out
        // on too: the systems later measures need go there first, instead of
        // each addition leaving a page set for fewer.
        page->SetSystemCount(perPage);
        SpreadSystemTops(document, page);
        lastFilled = page;
    }
    // No page was filled only if there was no system to deal, so no new page follows either; the
    // last page just gives the final test a number to read.
    if (!lastFilled) lastFilled = pages.back();
    // Taken before new pages are made, since afterwards no system is ever left. Four systems at 2
    // per page from page 1 fill pages 1 and 2 of 4, so pages 3 and 4 are deleted.
    const bool ranOut = next == systems.size();
    while (next < systems.size()) {
        Page* page = DocumentPageRel::NewPage(document);
        CopyPageMargins(page, lastFilled);
        for (int16_t held = 0; held < perNewPage && next < systems.size(); ++held)
            PageSystemRel::Link(page, systems[next++]);
        page->SetSystemCount(perNewPage);
        SpreadSystemTops(document, page);
        lastFilled = page;
    }
    if (ranOut && lastFilled->GetNumber() < document->GetPageCount())
        DeleteEmptiedPages(port, sheet, document, static_cast<int16_t>(lastFilled->GetNumber() + 1),
                           document->GetPageCount());
}

void RemoveEmptySystems(GraphicPort* port, WindowSheet* sheet, Document* document, System* first) {
    for (System* system : SystemsBetween(document, first, nullptr)) {
        if (FirstMeasureOfInMeasureReflow(system)) continue;
        // Read while the system is still linked; the page is needed after the system is gone.
        Page* page = PageSystemRel::GetPage(system);
        PageSystemRel::Unlink(page, system);
        DestroySystem(port, sheet, document, system);
        if (PageSystemRel::CountSystems(page) == 0)
            DeleteEmptiedPages(port, sheet, document, page->GetNumber(), page->GetNumber());
    }
}

void JustifySystemsFrom(Document* document, System* start) {
    Check(start != nullptr, "start", kMeasureReflowModule, __LINE__);
    // A start that is not in the document gives an empty range and nothing is justified, so it
    // must be a system that outlived the dealing.
    for (System* system : SystemsBetween(document, start, nullptr))
        SystemMeasureRel::Justify(system, StavesStartAt(system), system->GetRight());
}

void SetMeasuresPerSystem(WindowZuna* window, int16_t from, int16_t to, int16_t count) {
    SetMeasuresPerSystem(window->GetPort(), window->GetSheet(), window->GetDocument(), from, to, count);
}
