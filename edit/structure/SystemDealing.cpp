#include "edit/structure/SystemDealing.h"

#include "display/WindowZuna.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemPrototype.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Whether a system of the page runs into the one below it.
bool SystemsRunIntoEachOther(Page* page) {
    System* previous = nullptr;
    for (System* system : Children<PageSystemRel>(page)) {
        if (previous && previous->GetTop() + previous->GetHeight() > system->GetTop()) return true;
        previous = system;
    }
    return false;
}

constexpr const char* kSystemDealingModule = "Zuna-System";
// The measures of each system that the range command gives an empty score.
constexpr int16_t kRangeMeasuresPerSystem = 3;

int16_t AtLeastOneInSystemDealing(int value) {
    return static_cast<int16_t>(std::max(value, 1));
}

std::vector<System*> SystemsOfInSystemDealing(Page* page) {
    return CollectChildren<PageSystemRel>(page);
}

bool HasSystems(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        if (Children<PageSystemRel>(page).Next()) return true;
    return false;
}

// The systems of the pages, in score order, taken off them (the pages from
// the last backwards, each from its last system backwards, as the pages
// empty); the systems stay where they lie on the strip.
std::deque<System*> TakeSystemsOff(const std::vector<Page*>& pages) {
    std::deque<System*> held;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        std::vector<System*> systems = SystemsOfInSystemDealing(*page);
        for (auto system = systems.rbegin(); system != systems.rend(); ++system) {
            PageSystemRel::Unlink(*page, *system);
            held.push_front(*system);
        }
    }
    return held;
}

// Up to `count` held systems onto the page, each counted in its system count.
void MoveOnto(Page* page, std::deque<System*>& held, int count) {
    for (int i = 0; i < count && !held.empty(); ++i) {
        PageSystemRel::Link(page, held.front());
        held.pop_front();
        page->SetSystemCount(static_cast<int16_t>(page->GetSystemCount() + 1));
    }
}

// A system of an empty score: the page's usable width, no height, `measures`
// empty measures sharing it.
void AddEmptySystem(Page* page, int16_t measures) {
    auto* system = new System(0, 0, UsablePageWidth(page), 0);
    PageSystemRel::Link(page, system);
    page->SetSystemCount(static_cast<int16_t>(page->GetSystemCount() + 1));
    system->SetMeasureCount(measures);
    SystemMeasureRel::AddMeasures(system, measures);
    SystemMeasureRel::SpreadEvenly(system);
    SystemMeasureRel::KeepNaturalWidths(system);
}

void FillEmptyPages(Document* document, const std::vector<Page*>& pages, int16_t count, int16_t measures) {
    for (Page* page : pages) {
        while (page->GetSystemCount() < count)
            AddEmptySystem(page, measures);
        RenumberMeasures(document);
        SpreadSystemTops(document, page);
    }
}

// A system after `last` on the page, built on it: it continues the strip
// after it at its top and height, a page's usable width wide.
System* AddSystemAfter(Document* document, Page* page, System* last, bool freezeWidths) {
    Measure* protMeas = Children<SystemMeasureRel>(last).Previous();
    Check(protMeas != nullptr, "protMeas", kSystemDealingModule, __LINE__);
    auto* system = new System(last->GetRight(), last->GetTop(), last->GetRight() + UsablePageWidth(page),
                              last->GetHeight());
    PageSystemRel::Link(page, system);
    ModelSystemOnPrototype(document, system, last, protMeas);
    if (freezeWidths) SystemMeasureRel::KeepNaturalWidths(system);
    return system;
}

// The first page, when the systems ran out on it, is filled up to `count`.
// The new systems start with the clef and the key in force, as every system
// does.
void FillFirstPage(Document* document, Page* page, int16_t count, bool freezeWidths) {
    const bool building = page->GetSystemCount() < count;
    while (page->GetSystemCount() < count) {
        AddSystemAfter(document, page, Children<PageSystemRel>(page).Previous(), freezeWidths);
        page->SetSystemCount(static_cast<int16_t>(page->GetSystemCount() + 1));
    }
    RenumberMeasures(document);
    if (building) RefreshSystemStartSymbols(document);
}

