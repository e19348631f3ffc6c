/*
 * Places a tie's handle at the middle of its curve, worked out in running page units and then
 * turned into an offset from the system's left edge. PlaceFor sets the shared tie context, takes
 * the end heights and the bend from the tie, and reads measures, headers, line space and staff top
 * from that context. InsertHandles compares the page where the tie ends with the sheet's page
 * before it files the handle.
 */
#include "display/handles/TieValueCP.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/TieValue.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Measure.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"

namespace {
constexpr int32_t kTieValueCPThousandths = 1000;

// left + header + trunc(usable × 0.001 × x): a stored x in running page units.
int32_t RunningXInTieValueCP(Measure* measure, int32_t header, int32_t x) {
    // Left 1000, width 2200, header 200 and x 500 give 1000 + 200 + 1000 = 2200: x counts
    // thousandths of the width after the header.
    return measure->GetLeft() + header + static_cast<int32_t>((measure->GetWidth() - header) * 0.001 * x);
}

// The right edge of the note's head at the line space.
int32_t HeadRight(GraphicPort* port, Note* note, int32_t lineSpace) {
    Rect head{0, 0, 0, 0};
    // Without a note or a head the rectangle stays zero and the result is 0.
    if (note && note->GetHead()) note->GetHead()->GetBounds(head, port, lineSpace, note->GetSize());
    return head.right;
}

// The page of the system that holds the tie's last note; null when unknown.
Page* EndPageInTieValueCP(TieValue* tie) {
    Stem* last = tie ? tie->LastStem() : nullptr;
    Measure* measure = last ? last->GetMeasure() : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    return system ? PageSystemRel::GetPage(system) : nullptr;
}
} // namespace

TieValueCP::TieValueCP(int32_t x, int32_t y, const TieValueCrd& tie, const SystemCrd& system)
    : ControlPoint(x, y), _tieValueCrd(tie), _systemCrd(system) {
    SetSystemCrd(&_systemCrd);
    TieValue* value = _tieValueCrd.GetTieValue();
    SetStaff(value ? value->FirstStaff() : nullptr);
}

TieValueCP::~TieValueCP() = default;

Point TieValueCP::PlaceFor(GraphicPort* port, TieValue* tie) {
    int32_t y0 = 0, y3 = 0, inner = 0;
    // The order of the tests matters: the context must be set for this tie before EndHeights and
    // Context::Current are used.
    if (!tie || !SetTieContext(port, tie) || !tie->EndHeights(y0, y3)) return Point{0, 0};
    const TieValue::Context& context = TieValue::Context::Current();
    Stem* firstStem = tie->FirstStem();
    Stem* lastStem = tie->LastStem();
    if (!firstStem || !lastStem) return Point{0, 0};
    tie->Bend(y0, y3, inner);
    const int32_t ls = context.lineSpace;
    // Heights are thousandths of a line space. Multiplying before dividing keeps the fraction:
    // height 1500 at line space 80 gives 120, not 80.
    const int32_t v0 = y0 * ls / kTieValueCPThousandths + context.staffTop;
    const int32_t vi = inner * ls / kTieValueCPThousandths + context.staffTop;
    const int32_t v3 = y3 * ls / kTieValueCPThousandths + context.staffTop;
    // A cubic Bézier curve at its half weighs its points 1, 3, 3, 1 over 8, and both inner ones
    // lie at vi: 100, 60 and 108 give 71.
    const int32_t middleY = (v0 + 6 * vi + v3) / 8;

    System* first = SystemMeasureRel::GetSystem(context.m1);
    System* last = SystemMeasureRel::GetSystem(context.m2);
    int32_t middleX = 0;
    if (first && first == last) {
        // The ends as the curve is drawn: past the first head, before the last.
        const int32_t hOff = gNoteSymbols.tieHorizontalOffset;
        int32_t x0 = RunningXInTieValueCP(context.m1, context.h1,
                                          tie->GetStart().h + firstStem->ComputeOrigin(port).h);
        int32_t x3 =
            RunningXInTieValueCP(context.m2, context.h2, tie->GetEnd().h + lastStem->ComputeOrigin(port).h);
        // From 1000, with offset 10 and head edge 90, a down stem starts the curve at 1100 and an
        // up stem at 1010.
        x0 += hOff + (firstStem->IsUp() ? 0 : HeadRight(port, tie->FirstNote(), ls));
        x3 -= hOff + (lastStem->IsUp() ? HeadRight(port, tie->LastNote(), ls) : 0);
        middleX = (x0 + x3) / 2 - DrawContextGeometry::SystemLeft(first);
    }
    return Point{middleX - ls / 2, middleY - ls / 2};
}

TieValueCP* TieValueCP::FindIn(WindowZuna* window, TieValue* tie) {
    TieValueCP* found = nullptr;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found, tie](ControlPoint* handle) {
        auto* own = dynamic_cast<TieValueCP*>(handle);
        // The callback cannot end the walk, so the test of found keeps the first match.
        if (!found && own && own->_tieValueCrd.GetTieValue() == tie) found = own;
    });
    return found;
}

void TieValueCP::SetSelected(bool flag, WindowZuna* window) {
    SelectAndRedraw(flag, window);
}

void TieValueCP::InsertHandles(GraphicPort* port, WindowSheet* sheet, bool draw) {
    Page* endPage = EndPageInTieValueCP(_tieValueCrd.GetTieValue());
    // An unknown end page does not hold the handle back.
    if (endPage && endPage != sheet->GetPage()) return;
    ControlPoint::InsertHandles(port, sheet, draw);
}

bool TieValueCP::IsBoundTo(const void* object) const {
    return object && (object == _tieValueCrd.GetTieValue() || IsPlacedFrom(object));
}
