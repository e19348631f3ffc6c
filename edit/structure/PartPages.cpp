#include "edit/structure/PartPages.h"

#include "display/WindowSheet.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/Liriche.h"
#include "model/marks/PageText.h"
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
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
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

// How far the drawn object reaches above the page y `top` (up) or below the
// page y `bottom` (down); 0 where it stays within.
struct Reach {
    int32_t up = 0;
    int32_t down = 0;
};

void AddReach(GraphicPort* port, Page* page, DrawPatch* object, int32_t top, int32_t bottom, Reach& reach) {
    RectList rects;
    object->AddBoundsToRegion(port, page, rects, nullptr);
    for (const Rect& rect : rects) {
        if (rect.EmptyRect()) continue;
        reach.up = std::max(reach.up, top - rect.top);
        reach.down = std::max(reach.down, rect.bottom - bottom);
    }
}

// How far the system's lyrics reach below its last staff (down), and its
// tempo marks and measure numbers above its first staff (up), as drawn.
Reach MarksReach(GraphicPort* port, System* system, int32_t top, int32_t bottom) {
    Reach marks;
    Reach lyrics;
    Page* page = PageSystemRel::GetPage(system);
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        AddReach(port, page, measure, top, bottom, marks);
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (auto* tempo = dynamic_cast<Time*>(symbol)) AddReach(port, page, tempo, top, bottom, marks);
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* chord : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord))
                        if (auto* lyric = dynamic_cast<Liriche*>(attribute))
                            AddReach(port, page, lyric, top, bottom, lyrics);
    }
    return Reach{marks.up, lyrics.down};
}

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

// The farthest the tempo marks and measure numbers of any system reach above
// its first staff, as drawn, and the largest line space of the document.
Reach DocumentMarksReach(GraphicPort* port, Document* document, int32_t& lineSpace) {
    Reach reach;
    lineSpace = 0;
    for (System* system : DocumentSystems(document)) {
        const auto [top, bottom] = StaffExtent(system, lineSpace);
        if (bottom < top) continue;
        const Reach own = MarksReach(port, system, system->GetTop() + top, system->GetTop() + bottom);
        reach.up = std::max(reach.up, own.up);
        reach.down = std::max(reach.down, own.down);
    }
    return reach;
}

// The page's top margin deepened, where need be, so that the tempo marks and
// measure numbers reaching `marksUp` above the first staff of its first
// system stand `clearance` below the free texts printed above that staff (a
// title over the first page): a part's first system stands at the top
// margin, while the score's stood where its title left room, and the title
// printed across "= 60" and the numbers of the part's first system. Each text
// of the page keeps its place on the paper.
void MakeRoomUnderHeadings(GraphicPort* port, WindowSheet* sheet, Page* page, int32_t marksUp,
                           int32_t clearance) {
    const int32_t staffTop = FirstStaffTopAtMargin(page);
    if (staffTop == INT32_MAX) return;
    int32_t lowest = INT32_MIN;
    for (PageText* text : Children<PagePageTextRel>(page)) {
        const Rect rect = text->PageRect(port);
        if (!rect.EmptyRect() && rect.bottom <= staffTop) lowest = std::max(lowest, rect.bottom);
    }
    if (lowest == INT32_MIN) return;
    const int32_t deeper = lowest + clearance - (staffTop - marksUp);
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

} // namespace

int32_t LyricsReachBelow(GraphicPort* port, System* system, int32_t bottom) {
    return MarksReach(port, system, bottom, bottom).down;
}

int16_t PartSystemsPerPage(Document* document, GraphicPort* port) {
    int32_t tallest = 0;
    int32_t lineSpace = 0;
    int32_t usable = INT32_MAX;
    for (Page* page : DocumentPages(document))
        usable = std::min(usable, UsablePageHeight(page));
    for (System* system : DocumentSystems(document)) {
        const auto [top, bottom] = StaffExtent(system, lineSpace);
        if (bottom >= top) tallest = std::max(tallest, bottom - top);
    }
    int32_t marksLineSpace = 0;
    const Reach reach = port ? DocumentMarksReach(port, document, marksLineSpace) : Reach{};
    // A measure command moves the marks and lyrics from one system to
    // another: any system's lyrics may come to stand over any system's marks.
    const int64_t marks = int64_t(reach.down) + reach.up + int64_t(kPartMarksClearance) * lineSpace;
    const int64_t room = std::max<int64_t>(int64_t(kPartSystemRoom) * lineSpace, marks);
    const int64_t pitch = int64_t(tallest) + room;
    if (pitch <= 0 || usable == INT32_MAX) return 1;
    return static_cast<int16_t>(std::clamp<int64_t>(usable / pitch, 1, kMostPartSystemsPerPage));
}

void LayOutPartPages(GraphicPort* port, WindowSheet* sheet, Document* document) {
    const std::vector<Page*> pages = DocumentPages(document);
    const std::vector<System*> systems = DocumentSystems(document);
    if (pages.empty() || systems.empty()) return;
    // The page each free text stands on before the dealing.
    std::vector<std::pair<PageText*, Page*>> texts;
    for (Page* page : pages)
        for (PageText* text : Children<PagePageTextRel>(page))
            texts.emplace_back(text, page);
    if (port) {
        int32_t lineSpace = 0;
        const Reach marks = DocumentMarksReach(port, document, lineSpace);
        for (Page* page : pages)
            MakeRoomUnderHeadings(port, sheet, page, marks.up, kPartMarksClearance * lineSpace);
    }
    const int16_t perPage = PartSystemsPerPage(document, port);
    // The pages that the dealing adds take as many systems as the others.
    pages.back()->SetSystemCount(perPage);
    RedealSystemsOnPages(port, sheet, document, perPage, pages.front()->GetNumber(),
                         pages.back()->GetNumber());
    for (Page* page : DocumentPages(document))
        StackSystemsFromTop(page, perPage);
    for (const auto& [text, was] : texts)
        if (PagePageTextRel::GetPage(text) != was) KeepCarriedTextClearOfTheMusic(port, sheet, text);
    ShiftSystemsToLeftMargin(document);
    if (!port) return;
    UpdateFirstSystemIndents(port, document);
    // A system that came to or left a page's start has another indent: its
    // measures are laid out in their new widths where their symbols meet.
    RespaceSystemsFromForSigns(port, document, systems.front());
}
