#include "edit/structure/SystemGeometry.h"

#include "edit/notes/BeamFitting.h"
#include "edit/structure/LyricsFollowStaves.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/BeamSymbolAttribute.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Flag.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr const char* kSystemGeometryModule = "Zuna-System";
// The vertical room left in all between the systems of a page.
constexpr double kRoomBetweenSystems = 500.0;

int32_t TruncInSystemGeometry(double value) {
    return static_cast<int32_t>(value);
}

int32_t CountSystemsInSystemGeometry(Page* page) {
    int32_t n = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        (void)system;
        ++n;
    }
    return n;
}

// The cross-staff beams of the system's chords, each once: their stems
// follow the staves they join. The beams are gathered first, by a walk that
// only reads the links (most systems have none), and fitted after it.
void RefitCrossBeams(System* system) {
    std::set<Beam*> done;
    std::vector<Beam*> crossBeams;
    for (Measure* measure : LinkedChildrenOf<SystemMeasureRel>(system))
        for (MeasureSymbol* symbol : LinkedChildrenOf<MeasureMeasureSymbolRel>(measure)) {
            auto* chordSymbol = KindCast<ChordSymbol>(symbol);
            if (!chordSymbol) continue;
            for (Stem* stem : LinkedChildrenOf<ChordSymbolStemRel>(chordSymbol))
                for (BeamSymbolAttribute* attribute : LinkedChildrenOf<BeamSymbolAttributeRel>(stem)) {
                    auto* marker = KindCastUnless<BeamMarker, Flag>(attribute);
                    Beam* beam = marker ? BeamBeamMarkerRel::GetBeam(marker) : nullptr;
                    if (beam && beam->IsCrossBeam() && done.insert(beam).second) crossBeams.push_back(beam);
                }
        }
    for (Beam* beam : crossBeams)
        FitStemsToBeam(CurrentWindowPort::Get(), beam, system);
}

// Where the system's lowest staff line lies: the height its staves take as
// they stand.
int32_t OwnHeightOfSystem(System* system) {
    int32_t bottom = 0;
    for (Staff* staff : SystemStaffIterator(system))
        bottom = std::max(bottom, staff->GetBottom());
    return bottom;
}

// How the staves of a page's systems are dealt their room.
enum class StaffRoom {
    kSpread,      // every system's staves spread over its share of the page
    kWithinShare, // kept where they stand, unless they reach past the share
    kWithinPage   // kept where they stand, unless they reach past a page's one share
};

// The page's systems at even steps down the page, each given its share of
// the height. Spread: every system's staves are spread over its share. Kept:
// a system keeps its staves where they stand and is as tall as they are,
// unless they reach past the height allowed (its share, or the share of a
// page holding one system), when they are spread over it.
void DealSystemsOnPage(Page* page, StaffRoom room) {
    const int32_t n = CountSystemsInSystemGeometry(page);
    if (n == 0) return;
    const double usable = UsablePageHeight(page);
    const int32_t share = TruncInSystemGeometry(usable / n - kRoomBetweenSystems / n);
    const int32_t allowed =
        room == StaffRoom::kWithinPage ? TruncInSystemGeometry(usable - kRoomBetweenSystems) : share;
    const bool keepStaves = room != StaffRoom::kSpread;
    int32_t y = page->GetTopMargin();
    for (System* system : Children<PageSystemRel>(page)) {
        system->SetTop(y);
        const int32_t own = keepStaves ? OwnHeightOfSystem(system) : 0;
        if (!keepStaves || own > allowed) {
            const LyricsFollowStaves lyrics(system);
            system->SetHeight(keepStaves ? allowed : share);
            SystemStaffRel::SpreadStaves(system);
        } else {
            system->SetHeight(own);
        }
        y += TruncInSystemGeometry(usable / n);
    }
    for (System* system : Children<PageSystemRel>(page))
        RefitCrossBeams(system);
}

} // namespace

int32_t UsablePageWidth(Page* page) {
    return Document::_pageWidth - page->GetLeftMargin() - page->GetRightMargin();
}

int32_t UsablePageHeight(Page* page) {
    return Document::_pageHeight - page->GetTopMargin() - page->GetBottomMargin();
}

void SpreadSystemsOnPage(Document* document, Page* page) {
    Check(document && page, "d && p", kSystemGeometryModule, __LINE__);
    DealSystemsOnPage(page, StaffRoom::kSpread);
}

void PlaceSystemsOnPage(Document* document, Page* page) {
    Check(document && page, "d && p", kSystemGeometryModule, __LINE__);
    DealSystemsOnPage(page, StaffRoom::kWithinShare);
}

void PlaceSystemsKeepingStaves(Document* document, Page* page) {
    Check(document && page, "d && p", kSystemGeometryModule, __LINE__);
    DealSystemsOnPage(page, StaffRoom::kWithinPage);
}

