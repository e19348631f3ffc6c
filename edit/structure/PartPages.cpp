#include "edit/structure/PartPages.h"

#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/Liriche.h"
#include "model/marks/PageText.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Time.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/Point.h"
#include "port/Rect.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// The page's systems at the steps of a page of `perPage` systems from its
// top margin: a page holding fewer keeps its systems at the top.
void StackSystemsFromTop(Page* page, int16_t perPage) {
    const int32_t step = UsablePageHeight(page) / std::max<int16_t>(perPage, 1);
    int32_t top = page->GetTopMargin();
    for (System* system : Children<PageSystemRel>(page)) {
        system->SetTop(top);
        top += step;
    }
}

// How far the system's lyrics reach below the page y `bottom`, as drawn.
int32_t LyricsReach(GraphicPort* port, System* system, int32_t bottom) {
    int32_t reach = 0;
    Page* page = PageSystemRel::GetPage(system);
    for (Measure* measure : Children<SystemMeasureRel>(system))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* chord : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord))
                        if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                            RectList rects;
                            lyric->AddBoundsToRegion(port, page, rects, nullptr);
                            for (const Rect& rect : rects)
                                if (!rect.EmptyRect()) reach = std::max(reach, rect.bottom - bottom);
                        }
    return reach;
}

// Where a system's staff lines stand on its page, page y.
struct StaffBand {
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    bool Empty() const { return top > bottom; }
    // How far the page y lies from the band; 0 within it.
    int64_t Away(int32_t y) const {
        return y < top ? int64_t(top) - y : y > bottom ? int64_t(y) - bottom : 0;
    }
};

StaffBand BandOf(System* system) {
    StaffBand band;
    for (Staff* staff : SystemStaffIterator(system)) {
        band.top = std::min(band.top, system->GetTop() + staff->GetTop());
        band.bottom = std::max(band.bottom, system->GetTop() + staff->GetBottom());
    }
    return band;
}

} // namespace

std::vector<InkReach> PageInkReach(GraphicPort* port, Page* page) {
    std::vector<System*> systems;
    std::vector<StaffBand> bands;
    for (System* system : Children<PageSystemRel>(page)) {
        systems.push_back(system);
        bands.push_back(BandOf(system));
    }
    std::vector<InkReach> reach(systems.size());
    for (size_t index = 0; index < systems.size(); ++index) {
        if (bands[index].Empty()) continue;
        PageWalker walker([&](DrawPatch* object) {
            RectList rects;
            object->AddBoundsToRegion(port, page, rects, nullptr);
            port->SetOrigin(0, 0);
            for (const Rect& rect : rects) {
                if (rect.EmptyRect()) continue;
                const int32_t middle = rect.top + (rect.bottom - rect.top) / 2;
                size_t owner = index;
                // A tempo mark stands over its own system, however far the
                // music under it raised it towards the system above.
                if (!dynamic_cast<Time*>(object))
                    for (size_t other = 0; other < bands.size(); ++other)
                        if (!bands[other].Empty() && bands[other].Away(middle) < bands[owner].Away(middle))
                            owner = other;
                reach[owner].up = std::max(reach[owner].up, bands[owner].top - rect.top);
                reach[owner].down = std::max(reach[owner].down, rect.bottom - bands[owner].bottom);
            }
        });
        walker.Staves(systems[index]);
        walker.Measures(systems[index]);
    }
    return reach;
}

