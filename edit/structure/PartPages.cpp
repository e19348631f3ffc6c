#include "edit/structure/PartPages.h"

#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/PageDeletion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Staff.h"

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

} // namespace

int16_t PartSystemsPerPage(Document* document) {
    int32_t tallest = 0;
    int32_t lineSpace = 0;
    int32_t usable = INT32_MAX;
    for (Page* page : DocumentPages(document))
        usable = std::min(usable, UsablePageHeight(page));
    for (System* system : DocumentSystems(document)) {
        int32_t top = INT32_MAX;
        int32_t bottom = INT32_MIN;
        for (Staff* staff : SystemStaffIterator(system)) {
            top = std::min(top, staff->GetTop());
            bottom = std::max(bottom, staff->GetBottom());
            lineSpace = std::max(lineSpace, staff->GetLineSpace());
        }
        if (bottom >= top) tallest = std::max(tallest, bottom - top);
    }
    const int64_t pitch = int64_t(tallest) + int64_t(kPartSystemRoom) * lineSpace;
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
    const int16_t perPage = PartSystemsPerPage(document);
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
