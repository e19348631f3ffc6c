#include "edit/notes/MarkRoom.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/NoteMarkRoom.h"
#include "edit/structure/PageList.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "port/SavedPortOrigin.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int64_t kThousandthsInMarkRoom = 1000; // of a line space in one
constexpr int32_t kHundredthsInMarkRoom = 100;
// A coda's y counts thousandths of this many page units.
constexpr int64_t kCodaUnitInMarkRoom = 100;
// The moves tried after the one computed, where the rounding of the stored
// place to the drawn one leaves the mark a unit short.
constexpr int kRoundingMovesInMarkRoom = 3;

// Where the mark stands: its ink's box on its page, the lines of the staff it
// stands by and its line space, the lines of the staves around that it never
// enters, and its measure; empty for a mark that cannot be placed.
struct MarkPlaceInMarkRoom {
    Rect box{0, 0, 0, 0};
    int32_t staffTop = 0;    // page y of the top line
    int32_t staffBottom = 0; // page y of the bottom line
    // The page y of the bottom line of the staff of the system above its
    // staff, and of the top line of the one under it; the paper's top over a
    // system's first staff, no bound under its last.
    int32_t staffAbove = 0;
    int32_t staffUnder = INT32_MAX;
    int32_t lineSpace = 0;
    // Whether the mark may go over to the staff's other side: a dynamics
    // mark, as far as it keeps what it governs (not a coda, which belongs over
    // its system, nor a staff text, which says what it says on its side).
    bool mayTurnOver = false;
    // For a dynamics mark of a two-staff instrument's staff: its measure
    // staff, its stored y and whether it stands between the staves, which
    // makes it a mark of both hands (DynamicMarkVelocities); a move keeps that.
    MeasureStaff* instrumentStaff = nullptr;
    int32_t storedY = 0;
    bool between = false;
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    bool Usable() const { return !box.EmptyRect() && measure && system && page && lineSpace > 0; }
};

Rect BoxOf(GraphicPort* port, Page* page, DrawPatch* mark) {
    RectList rects;
    mark->AddBoundsToRegion(port, page, rects, nullptr);
    Rect box{0, 0, 0, 0};
    for (const Rect& rect : rects) {
        if (rect.EmptyRect()) continue;
        box = box.EmptyRect() ? rect
                              : Rect{std::min(box.left, rect.left), std::min(box.top, rect.top),
                                     std::max(box.right, rect.right), std::max(box.bottom, rect.bottom)};
    }
    return box;
}

// The staves of the system around `staff`: the lines it never crosses.
void BoundByStaves(MarkPlaceInMarkRoom& at, Staff* staff) {
    at.staffTop = at.system->GetTop() + staff->GetTop();
    at.staffBottom = at.system->GetTop() + staff->GetBottom();
    at.lineSpace = staff->GetLineSpace();
    for (Staff* other : SystemStaffIterator(at.system)) {
        const int32_t top = at.system->GetTop() + other->GetTop();
        const int32_t bottom = at.system->GetTop() + other->GetBottom();
        if (bottom < at.staffTop) at.staffAbove = std::max(at.staffAbove, bottom);
        if (top > at.staffBottom) at.staffUnder = std::min(at.staffUnder, top);
    }
}

// The place of a mark that stands by its own staff: a dynamics mark or a
// staff text. Only a dynamics mark goes over to the staff's other side, as
// far as it keeps the hands of an instrument it governs.
MarkPlaceInMarkRoom PlaceByItsStaff(GraphicPort* port, StaffMeasureSymbol* mark) {
    MarkPlaceInMarkRoom at;
    MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    if (!cell) return at;
    StaffSymbolPlace place(port, mark);
    const StaffMeasureSymbolContext& context = StaffMeasureSymbolContext::Current();
    if (!place.IsUsable() || !context.staff || !context.system || !context.page) return at;
    at.measure = MeasureMeasureStaffRel::GetMeasure(cell);
    at.system = context.system;
    at.page = context.page;
    BoundByStaves(at, context.staff);
    at.mayTurnOver = dynamic_cast<Dinamiche*>(mark) != nullptr;
    if (at.mayTurnOver && DynamicMarkVelocities::OtherStaffOfInstrument(cell)) {
        Point offset{0, 0};
        mark->GetOffset(offset);
        at.instrumentStaff = cell;
        at.storedY = offset.v;
        at.between = DynamicMarkVelocities::StandsBetweenTheStaves(cell, offset.v);
    }
    at.box = BoxOf(port, context.page, mark);
    return at;
}