void SpreadSystemTops(Document* document, Page* page) {
    Check(document && page, "d && p", kSystemGeometryModule, __LINE__);
    const int32_t n = CountSystemsInSystemGeometry(page);
    if (n == 0) return;
    const double usable = UsablePageHeight(page);
    int32_t y = page->GetTopMargin();
    for (System* system : Children<PageSystemRel>(page)) {
        system->SetTop(y);
        y += TruncInSystemGeometry(usable / n);
    }
}

void SpreadSystemStavesWithin(System* system, int32_t bottom) {
    const LyricsFollowStaves lyrics(system);
    // The last staff line ends lower as the height spread over grows, by at
    // least half as much with two staves or more: the largest height that
    // ends it no lower than `bottom`.
    int32_t fits = 0;
    int32_t past = 2 * std::max(bottom, 0) + 2;
    while (past - fits > 1) {
        const int32_t height = fits + (past - fits) / 2;
        system->SetHeight(height);
        SystemStaffRel::SpreadStaves(system);
        if (system->GetHeight() <= bottom)
            fits = height;
        else
            past = height;
    }
    system->SetHeight(fits);
    SystemStaffRel::SpreadStaves(system);
    RefitCrossBeams(system);
}

int16_t SystemsThatFitOnPages(Document* document, int16_t fromPage, int16_t toPage) {
    int32_t tallest = 0;
    int32_t smallestUsable = std::numeric_limits<int32_t>::max();
    int16_t number = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        if (++number < fromPage) continue;
        for (System* system : Children<PageSystemRel>(page))
            tallest = std::max(tallest, system->GetHeight());
        if (number <= toPage) smallestUsable = std::min(smallestUsable, UsablePageHeight(page));
    }
    if (tallest <= 0 || smallestUsable == std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int16_t>::max();
    const int32_t fitting = smallestUsable / tallest;
    return static_cast<int16_t>(std::clamp<int32_t>(fitting, 1, std::numeric_limits<int16_t>::max()));
}

void ScaleSystemsToPageHeight(Document* document, int32_t previousUsableHeight) {
    if (previousUsableHeight <= 0) return;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            const LyricsFollowStaves lyrics(system);
            const double factor = static_cast<double>(UsablePageHeight(page)) / previousUsableHeight;
            ScaleSystemVertically(system, factor);
            for (Staff* staff : SystemStaffIterator(system))
                staff->SetTop(TruncInSystemGeometry(staff->GetTop() * factor));
        }
}

void ScaleSystemVertically(System* system, double factor) {
    system->SetTop(TruncInSystemGeometry(system->GetTop() * factor));
    system->SetHeight(TruncInSystemGeometry(system->GetHeight() * factor));
}

void FitSystemsToPageWidth(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            ScaleSystemWidth(system, UsablePageWidth(page) - system->GetWidth());
            for (Staff* staff : SystemStaffIterator(system)) {
                staff->SetLeft(system->GetLeft());
                staff->SetRight(system->GetRight());
            }
        }
}

double ScaleSystemWidth(System* system, int32_t extra) {
    const int32_t width = system->GetWidth();
    if (width <= 0) return 1.0;
    const double factor = (static_cast<double>(extra) + width) / width;
    system->SetLeft(TruncInSystemGeometry(system->GetLeft() * factor));
    system->SetRight(TruncInSystemGeometry(system->GetRight() * factor));
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        measure->SetLeft(TruncInSystemGeometry(measure->GetLeft() * factor));
        measure->SetRight(TruncInSystemGeometry(measure->GetRight() * factor));
    }
    SystemMeasureRel::KeepNaturalWidths(system);
    return factor;
}

void ShiftSystemsToLeftMargin(Document* document) {
    int32_t x = 0;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            const int32_t d = x - system->GetLeft();
            system->SetRight(system->GetRight() + d);
            system->SetLeft(x);
            int32_t first = system->GetLeft();
            int32_t last = system->GetRight();
            bool any = false;
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                measure->SetLeft(measure->GetLeft() + d);
                measure->SetRight(measure->GetRight() + d);
                if (!any) first = measure->GetLeft();
                any = true;
                last = measure->GetRight();
            }
            for (Staff* staff : SystemStaffIterator(system)) {
                staff->SetLeft(first);
                staff->SetRight(last);
            }
            x += UsablePageWidth(page);
        }
}

int32_t SystemCount(Document* document) {
    int32_t count = 0;
    for (Page* page : Children<DocumentPageRel>(document))
        count += CountSystemsInSystemGeometry(page);
    return count;
}

void RelinkMeasureStaffDocStaffs(Document* document) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        for (MeasureStaff* measureStaff : Children<DocMeasureStaffRel>(docStaff))
            measureStaff->UpdateStaff();
}
