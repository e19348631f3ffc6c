#include "edit/structure/SystemRoom.h"

#include "display/DrawnSpannerSets.h"
#include "display/PageWalker.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/PartPages.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/PageText.h"
#include "model/notes/DrawPatch.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "port/Rect.h"
#include "port/WinPort.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A system of a page as its ink stands: its staff lines from `top` to
// `bottom` (page y) and how far its ink reaches beyond them.
struct SystemInk {
    System* system = nullptr;
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    InkReach reach;
    int32_t InkTop() const { return top - reach.up; }
    int32_t InkBottom() const { return bottom + reach.down; }
    int32_t Span() const { return InkBottom() - InkTop(); }
};

// The systems of the page that have staves, in page order, with their ink;
// `lineSpace` becomes the largest line space among their staves.
std::vector<SystemInk> SystemsInk(GraphicPort* port, Page* page, int32_t& lineSpace) {
    const std::vector<InkReach> reach = PageInkReach(port, page);
    std::vector<SystemInk> systems;
    lineSpace = 0;
    size_t index = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        SystemInk ink;
        ink.system = system;
        for (Staff* staff : SystemStaffIterator(system)) {
            ink.top = std::min(ink.top, system->GetTop() + staff->GetTop());
            ink.bottom = std::max(ink.bottom, system->GetTop() + staff->GetBottom());
            lineSpace = std::max(lineSpace, staff->GetLineSpace());
        }
        if (index < reach.size()) ink.reach = reach[index];
        ++index;
        if (ink.top <= ink.bottom) systems.push_back(ink);
    }
    return systems;
}

// The scale the paper's top edge is read at: a line space of 100 page units
// is some fourteen pixels (72 pixels for 1500 units at 300 %).
constexpr int32_t kEdgeUnits = 1500;
constexpr int32_t kEdgePixels = 72;
constexpr int16_t kEdgeZoom = 300;
// A pixel is ink where it is darker than mid-grey, as the print's reader sees it.
constexpr int kEdgeInkGrey = 128;
// Pixels of white kept around the strip read, against rounding.
constexpr int kEdgeMargin = 2;
// The times a page's spread systems are gathered for their ink and read
// again.
constexpr int kGatheringPasses = 4;

// The objects of the system (its staves, measures and all they hold, as the
// page's drawing files them) whose bounds reach above the paper's top edge,
// and the strip of the page above the edge that their bounds cover.
std::vector<DrawPatch*> ObjectsOverTheEdge(GraphicPort* port, Page* page, System* system, Rect& strip) {
    std::vector<DrawPatch*> over;
    strip = Rect{INT32_MAX, INT32_MAX, INT32_MIN, 0};
    PageWalker walker([&](DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(port, page, rects, nullptr);
        port->SetOrigin(0, 0);
        bool reaches = false;
        for (const Rect& rect : rects) {
            if (rect.EmptyRect() || rect.top >= 0) continue;
            reaches = true;
            strip.left = std::min(strip.left, rect.left);
            strip.right = std::max(strip.right, rect.right);
            strip.top = std::min(strip.top, rect.top);
        }
        if (reaches) over.push_back(object);
    });
    walker.Staves(system);
    walker.Measures(system);
    return over;
}

