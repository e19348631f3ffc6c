#include "edit/notes/DynamicMarkRoom.h"

#include "display/PageWalker.h"
#include "edit/notes/StruckChordSymbols.h"
#include "edit/structure/PageList.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/Point.h"
#include "port/Rect.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int64_t kThousandthsInDynamicMarkRoom = 1000; // of a line space in one
constexpr int32_t kHundredthsInDynamicMarkRoom = 100;

// The port's origin kept across the bounds of the objects read, some of which
// set it to their system's and back to (0, 0).
class KeptOriginInDynamicMarkRoom {
public:
    explicit KeptOriginInDynamicMarkRoom(GraphicPort* port) : _port(port), _origin(port->GetOrigin()) {}
    ~KeptOriginInDynamicMarkRoom() { _port->SetOrigin(_origin.h, _origin.v); }
    KeptOriginInDynamicMarkRoom(const KeptOriginInDynamicMarkRoom&) = delete;
    KeptOriginInDynamicMarkRoom& operator=(const KeptOriginInDynamicMarkRoom&) = delete;

private:
    GraphicPort* _port;
    Point _origin;
};

// Where the mark stands: its glyph's box on its page, its staff's lines there
// and its line space; empty for a mark that cannot be placed.
struct MarkPlaceInDynamicMarkRoom {
    Rect box{0, 0, 0, 0};
    int32_t staffTop = 0;    // page y of the top line
    int32_t staffBottom = 0; // page y of the bottom line
    // The page y of the bottom line of the staff of the system above its
    // staff, and of the top line of the one under it; the paper's edges
    // where there is none.
    int32_t staffAbove = INT32_MIN;
    int32_t staffUnder = INT32_MAX;
    int32_t lineSpace = 0;
    System* system = nullptr;
    Page* page = nullptr;
    bool Usable() const { return !box.EmptyRect() && system && page && lineSpace > 0; }
};

MarkPlaceInDynamicMarkRoom PlaceOf(GraphicPort* port, Dinamiche* mark) {
    MarkPlaceInDynamicMarkRoom at;
    if (!MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark)) return at;
    StaffSymbolPlace place(port, mark);
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    if (!place.IsUsable() || !context.staff || !context.system || !context.page) return at;
    at.system = context.system;
    at.page = context.page;
    at.lineSpace = place.lineSpace;
    const Rect lines = place.ToPage(Rect{0, context.staff->GetTop(), 1, context.staff->GetBottom()});
    at.staffTop = lines.top;
    at.staffBottom = lines.bottom;
    for (Staff* other : SystemStaffIterator(context.system)) {
        const Rect its = place.ToPage(Rect{0, other->GetTop(), 1, other->GetBottom()});
        if (its.bottom < at.staffTop) at.staffAbove = std::max(at.staffAbove, its.bottom);
        if (its.top > at.staffBottom) at.staffUnder = std::min(at.staffUnder, its.top);
    }
    RectList rects;
    mark->AddBoundsToRegion(port, context.page, rects, nullptr);
    if (!rects.empty()) at.box = rects.front();
    return at;
}

// The ink the measure staff's music draws on the page: its chords (heads,
// ledger lines, stems, flags) with their notes' attributes and beams, its
// rests, and the attributes of its voices' chords and rests (lyrics, tuplet
// marks ...).
void AddMusicInk(GraphicPort* port, Page* page, MeasureStaff* cell, std::vector<Rect>& ink) {
    const auto add = [&](const Rect& rect) {
        if (!rect.EmptyRect()) ink.push_back(rect);
    };
    PageWalker walker([&](DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(port, page, rects, nullptr);
        for (const Rect& rect : rects)
            add(rect);
    });
    for (ChordSymbol* chord : ChordSymbolsOf(cell)) {
        add(chord->GetInkBounds(port));
        walker.ChordNoteAttributes(chord);
        walker.ChordBeamMarkers(chord);
    }
    walker.Voices(cell);
}

