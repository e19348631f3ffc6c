/*
 * Keeps page texts beside the staff they belong to while a layout moves the systems. The
 * constructor runs before the layout and notes, for each text that is no title, its system, its
 * staff and the page heights of both text and staff. Follow runs after it, measures how far the
 * staff has moved and shifts the text by the same amount, relinking it when the system changed
 * page. Both halves use page coordinates, so a change of top margin is taken into account.
 */
#include "edit/structure/PageTextsByTheMusic.h"

#include "display/WindowSheet.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PartPages.h"
#include "model/marks/PageText.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/staves/Staff.h"
#include "port/Point.h"
#include "port/Rect.h"

#include <algorithm>
#include <climits>
#include <set>

namespace {

// A system's band on its page: from its highest to its lowest ink, page y.
struct SystemBand {
    System* system = nullptr;
    // The limits start crossed over, so a system without staves keeps top above bottom and is
    // recognised by that.
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    // How far the page y lies from the band; 0 within it.
    int64_t Away(int32_t y) const {
        // The differences are taken in 64 bits so that they cannot overflow. For a band from 1000
        // to 3000, y 400 gives 600, y 2000 gives 0 and y 3500 gives 500.
        return y < top ? int64_t(top) - y : y > bottom ? int64_t(y) - bottom : 0;
    }
};

// The bands of the page's systems that have staves, in page order.
std::vector<SystemBand> BandsOf(GraphicPort* port, Page* page) {
    const std::vector<InkReach> reach = PageInkReach(port, page);
    std::vector<SystemBand> bands;
    size_t index = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        SystemBand band;
        band.system = system;
        for (Staff* staff : SystemStaffIterator(system)) {
            band.top = std::min(band.top, system->GetTop() + staff->GetTop());
            band.bottom = std::max(band.bottom, system->GetTop() + staff->GetBottom());
        }
        if (band.top <= band.bottom && index < reach.size()) {
            band.top -= reach[index].up;
            band.bottom += reach[index].down;
        }
        // Counts systems without staves too, because the reach is matched to the page's systems by
        // position.
        ++index;
        if (band.top <= band.bottom) bands.push_back(band);
    }
    return bands;
}

int32_t Middle(const Rect& ink) {
    return ink.top + (ink.bottom - ink.top) / 2;
}

// The system whose band lies nearest the middle of the ink; null on a page
// without staves.
System* SystemOfTheText(const std::vector<SystemBand>& bands, const Rect& ink) {
    const int32_t middle = Middle(ink);
    const SystemBand* nearest = nullptr;
    // Only a strictly smaller distance replaces the choice, so a tie goes to the earlier system:
    // between bands 1000 to 2000 and 3000 to 4000, a middle of 2500 is 500 from both and the first
    // wins.
    for (const SystemBand& band : bands)
        if (!nearest || band.Away(middle) < nearest->Away(middle)) nearest = &band;
    return nearest ? nearest->system : nullptr;
}

// The staff of the system whose lines lie nearest the page y: a text under
// the system goes with its last staff, one over it with its first.
Staff* NearestStaff(System* system, int32_t y) {
    Staff* nearest = nullptr;
    int64_t least = INT64_MAX;
    for (Staff* staff : SystemStaffIterator(system)) {
        // Measured from the staff lines alone, without the ink reach that widens the bands.
        const int32_t top = system->GetTop() + staff->GetTop();
        const int32_t bottom = system->GetTop() + staff->GetBottom();
        const int64_t away = y < top ? int64_t(top) - y : y > bottom ? int64_t(y) - bottom : 0;
        if (away < least) {
            least = away;
            nearest = staff;
        }
    }
    return nearest;
}

// Whether the staff is still one of the system's.
bool HoldsStaff(System* system, const Staff* staff) {
    // The staff is only compared by address, not read, since it may have been destroyed since it
    // was noted.
    for (Staff* held : SystemStaffIterator(system))
        if (held == staff) return true;
    return false;
}

} // namespace

