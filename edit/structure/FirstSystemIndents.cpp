#include "edit/structure/FirstSystemIndents.h"

#include "display/ConnectionLayout.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFirstSystemIndentsModule = "Zuna-System";

System* FirstSystemOf(Page* page) {
    return Children<PageSystemRel>(page).Next();
}

// The system before `system` in the document, null for the first.
System* PreviousSystem(Document* document, System* system) {
    System* previous = nullptr;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* each : Children<PageSystemRel>(page)) {
            if (each == system) return previous;
            previous = each;
        }
    return previous;
}

// The staves span from `from` to the system's right edge; the measures are
// shared out over that width in proportion to their natural widths.
void StartStavesAt(System* system, int32_t from) {
    for (Staff* staff : SystemStaffIterator(system)) {
        staff->SetLeft(from);
        staff->SetRight(system->GetRight());
    }
    SystemMeasureRel::Justify(system, from, system->GetRight());
}

} // namespace

int32_t StavesStartAt(System* system) {
    for (Staff* staff : SystemStaffIterator(system))
        return staff->GetLeft();
    return system->GetLeft();
}

bool PageModeIndents(int16_t pageMode, int16_t pageNumber) {
    switch (pageMode) {
    case PageLayoutSettings::kNamesOnAllPages:
        return true;
    case PageLayoutSettings::kNamesOnOddPages:
        return pageNumber % 2 == 1;
    case PageLayoutSettings::kNamesOnEvenPages:
        return pageNumber % 2 == 0;
    case PageLayoutSettings::kNamesOnFirstPage:
        return pageNumber == 1;
    default:
        return false;
    }
}

int32_t RectWidth(int32_t left, int32_t, int32_t right, int32_t) {
    return right - left;
}

int32_t MeasureSystemIndent(GraphicPort* port, Document* document, System* system) {
    const int32_t signs = PlaceConnectionOffsets(port, system);
    PagePref* prefs = DocumentPreferencesRel::Get<PagePref>(document);
    int32_t names = 0;
    for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
        AllStaff* group = entry->GetAllStaff();
        Staff* staff = entry->FirstStaff();
        Check(staff != nullptr, "st", kFirstSystemIndentsModule, __LINE__);
        if (!group || group->GetName().empty()) continue;
        if (ZunaFont* font = prefs ? prefs->GetInstrumentNameFont() : nullptr)
            font->SelectInPort(port, staff->GetLineSpace());
        const std::string name(group->GetName());
        names = std::max(names, static_cast<int32_t>(port->StringWidth(name.c_str())));
    }
    if (signs == 0 && names == 0) return 0;
    const int32_t gap = prefs ? prefs->GetInstrumentNameGap() : 0;
    return signs + gap + names;
}

void UpdateFirstSystemIndents(GraphicPort* port, Document* document) {
    Check(document != nullptr, "doc", kFirstSystemIndentsModule, __LINE__);
    PagePref* prefs = DocumentPreferencesRel::Get<PagePref>(document);
    const int16_t mode = prefs ? prefs->GetNamePages() : 0;
    // Names drawn on every system of a page need room on every system, or the
    // later systems have theirs cut off at the page's left edge.
    const bool everySystem = prefs && prefs->GetNamePlacement() == PageLayoutSettings::kNamesOnEverySystem;
    for (Page* page : Children<DocumentPageRel>(document)) {
        System* first = FirstSystemOf(page);
        if (!first) continue;
        const bool named = PageModeIndents(mode, page->GetNumber());
        if (named)
            IndentFirstSystem(port, document, page);
        else
            StartStavesAt(first, first->GetLeft()); // an indent left from an earlier mode goes
        for (System* system : Children<PageSystemRel>(page)) {
            if (system == first) continue;
            int32_t indent = system->GetLeft();
            if (named && everySystem && GetPrefShowInstrumentNames())
                indent += MeasureSystemIndent(port, document, system);
            if (StavesStartAt(system) != indent) StartStavesAt(system, indent);
        }
        // The connections take their places within the command's step, so
        // that drawing the page later (going to it) finds nothing to store.
        if (port)
            for (System* system : Children<PageSystemRel>(page))
                PlaceConnectionOffsets(port, system);
    }
}

void IndentFirstSystem(GraphicPort* port, Document* document, Page* page) {
    System* system = FirstSystemOf(page);
    Check(system != nullptr, "s", kFirstSystemIndentsModule, __LINE__);
    System* previous = PreviousSystem(document, system);
    const int32_t left = previous ? previous->GetRight() : 0;
    // The system moves to follow the one before it whole: moving its left
    // edge alone would widen it past the page, and its measures with it.
    system->SetRight(left + system->GetWidth());
    int32_t indent = left;
    // Room is made when the names are shown, and also when the document asks
    // for its first systems to be shifted right with the names hidden.
    PagePref* prefs = DocumentPreferencesRel::Get<PagePref>(document);
    const bool shifted = prefs && prefs->GetShiftFirstSystem() != 0;
    if (GetPrefShowInstrumentNames() || shifted) indent += MeasureSystemIndent(port, document, system);
    for (Staff* staff : SystemStaffIterator(system)) {
        staff->SetLeft(indent);
        staff->SetRight(system->GetRight());
    }
    SystemMeasureRel::Justify(system, indent, system->GetRight());
    system->SetLeft(left);
}

void PlaceFirstSystems(GraphicPort* port, Document* document) {
    int32_t x = 0;
    int32_t w = 0;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            if (IsFirstSystemOfPage(system)) {
                w = UsablePageWidth(page);
                system->SetLeft(x);
                system->SetRight(x + w);
                StartStavesAt(system, x);
                if (port) PlaceConnectionOffsets(port, system);
            } else if (StavesStartAt(system) != system->GetLeft()) {
                StartStavesAt(system, system->GetLeft()); // names on every system indent the others too
            }
            x += w;
        }
}

bool IsFirstSystemOfPage(System* system) {
    Check(system != nullptr, "s", kFirstSystemIndentsModule, __LINE__);
    Page* page = PageSystemRel::GetPage(system);
    Check(page != nullptr, "pg", kFirstSystemIndentsModule, __LINE__);
    System* first = FirstSystemOf(page);
    Check(first != nullptr, "sys", kFirstSystemIndentsModule, __LINE__);
    return first == system;
}