// The place of a coda, over its system's top staff.
MarkPlaceInMarkRoom PlaceOfCoda(GraphicPort* port, Coda* coda) {
    MarkPlaceInMarkRoom at;
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(coda);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    SystemStaffIterator staves;
    if (system) staves.SetParent(system);
    Staff* top = system ? staves.Next() : nullptr;
    if (!page || !top || top->GetLineSpace() <= 0) return at;
    at.measure = measure;
    at.system = system;
    at.page = page;
    BoundByStaves(at, top);
    MeasureSymbol::SetDrawContext(coda, port);
    at.box = BoxOf(port, page, coda);
    return at;
}

std::optional<MarkPlaceInMarkRoom> PlaceOf(GraphicPort* port, DrawPatch* mark) {
    if (auto* dynamic = dynamic_cast<Dinamiche*>(mark)) return PlaceByItsStaff(port, dynamic);
    if (auto* text = dynamic_cast<MeasureStaffText*>(mark)) return PlaceByItsStaff(port, text);
    if (auto* coda = dynamic_cast<Coda*>(mark)) return PlaceOfCoda(port, coda);
    return std::nullopt;
}

// Moves the mark by `distance` page units down (up when negative), its
// stored place rounded away from where it stood.
void MoveBy(DrawPatch* mark, int32_t distance, int32_t lineSpace) {
    const auto rounded = [](int64_t amount, int64_t unit) {
        return int32_t(amount >= 0 ? (amount + unit - 1) / unit : -((-amount + unit - 1) / unit));
    };
    if (auto* dynamic = dynamic_cast<Dinamiche*>(mark)) {
        Point offset{0, 0};
        dynamic->GetOffset(offset);
        dynamic->SetOffset(offset.h,
                           offset.v + rounded(int64_t(distance) * kThousandthsInMarkRoom, lineSpace));
    } else if (auto* text = dynamic_cast<MeasureStaffText*>(mark)) {
        Point offset{0, 0};
        text->GetOffset(offset);
        text->SetOffset(offset.h, offset.v + rounded(int64_t(distance) * kThousandthsInMarkRoom, lineSpace));
    } else if (auto* coda = dynamic_cast<Coda*>(mark)) {
        const Point offset = coda->GetOffset();
        coda->SetOffset(offset.h,
                        offset.v + rounded(int64_t(distance) * kThousandthsInMarkRoom, kCodaUnitInMarkRoom));
    }
}

// Whether the drawn object is ink a mark stands clear of: not the mark, nor
// a slur, whose bounds take in the whole arc over the notes whose ink is read.
bool IsInkToClear(DrawPatch* object, DrawPatch* mark) {
    return object != mark && !dynamic_cast<MarkSlur*>(object);
}

// The measure and those beside it in the same system: the music a mark near
// a bar line may reach over.
std::vector<Measure*> MeasuresAround(Measure* measure, System* system) {
    std::vector<Measure*> all = CollectChildren<SystemMeasureRel>(system);
    const auto at = std::find(all.begin(), all.end(), measure);
    if (at == all.end()) return {measure};
    std::vector<Measure*> around;
    if (at != all.begin()) around.push_back(*(at - 1));
    around.push_back(*at);
    if (at + 1 != all.end()) around.push_back(*(at + 1));
    return around;
}

// The ink drawn at the mark's place: its staff's lines under its box, and
// everything the measures around draw but their bar lines (chords by the ink
// of their heads, ledger lines, stems and flags).
std::vector<Rect> InkAround(GraphicPort* port, DrawPatch* mark, const MarkPlaceInMarkRoom& at) {
    std::vector<Rect> ink{Rect{at.box.left, at.staffTop, at.box.right, at.staffBottom}};
    const auto add = [&](const Rect& rect) {
        if (!rect.EmptyRect()) ink.push_back(rect);
    };
    PageWalker walker([&](DrawPatch* object) {
        if (!IsInkToClear(object, mark)) return;
        if (auto* chord = dynamic_cast<ChordSymbol*>(object)) {
            add(chord->GetInkBounds(port));
            return;
        }
        // A measure symbol reads its measure's context, which it does not
        // set in giving its bounds.
        if (auto* symbol = dynamic_cast<MeasureSymbol*>(object)) MeasureSymbol::SetDrawContext(symbol, port);
        RectList rects;
        object->AddBoundsToRegion(port, at.page, rects, nullptr);
        for (const Rect& rect : rects)
            add(rect);
    });
    for (Measure* measure : MeasuresAround(at.measure, at.system)) {
        walker.MeasureSymbols(measure);
        walker.MeasureStaves(measure);
    }
    // The titles and other texts of the page.
    for (PageText* text : CollectChildren<PagePageTextRel>(at.page)) {
        RectList rects;
        text->AddBoundsToRegion(port, at.page, rects, nullptr);
        for (const Rect& rect : rects)
            add(rect);
    }
    return ink;
}