bool PageTextsByTheMusic::IsTitle(Page* page, int32_t inkTop) {
    for (System* first : Children<PageSystemRel>(page)) {
        int32_t bottom = INT32_MIN;
        for (Staff* staff : SystemStaffIterator(first))
            bottom = std::max(bottom, first->GetTop() + staff->GetBottom());
        // Systems without staves are passed over. With the last staff line at 4000, ink starting
        // at 3999 is a title and ink starting at 4000 is not; on a page without staves each text
        // counts as one.
        if (bottom != INT32_MIN) return inkTop < bottom;
    }
    return true;
}

System* PageTextsByTheMusic::SystemOf(GraphicPort* port, PageText* text) {
    Page* page = PagePageTextRel::GetPage(text);
    if (!port || !page) return nullptr;
    const Rect ink = text->PageRect(port);
    if (ink.EmptyRect() || IsTitle(page, ink.top)) return nullptr;
    return SystemOfTheText(BandsOf(port, page), ink);
}

Staff* PageTextsByTheMusic::StaffOf(GraphicPort* port, PageText* text) {
    System* system = SystemOf(port, text);
    return system ? NearestStaff(system, Middle(text->PageRect(port))) : nullptr;
}

PageTextsByTheMusic::PageTextsByTheMusic(GraphicPort* port, WindowSheet* sheet, Document* document,
                                         int16_t fromPage, int16_t toPage)
    : _port(port), _sheet(sheet), _document(document) {
    if (!port || !document) return;
    for (Page* page : DocumentPages(document)) {
        if (page->GetNumber() < fromPage || page->GetNumber() > toPage) continue;
        std::vector<SystemBand> bands;
        bool measured = false;
        for (PageText* text : Children<PagePageTextRel>(page)) {
            const Rect ink = text->PageRect(port);
            if (ink.EmptyRect() || IsTitle(page, ink.top)) continue;
            // Measured at most once a page, and only when a text needs it.
            if (!measured) bands = BandsOf(port, page);
            measured = true;
            System* system = SystemOfTheText(bands, ink);
            Staff* staff = system ? NearestStaff(system, Middle(ink)) : nullptr;
            if (!staff) continue;
            Point at;
            text->GetPosition(at);
            // A text's position counts from the top margin, so the margin is added to get its page
            // y.
            _noted.push_back(
                {text, system, staff, at.v + page->GetTopMargin(), system->GetTop() + staff->GetTop()});
        }
    }
}

bool PageTextsByTheMusic::Follow() {
    if (_noted.empty()) return false;
    // A system the door took out leaves its texts where they are.
    const std::vector<System*> systems = DocumentSystems(_document);
    const std::set<System*> alive(systems.begin(), systems.end());
    bool moved = false;
    for (const Noted& noted : _noted) {
        // The system is looked up among the living ones first, because HoldsStaff reads it.
        if (!alive.count(noted.system) || !HoldsStaff(noted.system, noted.staff)) continue;
        Page* page = PageSystemRel::GetPage(noted.system);
        Page* was = PagePageTextRel::GetPage(noted.text);
        if (!page || !was) continue;
        // If the staff went from 5000 to 5600, the shift is 600: a text noted at 7000 goes to
        // 7600, which under a top margin of 1000 is stored as 6600.
        const int32_t shift = noted.system->GetTop() + noted.staff->GetTop() - noted.staffTop;
        if (shift == 0 && page == was) continue;
        const bool filed = _sheet && _sheet->Contains(noted.text);
        if (filed) _sheet->Remove(noted.text, false, true);
        if (page != was) {
            PagePageTextRel::Unlink(noted.text);
            PagePageTextRel::Link(page, noted.text);
        }
        Point at;
        noted.text->GetPosition(at);
        noted.text->SetPosition(at.h, noted.textTop + shift - page->GetTopMargin());
        noted.text->KeepOnPaper(_port);
        // Asks for the page shown rather than for `filed`, so a text that arrives on that page
        // appears and one that left it stays off.
        if (_sheet && _sheet->GetPage() == page) _sheet->Insert(page, noted.text, false);
        moved = true;
    }
    return moved;
}