namespace {

// The top of the first staff of the page's first system, were that system to
// stand at the page's top margin, as a part's first system does; INT32_MAX
// for a page without staves.
int32_t FirstStaffTopAtMargin(Page* page) {
    System* first = Children<PageSystemRel>(page).Next();
    if (!first) return INT32_MAX;
    int32_t top = INT32_MAX;
    for (Staff* staff : SystemStaffIterator(first))
        top = std::min(top, staff->GetTop());
    return top == INT32_MAX ? top : page->GetTopMargin() + top;
}

// The top of the system's first staff and the bottom of its last, from the
// system's top (the top above the bottom where it has no staff); `lineSpace`
// grows to the largest line space among its staves.
std::pair<int32_t, int32_t> StaffExtent(System* system, int32_t& lineSpace) {
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    for (Staff* staff : SystemStaffIterator(system)) {
        top = std::min(top, staff->GetTop());
        bottom = std::max(bottom, staff->GetBottom());
        lineSpace = std::max(lineSpace, staff->GetLineSpace());
    }
    return {top, bottom};
}

// The farthest the ink of any system reaches above its first staff line and
// below its last, as drawn, and the largest line space of the document.
InkReach DocumentInkReach(GraphicPort* port, Document* document, int32_t& lineSpace) {
    InkReach reach;
    lineSpace = 0;
    for (System* system : DocumentSystems(document))
        StaffExtent(system, lineSpace);
    for (Page* page : DocumentPages(document))
        for (const InkReach& own : PageInkReach(port, page)) {
            reach.up = std::max(reach.up, own.up);
            reach.down = std::max(reach.down, own.down);
        }
    return reach;
}

// The page's top margin deepened, where need be, so that the ink reaching
// `inkUp` above the first staff of its first system stands on the paper and
// `clearance` below the free texts printed above that system (the titles over
// the first page), as the page was printed before the part's systems moved: a
// part's first system stands at the top margin, while the score's stood where
// its titles left room, and the titles printed across the part's first
// system. Each text of the page keeps its place on the paper.
void MakeRoomUnderHeadings(GraphicPort* port, WindowSheet* sheet, Page* page, int32_t inkUp,
                           int32_t clearance) {
    const int32_t staffTop = FirstStaffTopAtMargin(page);
    if (staffTop == INT32_MAX) return;
    const int32_t printedTop = BandOf(Children<PageSystemRel>(page).Next()).top;
    int32_t highestInk = 0;
    for (PageText* text : Children<PagePageTextRel>(page)) {
        const Rect rect = text->PageRect(port);
        if (!rect.EmptyRect() && rect.bottom <= printedTop)
            highestInk = std::max(highestInk, rect.bottom + clearance);
    }
    const int32_t deeper = highestInk - (staffTop - inkUp);
    if (deeper <= 0) return;
    page->SetTopMargin(page->GetTopMargin() + deeper);
    for (PageText* text : CollectChildren<PagePageTextRel>(page)) {
        const bool filed = sheet && sheet->Contains(text);
        if (filed) sheet->Remove(text, false, true);
        Point at;
        text->GetPosition(at);
        text->SetPosition(at.h, at.v - deeper);
        if (filed) sheet->Insert(page, text, false);
    }
}

// How many systems a page holds (PartSystemsPerPage) where the systems' ink
// reaches `reach` beyond their staves.
int16_t SystemsPerPage(Document* document, const InkReach& reach) {
    int32_t tallest = 0;
    int32_t lineSpace = 0;
    int32_t usable = INT32_MAX;
    for (Page* page : DocumentPages(document))
        usable = std::min(usable, UsablePageHeight(page));
    for (System* system : DocumentSystems(document)) {
        const auto [top, bottom] = StaffExtent(system, lineSpace);
        if (bottom >= top) tallest = std::max(tallest, bottom - top);
    }
    // A measure command moves music and marks from one system to another:
    // any system's ink below its staves may come to stand over any system's
    // ink above them.
    const int64_t ink = int64_t(reach.down) + reach.up + int64_t(kPartMarksClearance) * lineSpace;
    const int64_t room = std::max<int64_t>(int64_t(kPartSystemRoom) * lineSpace, ink);
    const int64_t pitch = int64_t(tallest) + room;
    if (pitch <= 0 || usable == INT32_MAX) return 1;
    return static_cast<int16_t>(std::clamp<int64_t>(usable / pitch, 1, kMostPartSystemsPerPage));
}

} // namespace

int32_t LyricsReachBelow(GraphicPort* port, System* system, int32_t bottom) {
    return LyricsReach(port, system, bottom);
}

int16_t PartSystemsPerPage(Document* document, GraphicPort* port) {
    int32_t lineSpace = 0;
    return SystemsPerPage(document, port ? DocumentInkReach(port, document, lineSpace) : InkReach{});
}

void LayOutPartPages(GraphicPort* port, WindowSheet* sheet, Document* document) {
    const std::vector<Page*> pages = DocumentPages(document);
    const std::vector<System*> systems = DocumentSystems(document);
    if (pages.empty() || systems.empty()) return;
    // The texts by the music go with their systems.
    PageTextsByTheMusic byTheMusic(port, sheet, document);
    // The page each free text stands on before the dealing.
    std::vector<std::pair<PageText*, Page*>> texts;
    for (Page* page : pages)
        for (PageText* text : Children<PagePageTextRel>(page))
            texts.emplace_back(text, page);
    InkReach ink;
    if (port) {
        int32_t lineSpace = 0;
        ink = DocumentInkReach(port, document, lineSpace);
        for (Page* page : pages)
            MakeRoomUnderHeadings(port, sheet, page, ink.up, kPartMarksClearance * lineSpace);
    }
    const int16_t perPage = SystemsPerPage(document, ink);
    // The pages that the dealing adds take as many systems as the others.
    pages.back()->SetSystemCount(perPage);
    RedealSystemsOnPages(port, sheet, document, perPage, pages.front()->GetNumber(),
                         pages.back()->GetNumber());
    for (Page* page : DocumentPages(document))
        StackSystemsFromTop(page, perPage);
    byTheMusic.Follow();
    for (const auto& [text, was] : texts)
        if (PagePageTextRel::GetPage(text) != was) KeepCarriedTextClearOfTheMusic(port, sheet, text);
    ShiftSystemsToLeftMargin(document);
    if (!port) return;
    UpdateFirstSystemIndents(port, document);
    // A system that came to or left a page's start has another indent: its
    // measures are laid out in their new widths where their symbols meet.
    RespaceSystemsFromForSigns(port, document, systems.front());
}