// How far the ink the system draws reaches above the paper's top edge (page
// y 0), page units; 0 where it stays on the paper. The bounds an object
// reports cover its ink and often more (a measure number's bounds hold the
// ellipse its frame may draw), so the objects whose bounds reach over the
// edge are drawn, as the printed page draws them, on a white strip of the
// page above the edge, and the highest row they ink is read.
int32_t InkOverThePaper(GraphicPort* port, Page* page, System* system) {
    Rect strip;
    const std::vector<DrawPatch*> over = ObjectsOverTheEdge(port, page, system, strip);
    if (over.empty()) return 0;
    WinPort ink(nullptr, kEdgeUnits, kEdgeUnits, kEdgePixels, kEdgePixels);
    ink._zoomRatio = kEdgeZoom;
    Rect pixels = strip;
    ink.ScaleRect(pixels);
    const int width = pixels.right - pixels.left + 2 * kEdgeMargin;
    const int height = pixels.bottom - pixels.top + 2 * kEdgeMargin;
    gdi::Bitmap surface(std::max(width, 1), std::max(height, 1));
    gdi::DeviceContext context;
    context.SelectBitmap(&surface);
    ink.SetHDC(&context);
    ink.SetDeviceOffset(kEdgeMargin - pixels.left, kEdgeMargin - pixels.top);
    // A spanning symbol draws whole from each of its anchors: once here.
    ClearMarkSets();
    for (DrawPatch* object : over)
        if (ShouldDrawInPass(object)) {
            object->Draw(&ink, page, true);
            ink.SetOrigin(0, 0);
        }
    ClearMarkSets();
    const QImage& image = surface.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < kEdgeInkGrey) {
                // The device row of the highest ink: a row from 0 down is on
                // the paper. Over it, the ink goes down by a pixel more than
                // the row's page y, against the rounding, so that once moved
                // it reads on the paper.
                const int32_t row = pixels.top + y - kEdgeMargin;
                if (row >= 0) return 0;
                int32_t above = row - 1;
                ink.ScaleFromDevice(above);
                return std::max(0, -above);
            }
    return 0;
}

// The highest the first system's ink may reach: `clearance` under the ink
// of the page's titles; where the page has none, as high as it stands, and
// its drawn ink under the paper's top edge.
int32_t UnderTheTitles(GraphicPort* port, Page* page, const SystemInk& first, int32_t clearance) {
    int32_t floor = first.InkTop() + InkOverThePaper(port, page, first.system);
    for (PageText* text : Children<PagePageTextRel>(page))
        // A title: its ink begins above the last staff line of the page's
        // first system, as the layout dealt it (a title the layout laid the
        // system across is one too).
        if (const Rect ink = text->PageRect(port);
            !ink.EmptyRect() && PageTextsByTheMusic::IsTitle(page, ink.top))
            floor = std::max(floor, ink.bottom + clearance);
    return floor;
}

// Where the page's systems' staff lines begin as they stand, each moved
// down where its ink comes nearer than `clearance` to what stands above it.
std::vector<int32_t> MovedDownWhereNeeded(const std::vector<SystemInk>& systems, int32_t floor,
                                          int32_t clearance) {
    std::vector<int32_t> tops;
    int32_t above = floor;
    for (const SystemInk& ink : systems) {
        const int32_t top = std::max(ink.top, above + ink.reach.up);
        tops.push_back(top);
        above = top + (ink.bottom - ink.top) + ink.reach.down + clearance;
    }
    return tops;
}

// The same, each system as close under the one above as its ink allows.
std::vector<int32_t> AsCloseAsTheInkAllows(const std::vector<SystemInk>& systems, int32_t floor,
                                           int32_t clearance) {
    std::vector<int32_t> tops;
    int32_t above = floor;
    for (const SystemInk& ink : systems) {
        tops.push_back(above + ink.reach.up);
        above += ink.Span() + clearance;
    }
    return tops;
}

// The systems as the layout dealt them, moved into the room under the
// titles: the first down as far as its ink needs, the others by less in
// proportion to their distance from the page's bottom margin, so that even
// steps stay even.
std::vector<SystemInk> UnderTheTitlesAsDealt(std::vector<SystemInk> systems, int32_t floor, Page* page) {
    const SystemInk& first = systems.front();
    const int64_t down = int64_t(floor) + first.reach.up - first.top;
    const int64_t end = int64_t(Document::_pageHeight) - page->GetBottomMargin();
    const int64_t span = end - first.top;
    if (down <= 0 || span <= 0) return systems;
    for (SystemInk& ink : systems) {
        const auto shift = static_cast<int32_t>(down * std::max<int64_t>(0, end - ink.top) / span);
        ink.top += shift;
        ink.bottom += shift;
    }
    return systems;
}

