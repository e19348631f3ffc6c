#pragma once

// The pages of a part read back as a musician reads the print: each system's
// ink (its staves, chords with their ledger lines and stems, rests, the
// attributes of its notes and chords, its staff symbols, measure numbers and
// tempo marks, as each page's drawing filed them) stands clear of the ink of
// the systems beside it, the page's free texts (the titles) meet no system's
// ink, and nothing is drawn off the paper.
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "display/WindowSheet.h"
#include "model/marks/PageText.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/Rect.h"
#include "support/PageInk.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace part_ink {

// The drawn objects of each system of the page (from 1), found through the
// model: staves, chords, rests, attributes, staff symbols, measures (their
// numbers) and tempo marks.
inline std::map<int, std::vector<DrawPatch*>> ObjectsOfSystems(Page* page) {
    std::map<int, std::vector<DrawPatch*>> objects;
    for (const auto& list : {VoiceSymbolsOf(page), AttributesOf(page), GlyphStaffSymbolsOf(page)})
        for (const NamedObject& named : list)
            objects[std::stoi(named.first.substr(named.first.rfind(' ') + 1))].push_back(named.second);
    int number = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        ++number;
        for (Staff* staff : SystemStaffIterator(system))
            objects[number].push_back(staff);
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            objects[number].push_back(measure);
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* tempo = dynamic_cast<Time*>(symbol)) objects[number].push_back(tempo);
        }
    }
    return objects;
}

inline bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The faults of every page of the view's document, each led by `label`.
inline std::vector<std::string> PartInkFaults(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    const int16_t shown = view.GetPage() ? view.GetPage()->GetNumber() : 1;
    for (Page* page : Children<DocumentPageRel>(view.WindowZuna::GetDocument())) {
        view.ShowPage(page->GetNumber());
        std::set<const DrawPatch*> drawn;
        const WindowSheet* sheet = view.GetSheet();
        for (int32_t cell = 0; cell < sheet->CellCount(); ++cell)
            for (const SheetEntry& entry : sheet->Cell(cell).entries)
                drawn.insert(entry.object);
        BorrowedDeviceContext bracket(view);
        const std::string where = label + "page " + std::to_string(page->GetNumber()) + ": ";
        const Rect paper{0, 0, Document::_pageWidth, Document::_pageHeight};
        std::map<int, std::vector<Rect>> ink;
        for (const auto& [system, objects] : ObjectsOfSystems(page))
            for (DrawPatch* object : objects) {
                if (!drawn.count(object)) continue;
                RectList rects;
                object->AddBoundsToRegion(view.GetPort(), page, rects, nullptr);
                for (const Rect& rect : rects) {
                    if (rect.EmptyRect()) continue;
                    ink[system].push_back(rect);
                    if (rect.top < paper.top || rect.bottom > paper.bottom || rect.left < paper.left ||
                        rect.right > paper.right)
                        faults.push_back(where + "system " + std::to_string(system) +
                                         " draws off the paper at " + std::to_string(rect.left) + "," +
                                         std::to_string(rect.top) + ".." + std::to_string(rect.right) + "," +
                                         std::to_string(rect.bottom));
                }
            }
        for (auto it = ink.begin(); it != ink.end(); ++it) {
            const auto next = std::next(it);
            if (next == ink.end()) break;
            int32_t lowest = INT32_MIN, highest = INT32_MAX;
            for (const Rect& rect : it->second)
                lowest = std::max(lowest, rect.bottom);
            for (const Rect& rect : next->second)
                highest = std::min(highest, rect.top);
            if (lowest >= highest)
                faults.push_back(where + "system " + std::to_string(it->first) + "'s ink reaches to " +
                                 std::to_string(lowest) + ", system " + std::to_string(next->first) +
                                 "'s begins at " + std::to_string(highest));
        }
        for (PageText* text : Children<PagePageTextRel>(page)) {
            if (!drawn.count(text)) continue;
            const Rect at = text->PageRect(view.GetPort());
            for (const auto& [system, rects] : ink)
                if (std::any_of(rects.begin(), rects.end(), [&](const Rect& rect) { return Meet(at, rect); }))
                    faults.push_back(where + "\"" + std::string(text->GetText()) +
                                     "\" meets the ink of system " + std::to_string(system));
        }
    }
    view.ShowPage(shown);
    return faults;
}

} // namespace part_ink