// The measure staff and those of its staff beside it in the same system: the
// music a mark near a bar line may reach over.
std::vector<MeasureStaff*> CellsAround(MeasureStaff* cell, System* system) {
    std::vector<MeasureStaff*> cells{cell};
    for (MeasureStaff* beside :
         {DocMeasureStaffRel::PreviousMeasureStaff(cell), DocMeasureStaffRel::NextMeasureStaff(cell)}) {
        Measure* measure = beside ? DocMeasureStaffRel::GetMeasure(beside) : nullptr;
        if (measure && SystemMeasureRel::GetSystem(measure) == system) cells.push_back(beside);
    }
    return cells;
}

bool Overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    return a1 < b2 && b1 < a2;
}

// How far, page units, the box must go away from its staff (down when
// `below`) to keep `clearance` from every piece of ink it stands over or
// under; 0 when it does.
int32_t ShortOfClear(const Rect& box, const std::vector<Rect>& ink, int32_t clearance, bool below) {
    int32_t needed = 0;
    for (const Rect& rect : ink) {
        if (!Overlap(box.left - clearance, box.right + clearance, rect.left, rect.right)) continue;
        if (!Overlap(box.top - clearance, box.bottom + clearance, rect.top, rect.bottom)) continue;
        needed =
            std::max(needed, below ? rect.bottom + clearance - box.top : box.bottom + clearance - rect.top);
    }
    return needed;
}

// A distance in page units as thousandths of the line space, rounded up.
int32_t InThousandths(int32_t distance, int32_t lineSpace) {
    return int32_t((int64_t(distance) * kThousandthsInDynamicMarkRoom + lineSpace - 1) / lineSpace);
}

} // namespace

void DynamicMarkRoom::ClearOfItsStaff(GraphicPort* port, Dinamiche* mark) {
    MeasureStaff* cell = mark ? MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark) : nullptr;
    if (!port || !cell) return;
    KeptOriginInDynamicMarkRoom keptOrigin(port);
    MarkPlaceInDynamicMarkRoom at = PlaceOf(port, mark);
    if (!at.Usable()) return;
    std::vector<Rect> ink{Rect{at.box.left, at.staffTop, at.box.right, at.staffBottom}};
    for (MeasureStaff* around : CellsAround(cell, at.system))
        AddMusicInk(port, at.page, around, ink);
    const int32_t clearance = at.lineSpace * kClearance / kHundredthsInDynamicMarkRoom;
    // Away from the staff: down for a mark whose middle stands below its middle line.
    const bool below = int64_t(at.box.top) + at.box.bottom > int64_t(at.staffTop) + at.staffBottom;
    // Each move passes at least one piece of ink; the rounding of the stored
    // y to the drawn one may ask for one move more.
    const size_t mostMoves = 2 * ink.size() + 2;
    for (size_t move = 0; move < mostMoves; ++move) {
        const int32_t needed = ShortOfClear(at.box, ink, clearance, below);
        if (needed <= 0) return;
        // Never into the next staff's lines: short of room the mark goes as
        // far as it may.
        const int64_t room = below ? int64_t(at.staffUnder) - clearance - at.box.bottom
                                   : int64_t(at.box.top) - clearance - at.staffAbove;
        const bool cramped = room < needed;
        const int32_t step =
            cramped ? int32_t(std::max<int64_t>(0, room) * kThousandthsInDynamicMarkRoom / at.lineSpace)
                    : std::max<int32_t>(1, InThousandths(needed, at.lineSpace));
        if (step <= 0) return;
        Point offset{0, 0};
        mark->GetOffset(offset);
        mark->SetOffset(offset.h, below ? offset.v + step : offset.v - step);
        if (cramped) return;
        at = PlaceOf(port, mark);
        if (!at.Usable()) return;
    }
}

void DynamicMarkRoom::ClearEveryMark(GraphicPort* port, Document* document) {
    std::vector<Dinamiche*> marks;
    for (System* system : DocumentSystems(document))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) marks.push_back(mark);
    for (Dinamiche* mark : marks)
        ClearOfItsStaff(port, mark);
}