// How far under the system, its staff lines beginning at `top`, the page
// reaches: its last staff line within the bottom margin, its ink on the
// paper; negative where it reaches past.
int32_t RoomUnder(const SystemInk& ink, int32_t top, Page* page) {
    const int32_t bottom = top + (ink.bottom - ink.top);
    return std::min(Document::_pageHeight - page->GetBottomMargin() - bottom,
                    Document::_pageHeight - bottom - ink.reach.down);
}

// The tops moved on by a share of `room` each: the i-th (from 0) by i /
// `shares` of it, the first not at all.
void ShareRoom(std::vector<int32_t>& tops, int32_t room, int64_t shares) {
    if (shares <= 0) return;
    for (size_t i = 1; i < tops.size(); ++i)
        tops[i] += static_cast<int32_t>(int64_t(room) * int64_t(i) / shares);
}

// The page's systems moved down under its titles and where their ink needs
// room, or set as close as their ink allows where that runs past the page;
// where even so they reach past it, moved down together as far as the page
// holds them (the count of systems is the user's: their ink may then meet).
// Nothing moves up past where the layout dealt it but in the close set.
// True when a system moved.
bool PlaceClearOfEachOther(GraphicPort* port, Page* page) {
    int32_t lineSpace = 0;
    const std::vector<SystemInk> systems = SystemsInk(port, page, lineSpace);
    if (systems.empty()) return false;
    const int32_t clearance = kPartMarksClearance * lineSpace;
    const int32_t floor = UnderTheTitles(port, page, systems.front(), clearance);
    std::vector<int32_t> tops =
        MovedDownWhereNeeded(UnderTheTitlesAsDealt(systems, floor, page), floor, clearance);
    if (RoomUnder(systems.back(), tops.back(), page) < 0) {
        const int32_t first = tops.front();
        tops = AsCloseAsTheInkAllows(systems, floor, clearance);
        const int32_t room = RoomUnder(systems.back(), tops.back(), page);
        if (room >= 0) {
            // A share of the room under each system, the last one's kept under it.
            ShareRoom(tops, room, static_cast<int64_t>(systems.size()));
        } else {
            // As the layout dealt them, all moved down together as far as
            // the first needs and the last one's staves stay on the page.
            const SystemInk& last = systems.back();
            const int32_t staffRoom = Document::_pageHeight - page->GetBottomMargin() - last.bottom;
            const int32_t shift = std::max(0, std::min(first - systems.front().top, staffRoom));
            for (size_t i = 0; i < systems.size(); ++i)
                tops[i] = systems[i].top + shift;
        }
    }
    bool moved = false;
    for (size_t i = 0; i < systems.size(); ++i)
        if (const int32_t shift = tops[i] - systems[i].top; shift != 0) {
            systems[i].system->SetTop(systems[i].system->GetTop() + shift);
            moved = true;
        }
    return moved;
}

// Whether the bounds of what the system draws (its staves, measures and all
// they hold) reach past the paper's bottom edge.
bool BoundsUnderThePaper(GraphicPort* port, Page* page, System* system) {
    bool under = false;
    PageWalker walker([&](DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(port, page, rects, nullptr);
        port->SetOrigin(0, 0);
        for (const Rect& rect : rects)
            under = under || (!rect.EmptyRect() && rect.bottom > Document::_pageHeight);
    });
    walker.Staves(system);
    walker.Measures(system);
    return under;
}

// Whether the staff lines of one of the page's systems alone run from its
// top to its bottom over more than the paper's height (an imported score of
// sixteen instruments): moving the systems cannot keep such a page on the
// paper, so it is not read.
bool SystemTallerThanThePaper(Page* page) {
    for (System* system : Children<PageSystemRel>(page)) {
        int32_t top = INT32_MAX;
        int32_t bottom = INT32_MIN;
        for (Staff* staff : SystemStaffIterator(system)) {
            top = std::min(top, staff->GetTop());
            bottom = std::max(bottom, staff->GetBottom());
        }
        if (top <= bottom && bottom - top > Document::_pageHeight) return true;
    }
    return false;
}