// Whether the move keeps the hands a dynamics mark governs.
bool KeepsWhatItGoverns(const MarkPlaceInMarkRoom& at, int32_t move) {
    if (!at.instrumentStaff) return true;
    const int32_t y = at.storedY + int32_t(int64_t(move) * kThousandthsInMarkRoom / at.lineSpace);
    return DynamicMarkVelocities::StandsBetweenTheStaves(at.instrumentStaff, y) == at.between;
}

// The moves that set the box resting against a piece of ink over or under
// its stretch of the page (the staff's lines among them), and none: the
// places the rule weighs.
std::vector<int32_t> RestingMoves(const Rect& box, const std::vector<Rect>& ink, int32_t clearance) {
    std::vector<int32_t> moves{0};
    for (const Rect& rect : ink) {
        if (!MarkRoom::Overlap(box.left - clearance, box.right + clearance, rect.left, rect.right)) continue;
        moves.push_back(rect.bottom + clearance - box.top);
        moves.push_back(rect.top - clearance - box.bottom);
    }
    return moves;
}

// The nearest move (page units, down when positive) that sets the box clear
// of the ink on one side of its staff (under it when `below`), between the
// staff's lines and the next staff's (or the paper's edge), keeping what the
// mark governs; where two are as near, the one away from the staff. None when
// that side holds no such place.
std::optional<int32_t> NearestClearMove(const Rect& box, const std::vector<Rect>& ink, int32_t clearance,
                                        bool below, const MarkPlaceInMarkRoom& at) {
    const int64_t top = below ? at.staffBottom : at.staffAbove;
    const int64_t bottom = below ? at.staffUnder : at.staffTop;
    const std::vector<int32_t> moves = RestingMoves(box, ink, clearance);
    std::optional<int32_t> nearest;
    for (int32_t move : moves) {
        if (int64_t(box.top) + move - clearance < top || int64_t(box.bottom) + move + clearance > bottom)
            continue;
        if (!KeepsWhatItGoverns(at, move) || !MarkRoom::StandsClear(box, move, ink, clearance)) continue;
        const int64_t distance = std::abs(int64_t(move));
        const int64_t best = nearest ? std::abs(int64_t(*nearest)) : INT64_MAX;
        const bool away = below ? move > 0 : move < 0;
        if (distance < best || (distance == best && away)) nearest = move;
    }
    return nearest;
}

// How deep the box, moved by `move`, reaches into the ink within
// `clearance` of it, summed over the pieces it meets.
int64_t MeetingDepth(const Rect& box, int32_t move, const std::vector<Rect>& ink, int32_t clearance) {
    int64_t depth = 0;
    for (const Rect& rect : ink) {
        if (!MarkRoom::Overlap(box.left - clearance, box.right + clearance, rect.left, rect.right)) continue;
        const int64_t top = std::max<int64_t>(int64_t(box.top) + move - clearance, rect.top);
        const int64_t bottom = std::min<int64_t>(int64_t(box.bottom) + move + clearance, rect.bottom);
        if (bottom > top) depth += bottom - top;
    }
    return depth;
}

// Where no place on the mark's side stands clear: the place there that meets
// the least ink, the nearest where two meet as little.
int32_t LeastMeetingMove(const Rect& box, const std::vector<Rect>& ink, int32_t clearance, bool below,
                         const MarkPlaceInMarkRoom& at) {
    const int64_t top = below ? at.staffBottom : at.staffAbove;
    const int64_t bottom = below ? at.staffUnder : at.staffTop;
    const std::vector<int32_t> moves = RestingMoves(box, ink, clearance);
    int32_t least = 0;
    int64_t leastDepth = MeetingDepth(box, 0, ink, clearance);
    for (int32_t move : moves) {
        if (int64_t(box.top) + move - clearance < top || int64_t(box.bottom) + move + clearance > bottom)
            continue;
        if (!KeepsWhatItGoverns(at, move)) continue;
        const int64_t depth = MeetingDepth(box, move, ink, clearance);
        if (depth < leastDepth ||
            (depth == leastDepth && std::abs(int64_t(move)) < std::abs(int64_t(least)))) {
            least = move;
            leastDepth = depth;
        }
    }
    return least;
}

