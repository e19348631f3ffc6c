#pragma once

#include "tools/drag/handles/HandleDrag.h"

#include <memory>
#include <vector>

class MeasureStaff;
class Page;
class Slur;
class SlurAllCP;
class SlurCP;
class SlurOutline;

// The drag of slur handles: every selected point of a slur moves by the same
// delta. A point may pass into the neighbouring measure of its staff, also
// onto the previous or next system of the page, one bar line per step. Past
// the staff's first or last measure, or a bar line beyond which the staff
// goes on only on another page, the point stays on that bar line (x 0 or
// 1000) and still follows the vertical move. After every step the four
// points are put back in score order (each handle keeps following its own
// point) and the slur's marks cover exactly the measures from its first
// point to its last: a mark is made in a measure the slur reaches and the
// mark of a measure it leaves is destroyed.
class SlurCPDrag : public HandleDrag {
public:
    SlurCPDrag(int32_t x, int32_t y, WindowZuna* window, SlurCP* pressed,
               const std::vector<SlurCP*>& selected, bool clickDeselects);
    ~SlurCPDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // Whether x (thousandths of the usable width of m's measure) lies in m,
    // or no more than one measure past either bar line into a neighbour of
    // m on the same staff that stands on the page.
    static bool IsValidSlurPosition(int32_t x, MeasureStaff* m, Page* page);
    // The neighbour of m on the same staff that x passes into (past 1000 the
    // next, below 0 the previous), when it stands on the page; else null.
    static MeasureStaff* NeighbourPassedInto(int32_t x, MeasureStaff* m, Page* page);
    // Puts the points in score order (by measure, then by x) as every layout
    // of the slur does, and gives each handle of the set the new number of
    // the point it edited.
    static void ReorderSlurPoints(Slur* slur, SlurAllCP* set);

protected:
    void Abandon(GraphicPort* port) override;

private:
    // Ends the sheet's drag once and files one mark of every dragged slur again.
    void Refile();

    std::vector<Slur*> _slurs;
    std::vector<std::unique_ptr<SlurOutline>> _outlines;
    bool _refiled = false;
};
