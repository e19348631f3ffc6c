#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Dinamiche;
class MeasureStaff;
class MeasureStaffText;
class Page;
class SimboliVari;
class StaffMeasureSymbol;

// The drag of a symbol that stands in one staff of one measure, at an offset
// of thousandths of the measure's usable width and of the staff's line space:
// a dynamics mark (DinamicheDrag) and a staff text (TextDrag) pass over a bar
// line into the neighbouring measure of the same staff, across system breaks,
// and stop at the staff's first and last bar lines and at the last bar line
// of the window's page; a free music-font symbol (SimboliVariDrag) stays in
// its measure and follows the pointer without limit. A dynamics mark that
// moved sideways gives its velocity to the notes it governs at its new place,
// and the notes it left take the velocity of the mark before them.
template <class Symbol> class StaffSymbolDrag : public Dragger {
public:
    StaffSymbolDrag(int32_t x, int32_t y, WindowSheet* sheet, Symbol* symbol, GraphicPort* port, Page* page);
    ~StaffSymbolDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // The measure staff that holds the symbol now.
    MeasureStaff* GetMeasureStaff() const { return _cell; }

    // The rule of a symbol moved to x (thousandths of the usable width of the
    // measure of `cell`) past a bar line: it is linked into the neighbouring
    // measure staff of the same staff, `cell` follows, and the new x counts
    // from there; at the staff's ends, or where the neighbour lies on another
    // page than `page`, it stops at the bar line. One call passes as many bar
    // lines as the step crosses, one measure at a time.
    static int32_t MoveAcrossMeasures(GraphicPort* port, StaffMeasureSymbol* symbol, MeasureStaff*& cell,
                                      int32_t x, int32_t lineSpace, Page* page);

private:
    Symbol* _symbol;
    MeasureStaff* _cell;
    // Where the symbol stood when the drag began.
    MeasureStaff* _startCell;
    int32_t _startX = 0;
    int32_t _startY = 0;
    GraphicPort* _port;
    Page* _page;
    ObjList _dragged;
};

extern template class StaffSymbolDrag<Dinamiche>;
extern template class StaffSymbolDrag<MeasureStaffText>;
extern template class StaffSymbolDrag<SimboliVari>;
using DinamicheDrag = StaffSymbolDrag<Dinamiche>;
using TextDrag = StaffSymbolDrag<MeasureStaffText>;
using SimboliVariDrag = StaffSymbolDrag<SimboliVari>;