// Whether the ink of the page's systems reaches off the paper: the first
// one's drawn ink over its top edge, the last one's bounds past its bottom
// edge. Only those two systems are read, the systems between being kept
// clear of each other by the rest of the rule: the ink of every system of
// every page is as costly to read as the page is to print.
bool InkOffThePaper(GraphicPort* port, Page* page) {
    System* first = nullptr;
    System* last = nullptr;
    for (System* system : Children<PageSystemRel>(page)) {
        if (SystemStaffIterator(system).Next() == nullptr) continue;
        if (!first) first = system;
        last = system;
    }
    if (!first || SystemTallerThanThePaper(page)) return false;
    return InkOverThePaper(port, page, first) > 0 || BoundsUnderThePaper(port, page, last);
}

// How far the page's systems reach past what the page holds, set as close
// under its titles as their ink allows (RoomUnder); 0 where it holds them.
// `systems` becomes the page's systems with their ink.
int32_t RoomLacking(GraphicPort* port, Page* page, std::vector<SystemInk>& systems) {
    int32_t lineSpace = 0;
    systems = SystemsInk(port, page, lineSpace);
    if (systems.empty()) return 0;
    const int32_t clearance = kPartMarksClearance * lineSpace;
    const int32_t floor = UnderTheTitles(port, page, systems.front(), clearance);
    const std::vector<int32_t> tops = AsCloseAsTheInkAllows(systems, floor, clearance);
    return std::max(0, -RoomUnder(systems.back(), tops.back(), page));
}

// Whether the system's staves can come closer: it has two or more.
bool HasStavesToGather(System* system) {
    SystemStaffIterator staves(system);
    return staves.Next() != nullptr && staves.Next() != nullptr;
}

} // namespace

void SpreadSystemsForTheirInk(GraphicPort* port, Document* document, Page* page) {
    if (!document || !page) return;
    SpreadSystemsOnPage(document, page);
    if (!port) return;
    // The ink beyond a system's outer staves stays much as it was while its
    // staves come closer; read again after each gathering for what changed
    // (a tempo mark raised anew over the music under it).
    for (int pass = 0; pass < kGatheringPasses; ++pass) {
        std::vector<SystemInk> systems;
        const int32_t lacking = RoomLacking(port, page, systems);
        if (lacking == 0) return;
        std::vector<const SystemInk*> gathered;
        for (const SystemInk& ink : systems)
            if (HasStavesToGather(ink.system)) gathered.push_back(&ink);
        if (gathered.empty()) return;
        const int32_t count = static_cast<int32_t>(gathered.size());
        const int32_t share = (lacking + count - 1) / count;
        for (const SystemInk* ink : gathered)
            SpreadSystemStavesWithin(ink->system, ink->bottom - ink->system->GetTop() - share);
    }
}

bool KeepSystemsClearOnPages(GraphicPort* port, Document* document, int16_t fromPage, int16_t toPage) {
    if (!port || !document) return false;
    bool moved = false;
    const std::vector<Page*> pages = DocumentPages(document);
    for (size_t index = 0; index < pages.size(); ++index) {
        const int64_t number = int64_t(index) + 1;
        if (number < fromPage || number > toPage) continue;
        moved = PlaceClearOfEachOther(port, pages[index]) || moved;
    }
    return moved;
}

bool KeepSystemsClearWhereTheyGrew(GraphicPort* port, Document* document, Page* page,
                                   const std::vector<InkReach>& before) {
    if (!port || !document || !page) return false;
    const std::vector<InkReach> after = PageInkReach(port, page);
    bool grew = after.size() != before.size();
    for (size_t i = 0; i < after.size() && !grew; ++i)
        grew = after[i].up > before[i].up || after[i].down > before[i].down;
    return (grew || InkOffThePaper(port, page)) && PlaceClearOfEachOther(port, page);
}

bool KeepSystemsOnThePaper(GraphicPort* port, Document* document, int16_t fromPage, int16_t toPage) {
    if (!port || !document) return false;
    bool moved = false;
    for (Page* page : DocumentPages(document))
        if (page->GetNumber() >= fromPage && page->GetNumber() <= toPage && InkOffThePaper(port, page))
            moved = PlaceClearOfEachOther(port, page) || moved;
    return moved;
}