// The systems left over go onto new pages at the end, `perPage` on each, the
// margins of the last filled page copied; `stated` is what each new page
// says it holds (0: what was moved onto it).
void DealOntoNewPages(Document* document, std::deque<System*>& held, Page* lastFilled, int16_t perPage,
                      int16_t stated) {
    while (!held.empty()) {
        Page* page = DocumentPageRel::NewPage(document);
        // Numbered by its place, whatever count a damaged document kept.
        page->SetNumber(static_cast<int16_t>(DocumentPages(document).size()));
        if (lastFilled) CopyPageMargins(page, lastFilled);
        MoveOnto(page, held, perPage);
        if (stated > 0) page->SetSystemCount(stated);
        SpreadSystemTops(document, page);
    }
}

// The pages after the last filled one go; nothing when it is the last.
void DeletePagesAfter(GraphicPort* port, WindowSheet* sheet, Document* document, int lastFilledIndex) {
    const int count = static_cast<int>(DocumentPages(document).size());
    if (lastFilledIndex + 1 < count)
        DeleteEmptiedPages(port, sheet, document, static_cast<int16_t>(lastFilledIndex + 2),
                           static_cast<int16_t>(count));
}

} // namespace

void SetSystemsPerPage(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count) {
    count = AtLeastOneInSystemDealing(count);
    const std::vector<Page*> pages = DocumentPages(document);
    std::deque<System*> held = TakeSystemsOff(pages);
    for (Page* page : pages)
        page->SetSystemCount(0);
    if (held.empty()) {
        FillEmptyPages(document, pages, count, AtLeastOneInSystemDealing(GetPrefMeasuresPerSystem()));
        return;
    }
    int lastFilled = -1;
    for (size_t i = 0; i < pages.size() && !held.empty(); ++i) {
        MoveOnto(pages[i], held, count);
        if (held.empty() && i == 0) FillFirstPage(document, pages[i], count, false);
        SpreadSystemTops(document, pages[i]);
        lastFilled = static_cast<int>(i);
    }
    if (!held.empty())
        DealOntoNewPages(document, held, lastFilled >= 0 ? pages[lastFilled] : nullptr, count, 0);
    else
        DeletePagesAfter(port, sheet, document, lastFilled);
}

void SetSystemsPerPageInRange(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                              int16_t from, int16_t to) {
    count = AtLeastOneInSystemDealing(count);
    const std::vector<Page*> pages = DocumentPages(document);
    const int pageCount = static_cast<int>(pages.size());
    if (from < 1 || from > to || to > pageCount) return;
    const int16_t tail = AtLeastOneInSystemDealing(pages.back()->GetSystemCount());
    if (!HasSystems(document)) {
        FillEmptyPages(document, std::vector<Page*>(pages.begin(), pages.begin() + to), count,
                       kRangeMeasuresPerSystem);
        return;
    }
    std::deque<System*> held = TakeSystemsOff(std::vector<Page*>(pages.begin() + (from - 1), pages.end()));
    if (held.empty()) return;

    int lastFilled = from - 2;
    for (int i = from - 1; i < pageCount && !held.empty(); ++i) {
        Page* page = pages[i];
        if (i < to) {
            page->SetSystemCount(0);
            MoveOnto(page, held, count);
            if (held.empty() && i == 0) FillFirstPage(document, page, count, true);
        } else {
            // A later page takes what it says it holds; one that says nothing takes one.
            const int16_t own = page->GetSystemCount();
            if (own < 1) page->SetSystemCount(0);
            const int16_t stated = own < 1 ? 0 : own;
            MoveOnto(page, held, AtLeastOneInSystemDealing(own));
            page->SetSystemCount(stated > 0 ? stated : page->GetSystemCount());
        }
        SpreadSystemTops(document, page);
        lastFilled = i;
    }
    if (!held.empty())
        DealOntoNewPages(document, held, pages[lastFilled], tail, tail);
    else
        DeletePagesAfter(port, sheet, document, lastFilled);
}