// The move the rule gives the mark: none while it stands clear; else the
// nearest clear place on its side, or on the staff's other side, or the place
// on its side that meets the least.
int32_t MoveToClear(const MarkPlaceInMarkRoom& at, const std::vector<Rect>& ink) {
    const int32_t clearance = at.lineSpace * MarkRoom::kClearance / kHundredthsInMarkRoom;
    if (MarkRoom::StandsClear(at.box, 0, ink, clearance)) return 0;
    // Away from the staff: down for a mark whose middle stands below its middle line.
    const bool below = int64_t(at.box.top) + at.box.bottom > int64_t(at.staffTop) + at.staffBottom;
    if (const auto move = NearestClearMove(at.box, ink, clearance, below, at)) return *move;
    // The other side.
    if (at.mayTurnOver)
        if (const auto move = NearestClearMove(at.box, ink, clearance, !below, at)) return *move;
    return LeastMeetingMove(at.box, ink, clearance, below, at);
}

// A coda moved where the drawing context's sheet shows it is filed there again.
void RefileCoda(Coda* coda) {
    const PageDrawContext& context = PageDrawContext::Current();
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(coda);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    if (!context.sheet || !system || PageSystemRel::GetPage(system) != context.page) return;
    context.sheet->Remove(coda, false, true);
    context.sheet->Insert(context.page, coda, false);
}

} // namespace

bool MarkRoom::ClearOfTheInk(GraphicPort* port, DrawPatch* mark) {
    if (!port || !mark) return false;
    const SavedPortOrigin keptOrigin(port);
    std::optional<MarkPlaceInMarkRoom> at = PlaceOf(port, mark);
    if (!at || !at->Usable()) return false;
    const std::vector<Rect> ink = InkAround(port, mark, *at);
    const int32_t move = MoveToClear(*at, ink);
    if (move == 0) return false;
    const Rect target{at->box.left, at->box.top + move, at->box.right, at->box.bottom + move};
    MoveBy(mark, move, at->lineSpace);
    // The stored place is rounded to the drawn one: a mark left short of its
    // target by the rounding moves on by what it lacks.
    for (int round = 0; round < kRoundingMovesInMarkRoom; ++round) {
        at = PlaceOf(port, mark);
        if (!at || !at->Usable()) break;
        const int32_t lacking = move > 0 ? target.top - at->box.top : target.bottom - at->box.bottom;
        if (move > 0 ? lacking <= 0 : lacking >= 0) break;
        MoveBy(mark, lacking, at->lineSpace);
    }
    return true;
}

void MarkRoom::ClearMarksOf(GraphicPort* port, Measure* measure, std::vector<MeasureStaff*>& moved) {
    if (!port || !measure) return;
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(measure))
        if (auto* coda = dynamic_cast<Coda*>(symbol); coda && ClearOfTheInk(port, coda)) RefileCoda(coda);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure)) {
        bool any = false;
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(cell))
            if (dynamic_cast<Dinamiche*>(symbol) || dynamic_cast<MeasureStaffText*>(symbol))
                any = ClearOfTheInk(port, symbol) || any;
        if (any && std::find(moved.begin(), moved.end(), cell) == moved.end()) moved.push_back(cell);
    }
    // The tuplets and articulations over the notes, against the marks just set.
    NoteMarkRoom::ClearNoteMarksOf(port, measure);
}

void MarkRoom::ClearMarksOf(GraphicPort* port, const std::vector<Measure*>& measures) {
    std::vector<MeasureStaff*> moved;
    std::vector<Measure*> cleared;
    for (Measure* measure : measures)
        if (std::find(cleared.begin(), cleared.end(), measure) == cleared.end()) {
            cleared.push_back(measure);
            ClearMarksOf(port, measure, moved);
        }
    for (MeasureStaff* cell : moved)
        RedrawStaffMeasureSymbols(cell);
}

void MarkRoom::ClearEveryMark(GraphicPort* port, Document* document) {
    std::vector<MeasureStaff*> moved;
    for (System* system : DocumentSystems(document))
        for (Measure* measure : CollectChildren<SystemMeasureRel>(system))
            ClearMarksOf(port, measure, moved);
}

bool MarkRoom::Overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    return a1 < b2 && b1 < a2;
}

bool MarkRoom::StandsClear(const Rect& box, int32_t shift, const std::vector<Rect>& ink, int32_t clearance) {
    for (const Rect& rect : ink)
        if (Overlap(box.left - clearance, box.right + clearance, rect.left, rect.right) &&
            Overlap(box.top + shift - clearance, box.bottom + shift + clearance, rect.top, rect.bottom))
            return false;
    return true;
}
