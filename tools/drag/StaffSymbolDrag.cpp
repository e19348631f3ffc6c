#include "tools/drag/StaffSymbolDrag.h"

#include "display/WindowSheet.h"
#include "edit/notes/MarkRoom.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/SimboliVari.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/drag/MeasureUnits.h"
#include "tools/insert/DynamicInsertion.h"

#include <type_traits>

namespace {
constexpr int32_t kStaffSymbolMeasure = MeasureUnits::kWhole;

// Whether a symbol of this kind passes over bar lines.
template <class Symbol> constexpr bool kCrossesBarLines = true;
template <> constexpr bool kCrossesBarLines<SimboliVari> = false;

int32_t LineSpaceOf(MeasureStaff* cell) {
    return cell && cell->GetStaff() ? cell->GetStaff()->GetLineSpace() : 0;
}

// A neighbour that the drag may enter: there, on the window's page, and no
// multi-measure rest, which holds no music: the symbol stops at its bar line.
MeasureStaff* Enterable(MeasureStaff* neighbour, Page* page) {
    Measure* measure = neighbour ? DocMeasureStaffRel::GetMeasure(neighbour) : nullptr;
    if (RestHoldsNoMusic::Refuses(measure)) return nullptr;
    if (!neighbour || !page) return neighbour;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system && PageSystemRel::GetPage(system) == page ? neighbour : nullptr;
}

Document* StaffSymbolDocument(MeasureStaff* cell) {
    Measure* measure = cell ? DocMeasureStaffRel::GetMeasure(cell) : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return page ? DocumentPageRel::GetDocument(page) : nullptr;
}

void Relink(StaffMeasureSymbol* symbol, MeasureStaff* to) {
    MeasureStaffMeasStaffSymRel::Unlink(symbol);
    MeasureStaffMeasStaffSymRel::Link(to, symbol);
}

// Over one bar line at most: the symbol at x (thousandths of the usable width
// of the measure of `cell`) past a bar line passes into the neighbouring
// measure staff, or stops at the bar line where there is none it may enter.
int32_t CrossOneBarLine(GraphicPort* port, StaffMeasureSymbol* symbol, MeasureStaff*& cell, int32_t x,
                        int32_t lineSpace, Page* page) {
    const int32_t header = MeasureUnits::HeaderShare(port, DocMeasureStaffRel::GetMeasure(cell), lineSpace);
    if (x < -header) {
        MeasureStaff* previous = Enterable(DocMeasureStaffRel::PreviousMeasureStaff(cell), page);
        if (!previous) return -header;
        Relink(symbol, previous);
        cell = previous;
        return x + header + kStaffSymbolMeasure;
    }
    if (x > kStaffSymbolMeasure) {
        MeasureStaff* next = Enterable(DocMeasureStaffRel::NextMeasureStaff(cell), page);
        if (!next) return kStaffSymbolMeasure;
        Relink(symbol, next);
        cell = next;
        return x - kStaffSymbolMeasure -
               MeasureUnits::HeaderShare(port, DocMeasureStaffRel::GetMeasure(next), lineSpace);
    }
    return x;
}
} // namespace

template <class Symbol>
int32_t StaffSymbolDrag<Symbol>::MoveAcrossMeasures(GraphicPort* port, StaffMeasureSymbol* symbol,
                                                    MeasureStaff*& cell, int32_t x, int32_t lineSpace,
                                                    Page* page) {
    // The events of a quick drag come far apart: one step may pass several
    // bar lines, and the symbol goes on until it stands inside a measure.
    MeasureStaff* before = nullptr;
    while (cell && cell != before) {
        before = cell;
        x = CrossOneBarLine(port, symbol, cell, x, lineSpace, page);
    }
    return x;
}

template <class Symbol>
StaffSymbolDrag<Symbol>::StaffSymbolDrag(int32_t x, int32_t y, WindowSheet* sheet, Symbol* symbol,
                                         GraphicPort* port, Page* page)
    : Dragger(x, y, sheet), _symbol(symbol), _cell(MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol)),
      _startCell(_cell), _port(port), _page(page) {
    Point offset{0, 0};
    symbol->GetOffset(offset);
    _startX = offset.h;
    _startY = offset.v;
    _dragged.Add(symbol);
    sheet->BeginDrag(&_dragged, true);
}

template <class Symbol> StaffSymbolDrag<Symbol>::~StaffSymbolDrag() {
    EndSheetDrag();
}

template <class Symbol>
void StaffSymbolDrag<Symbol>::MoveElement(GraphicPort*, void*, int32_t dx, int32_t dy, bool) {
    if (!_cell) return;
    const int32_t lineSpace = LineSpaceOf(_cell);
    Point offset{0, 0};
    _symbol->GetOffset(offset);
    int32_t x = offset.h + MeasureUnits::StepX(_port, DocMeasureStaffRel::GetMeasure(_cell), lineSpace, dx);
    if constexpr (kCrossesBarLines<Symbol>)
        x = MoveAcrossMeasures(_port, _symbol, _cell, x, lineSpace, _page);
    const int32_t y = offset.v + MeasureUnits::StepY(lineSpace, dy);
    if (x != offset.h || y != offset.v) _symbol->SetOffset(x, y);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

template <class Symbol> void StaffSymbolDrag<Symbol>::FinishElement(GraphicPort*, void*) {
    if constexpr (std::is_same_v<Symbol, Dinamiche>) {
        // A mark moved sideways is written under the note its glyph ends over.
        Point offset{0, 0};
        _symbol->GetOffset(offset);
        if (_cell != _startCell || offset.h != _startX) SetUnderItsChord(_port, _symbol);
        // A mark moved at all stands clear of the ink around it where it is dropped.
        if (_cell != _startCell || offset.h != _startX || offset.v != _startY)
            MarkRoom::ClearOfTheInk(_port, _symbol);
        ReapplyMovedDynamic(StaffSymbolDocument(_cell), _symbol, _startCell, _startX, _startY);
    } else if constexpr (std::is_same_v<Symbol, MeasureStaffText>) {
        // A text moved at all stands clear of the ink around it where it is dropped.
        Point offset{0, 0};
        _symbol->GetOffset(offset);
        if (_cell != _startCell || offset.h != _startX || offset.v != _startY)
            MarkRoom::ClearOfTheInk(_port, _symbol);
    }
    EndSheetDrag();
}

template class StaffSymbolDrag<Dinamiche>;
template class StaffSymbolDrag<MeasureStaffText>;
template class StaffSymbolDrag<SimboliVari>;