void SetPageSystemCount(GraphicPort* port, WindowSheet* sheet, Document* document, Page* page,
                        int16_t count) {
    count = AtLeastOneInSystemDealing(count);
    std::vector<System*> systems = SystemsOfInSystemDealing(page);
    if (static_cast<int>(systems.size()) > count) {
        FinishPendingCutBeforeStructureEdit(document);
        for (size_t i = static_cast<size_t>(count); i < systems.size(); ++i) {
            // Off its page, a system cannot be drawn any more: its objects leave
            // the sheet unpainted, the caller redraws the window in full.
            PageSystemRel::Unlink(page, systems[i]);
            DestroySystem(port, sheet, document, systems[i]);
        }
    } else if (static_cast<int>(systems.size()) < count) {
        System* last = systems.empty() ? nullptr : systems.back();
        if (!last)
            for (Page* each : Children<DocumentPageRel>(document)) {
                if (each == page) break;
                if (System* own = Children<PageSystemRel>(each).Previous()) last = own;
            }
        for (int i = static_cast<int>(systems.size()); last && i < count; ++i)
            last = AddSystemAfter(document, page, last, true);
        // The new systems start with the clef and the key in force.
        if (last) RefreshSystemStartSymbols(document);
    }
    RenumberMeasures(document);
    page->SetSystemCount(count);
    RelinkMeasureStaffDocStaffs(document);
}

System* KeepSystemsWithinPages(Document* document) {
    std::vector<Page*> pages = DocumentPages(document);
    std::deque<System*> carried;
    System* firstMoved = nullptr;
    for (size_t i = 0; i < pages.size() || !carried.empty(); ++i) {
        if (i == pages.size()) {
            Page* page = DocumentPageRel::NewPage(document);
            page->SetNumber(static_cast<int16_t>(pages.size() + 1));
            CopyPageMargins(page, pages.back());
            page->SetSystemCount(pages.back()->GetSystemCount());
            pages.push_back(page);
        }
        Page* page = pages[i];
        const std::vector<System*> own = SystemsOfInSystemDealing(page);
        std::vector<System*> systems(carried.begin(), carried.end());
        systems.insert(systems.end(), own.begin(), own.end());
        carried.clear();
        // The most systems, in order, that stand one below the other on the page.
        const int32_t usable = UsablePageHeight(page);
        const size_t most = static_cast<size_t>(AtLeastOneInSystemDealing(page->GetSystemCount()));
        size_t kept = 0;
        int32_t tallest = 0;
        while (kept < systems.size() && kept < most) {
            const int32_t next = std::max(tallest, systems[kept]->GetHeight());
            if (kept > 0 && next * static_cast<int32_t>(kept + 1) > usable) break;
            tallest = next;
            ++kept;
        }
        if (kept == own.size() && systems.size() == own.size()) {
            // The page holds its systems: those grown into the next stand apart again.
            if (SystemsRunIntoEachOther(page)) SpreadSystemTops(document, page);
            continue;
        }
        for (System* system : own)
            PageSystemRel::Unlink(page, system);
        for (size_t k = 0; k < systems.size(); ++k) {
            if (k < kept) {
                PageSystemRel::Link(page, systems[k]);
                continue;
            }
            if (!firstMoved) firstMoved = systems[k];
            carried.push_back(systems[k]);
        }
        if (!carried.empty()) page->SetSystemCount(static_cast<int16_t>(kept));
        SpreadSystemTops(document, page);
    }
    if (firstMoved) RelinkMeasureStaffDocStaffs(document);
    return firstMoved;
}

void SetSystemsPerPage(WindowZuna* window, int16_t count) {
    SetSystemsPerPage(window->GetPort(), window->GetSheet(), window->GetDocument(), count);
}

void SetSystemsPerPageInRange(WindowZuna* window, int16_t count, int16_t from, int16_t to) {
    SetSystemsPerPageInRange(window->GetPort(), window->GetSheet(), window->GetDocument(), count, from, to);
}

void SetPageSystemCount(WindowZuna* window, Page* page, int16_t count) {
    SetPageSystemCount(window->GetPort(), window->GetSheet(), window->GetDocument(), page, count);
}
