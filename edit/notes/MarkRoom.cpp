#include "edit/notes/MarkRoom.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/NoteMarkRoom.h"
#include "edit/structure/PageList.h"
#include "model/graphics/GraphicObj.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/Spanner.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/StaffSymbolPlace.h"
#include "model/notes/Time.h"
#include "model/structure/contexts/DrawContextGeometry.h"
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
#include "platform/KindCast.h"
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
    // Whether it is the piece of a line (a hairpin, an octave or a pedal
    // line) in one system: it keeps to its side of its staff, and its ends
    // may meet what stands beside them.
    bool line = false;
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    // The measures whose ink stands around: for a mark its own and those
    // beside it; for a piece of a line the measures it runs over in its
    // system and those beside them. Empty: the mark's measure and those
    // beside it.
    std::vector<Measure*> around;
    // Where the ink lies within the box as a few smaller boxes (a pedal
    // line's strokes and the slant between them); empty: the whole box.
    std::vector<Rect> parts;
    std::vector<Rect> Parts() const { return parts.empty() ? std::vector<Rect>{box} : parts; }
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

// The line an anchor leads to, where it is one the rule places: a hairpin,
// an octave or a pedal line; null for anything else.
Spanner* PlacedLine(DrawPatch* object) {
    auto* anchor = dynamic_cast<StaffSpannerMark*>(object);
    Spanner* line = anchor ? anchor->GetSpanner() : nullptr;
    if (dynamic_cast<Hairpin*>(line) || dynamic_cast<Ottava*>(line) || dynamic_cast<Pedale*>(line))
        return line;
    return nullptr;
}

// The measure staves of the line's anchors, first to last.
std::vector<MeasureStaff*> AnchorCells(Spanner* line) {
    std::vector<DrawPatch*> anchors;
    line->GetAnchors(anchors);
    std::vector<MeasureStaff*> cells;
    for (DrawPatch* anchor : anchors)
        if (auto* symbol = dynamic_cast<StaffMeasureSymbol*>(anchor))
            if (MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol))
                cells.push_back(cell);
    return cells;
}

// The measures of the system that the cells stand in, and those beside them.
std::vector<Measure*> MeasuresAround(const std::vector<MeasureStaff*>& cells, System* system) {
    std::vector<Measure*> all = CollectChildren<SystemMeasureRel>(system);
    std::vector<Measure*> around;
    for (size_t index = 0; index < all.size(); ++index) {
        const auto covered = [&](size_t at) {
            return at < all.size() && std::any_of(cells.begin(), cells.end(), [&](MeasureStaff* cell) {
                       return MeasureMeasureStaffRel::GetMeasure(cell) == all[at];
                   });
        };
        if (covered(index) || covered(index + 1) || (index > 0 && covered(index - 1)))
            around.push_back(all[index]);
    }
    return around;
}

// The systems a line's anchors stand in, in order, with the anchors' measure
// staves in each.
struct ReachedInMarkRoom {
    System* system;
    Page* page;
    std::vector<MeasureStaff*> cells;
};

std::vector<ReachedInMarkRoom> SystemsReached(Spanner* line) {
    std::vector<ReachedInMarkRoom> reached;
    for (MeasureStaff* cell : AnchorCells(line)) {
        Measure* measure = MeasureMeasureStaffRel::GetMeasure(cell);
        System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
        Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
        if (!page || !cell->GetStaff()) return {};
        if (reached.empty() || reached.back().system != system) reached.push_back({system, page, {}});
        reached.back().cells.push_back(cell);
    }
    return reached;
}

bool HoldsMeasure(const std::vector<MeasureStaff*>& cells, Measure* measure) {
    return std::any_of(cells.begin(), cells.end(), [&](MeasureStaff* cell) {
        return MeasureMeasureStaffRel::GetMeasure(cell) == measure;
    });
}

// The slant of a pedal line is read in this many boxes.
constexpr int kPedalSlantParts = 12;

// The ink of a pedal line held by one system, whose box is given: the stroke
// rising at its start, the slant from the foot of that stroke to the top of
// the last, and the last stroke.
std::vector<Rect> PedalStrokes(GraphicPort* port, Pedale* pedal, const MarkPlaceInMarkRoom& at) {
    const int32_t rise = at.box.bottom - at.box.top;
    const int32_t top = DrawContextGeometry::SystemTop(at.system);
    const int32_t startFoot = pedal->StartPoint(port).v + top;
    const int32_t endFoot = pedal->EndPoint(port).v + top;
    const int32_t pen = std::max<int32_t>(1, at.lineSpace / kPedalSlantParts);
    const int32_t strokeRise = std::min(rise, std::max(0, std::min(startFoot, endFoot) - at.box.top));
    std::vector<Rect> parts{Rect{at.box.left, startFoot - strokeRise, at.box.left + pen, startFoot},
                            Rect{at.box.right - pen, endFoot - strokeRise, at.box.right, endFoot}};
    const int32_t slantEnd = endFoot - strokeRise;
    for (int part = 0; part < kPedalSlantParts; ++part) {
        const int64_t width = int64_t(at.box.right) - at.box.left;
        const int32_t x0 = at.box.left + int32_t(width * part / kPedalSlantParts);
        const int32_t x1 = at.box.left + int32_t(width * (part + 1) / kPedalSlantParts);
        const int32_t y0 = startFoot + int32_t(int64_t(slantEnd - startFoot) * part / kPedalSlantParts);
        const int32_t y1 = startFoot + int32_t(int64_t(slantEnd - startFoot) * (part + 1) / kPedalSlantParts);
        parts.push_back(Rect{x0, std::min(y0, y1), x1, std::max(y0, y1) + 1});
    }
    return parts;
}

// The pieces of a line, one for each system it runs through: the box of its
// ink there (the stretch of its piece, from its end points where it ends in
// that system, and the height of what it draws), the lines of its staff in
// that system and the measures it runs over. Empty for a line that cannot
// be placed.
std::vector<MarkPlaceInMarkRoom> PiecesOfLine(GraphicPort* port, Spanner* line) {
    int32_t inkTop = 0, inkBottom = 0;
    const std::vector<ReachedInMarkRoom> reached = SystemsReached(line);
    if (reached.empty() || !line->InkExtent(port, inkTop, inkBottom)) return {};
    Measure* first = line->StartMeasure();
    Measure* last = line->EndMeasure();
    std::vector<MarkPlaceInMarkRoom> pieces;
    for (size_t from = 0; from < reached.size();) {
        Page* page = reached[from].page;
        size_t to = from;
        while (to < reached.size() && reached[to].page == page)
            ++to;
        line->LayoutOnPage(port, page);
        // Copied: the class's list serves the next line of the class laid out.
        std::vector<Rect> laid;
        for (size_t index = 0; index < line->Pieces().Count(); ++index)
            laid.push_back(line->Pieces().At(index));
        if (laid.size() != to - from) return {};
        for (size_t index = from; index < to; ++index) {
            const Rect& piece = laid[index - from];
            if (piece.EmptyRect()) continue;
            MarkPlaceInMarkRoom at;
            at.system = reached[index].system;
            at.page = page;
            at.measure = MeasureMeasureStaffRel::GetMeasure(reached[index].cells.front());
            at.line = true;
            BoundByStaves(at, reached[index].cells.front()->GetStaff());
            at.box = Rect{piece.left, inkTop + DrawContextGeometry::SystemTop(at.system), piece.right,
                          inkBottom + DrawContextGeometry::SystemTop(at.system)};
            // A piece reaches a margin beyond the line's end points.
            if (HoldsMeasure(reached[index].cells, first)) at.box.left += Spanner::kPieceMargin;
            if (HoldsMeasure(reached[index].cells, last)) at.box.right -= Spanner::kPieceMargin;
            at.around = MeasuresAround(reached[index].cells, at.system);
            if (auto* pedal = dynamic_cast<Pedale*>(line); pedal &&
                                                           HoldsMeasure(reached[index].cells, first) &&
                                                           HoldsMeasure(reached[index].cells, last))
                at.parts = PedalStrokes(port, pedal, at);
            if (at.Usable()) pieces.push_back(at);
        }
        from = to;
    }
    return pieces;
}

// The places of the mark (one) or of the pieces of a line (one a system);
// empty for anything else.
std::vector<MarkPlaceInMarkRoom> PlaceOf(GraphicPort* port, DrawPatch* mark) {
    std::optional<MarkPlaceInMarkRoom> at;
    if (auto* dynamic = dynamic_cast<Dinamiche*>(mark))
        at = PlaceByItsStaff(port, dynamic);
    else if (auto* text = dynamic_cast<MeasureStaffText*>(mark))
        at = PlaceByItsStaff(port, text);
    else if (auto* coda = dynamic_cast<Coda*>(mark))
        at = PlaceOfCoda(port, coda);
    else if (Spanner* line = PlacedLine(mark))
        return PiecesOfLine(port, line);
    if (!at || !at->Usable()) return {};
    return {*at};
}

// The stored heights of a line moved by `thousandths` of its line space.
template <class Line> void MoveLineBy(Line* line, int32_t thousandths) {
    const Point start = line->GetOffset();
    const Point end = line->GetEndOffset();
    line->SetOffset(Point{start.h, start.v + thousandths});
    line->SetEndOffset(Point{end.h, end.v + thousandths});
}

// Moves the mark by `distance` page units down (up when negative), its
// stored place rounded away from where it stood.
void MoveBy(DrawPatch* mark, int32_t distance, int32_t lineSpace) {
    const auto rounded = [](int64_t amount, int64_t unit) {
        return int32_t(amount >= 0 ? (amount + unit - 1) / unit : -((-amount + unit - 1) / unit));
    };
    const int32_t thousandths = rounded(int64_t(distance) * kThousandthsInMarkRoom, lineSpace);
    if (auto* dynamic = dynamic_cast<Dinamiche*>(mark)) {
        Point offset{0, 0};
        dynamic->GetOffset(offset);
        dynamic->SetOffset(offset.h, offset.v + thousandths);
    } else if (auto* text = dynamic_cast<MeasureStaffText*>(mark)) {
        Point offset{0, 0};
        text->GetOffset(offset);
        text->SetOffset(offset.h, offset.v + thousandths);
    } else if (auto* coda = dynamic_cast<Coda*>(mark)) {
        const Point offset = coda->GetOffset();
        coda->SetOffset(offset.h,
                        offset.v + rounded(int64_t(distance) * kThousandthsInMarkRoom, kCodaUnitInMarkRoom));
    } else if (Spanner* line = PlacedLine(mark)) {
        if (auto* hairpin = dynamic_cast<Hairpin*>(line))
            MoveLineBy(hairpin, thousandths);
        else if (auto* octave = dynamic_cast<Ottava*>(line))
            MoveLineBy(octave, thousandths);
        else if (auto* pedal = dynamic_cast<Pedale*>(line))
            MoveLineBy(pedal, thousandths);
    }
}

// Whether the drawn object is ink a mark stands clear of: not the mark nor,
// for a line, any line or a tempo mark, nor a slur, whose bounds take in the whole
// arc over the notes whose ink is read.
bool IsInkToClear(DrawPatch* object, DrawPatch* mark) {
    if (object == mark || dynamic_cast<MarkSlur*>(object)) return false;
    Spanner* line = PlacedLine(mark);
    if (!line) return true;
    // A line keeps clear of the music and the marks by it, not of the other
    // lines the user draws through it (free lines, other spanning lines),
    // nor of a tempo mark, which stands over the lines by its own rule (Time).
    return !dynamic_cast<Time*>(object) && !dynamic_cast<GraphicObj*>(object) &&
           !dynamic_cast<StaffSpannerMark*>(object);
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
// of their heads, ledger lines, stems and flags, the measures' numbers).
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
        // A syllable by the ink of its glyphs, which a line's stroke may pass
        // close by.
        if (auto* syllable = dynamic_cast<Liriche*>(object); syllable && at.line) {
            add(syllable->GetPageInk(port));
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
    for (Measure* measure : at.around.empty() ? MeasuresAround(at.measure, at.system) : at.around) {
        walker.MeasureSymbols(measure);
        walker.MeasureStaves(measure);
        // The number over the measure, where the settings show one (over a
        // system's first measure, or every few measures), from its system's
        // coordinates to the page's.
        Rect number;
        if (measure->NumberInk(port, number)) {
            const int32_t dx = DrawContextGeometry::OriginH(at.system, at.page);
            const int32_t dy = DrawContextGeometry::OriginV(at.system);
            add(Rect{number.left - dx, number.top - dy, number.right - dx, number.bottom - dy});
        }
    }
    // The titles and other texts of the page, which a line does not reach.
    if (at.line) return ink;
    for (PageText* text : CollectChildren<PagePageTextRel>(at.page)) {
        RectList rects;
        text->AddBoundsToRegion(port, at.page, rects, nullptr);
        for (const Rect& rect : rects)
            add(rect);
    }
    return ink;
}

// The white kept beside a piece's ink: the clearance for a mark; none for a
// line, which may begin where a dynamics mark ends and end where the next
// begins.
int32_t Beside(const MarkPlaceInMarkRoom& at, int32_t clearance) {
    return at.line ? 0 : clearance;
}

// The ink around each piece (one for a mark).
using InksInMarkRoom = std::vector<std::vector<Rect>>;

// Whether every piece, moved down by `shift`, keeps `clearance` from every
// piece of ink around it.
bool StandsClear(const std::vector<MarkPlaceInMarkRoom>& pieces, int32_t shift, const InksInMarkRoom& inks,
                 int32_t clearance) {
    for (size_t index = 0; index < pieces.size(); ++index) {
        const int32_t beside = Beside(pieces[index], clearance);
        for (const Rect& box : pieces[index].Parts())
            if (!MarkRoom::StandsClear(box, shift, inks[index], clearance, beside)) return false;
    }
    return true;
}

// Whether the move keeps the hands a dynamics mark governs.
bool KeepsWhatItGoverns(const MarkPlaceInMarkRoom& at, int32_t move) {
    if (!at.instrumentStaff) return true;
    const int32_t y = at.storedY + int32_t(int64_t(move) * kThousandthsInMarkRoom / at.lineSpace);
    return DynamicMarkVelocities::StandsBetweenTheStaves(at.instrumentStaff, y) == at.between;
}

// Whether every piece, moved by `move`, stays between its staff's lines and
// the next staff's on the side (under the staff when `below`).
bool StaysOnItsSide(const std::vector<MarkPlaceInMarkRoom>& pieces, int32_t move, int32_t clearance,
                    bool below) {
    for (const MarkPlaceInMarkRoom& at : pieces) {
        const int64_t top = below ? at.staffBottom : at.staffAbove;
        const int64_t bottom = below ? at.staffUnder : at.staffTop;
        if (int64_t(at.box.top) + move - clearance < top ||
            int64_t(at.box.bottom) + move + clearance > bottom)
            return false;
    }
    return true;
}

// Calls `visit` with each box of the pieces and each piece of ink over or
// under it, within the room the piece keeps beside it.
template <class Visit>
void ForEachInkBeside(const std::vector<MarkPlaceInMarkRoom>& pieces, const InksInMarkRoom& inks,
                      int32_t clearance, Visit visit) {
    for (size_t index = 0; index < pieces.size(); ++index) {
        const int32_t beside = Beside(pieces[index], clearance);
        for (const Rect& box : pieces[index].Parts())
            for (const Rect& rect : inks[index])
                if (MarkRoom::Overlap(box.left - beside, box.right + beside, rect.left, rect.right))
                    visit(box, rect);
    }
}

// The moves that set a piece resting against a piece of ink over or under
// its stretch of the page (the staff's lines among them), and none: the
// places the rule weighs.
std::vector<int32_t> RestingMoves(const std::vector<MarkPlaceInMarkRoom>& pieces, const InksInMarkRoom& inks,
                                  int32_t clearance) {
    std::vector<int32_t> moves{0};
    ForEachInkBeside(pieces, inks, clearance, [&](const Rect& box, const Rect& rect) {
        moves.push_back(rect.bottom + clearance - box.top);
        moves.push_back(rect.top - clearance - box.bottom);
    });
    return moves;
}

// The nearest move (page units, down when positive) that sets the mark clear
// of the ink on one side of its staff (under it when `below`), between the
// staff's lines and the next staff's (or the paper's edge), keeping what the
// mark governs; where two are as near, the one away from the staff. None when
// that side holds no such place.
std::optional<int32_t> NearestClearMove(const std::vector<MarkPlaceInMarkRoom>& pieces,
                                        const InksInMarkRoom& inks, int32_t clearance, bool below) {
    std::optional<int32_t> nearest;
    for (int32_t move : RestingMoves(pieces, inks, clearance)) {
        if (!StaysOnItsSide(pieces, move, clearance, below)) continue;
        if (!KeepsWhatItGoverns(pieces.front(), move) || !StandsClear(pieces, move, inks, clearance))
            continue;
        const int64_t distance = std::abs(int64_t(move));
        const int64_t best = nearest ? std::abs(int64_t(*nearest)) : INT64_MAX;
        const bool away = below ? move > 0 : move < 0;
        if (distance < best || (distance == best && away)) nearest = move;
    }
    return nearest;
}

// How deep the pieces, moved by `move`, reach into the ink within
// `clearance` of them, summed over the pieces of ink they meet.
int64_t MeetingDepth(const std::vector<MarkPlaceInMarkRoom>& pieces, int32_t move, const InksInMarkRoom& inks,
                     int32_t clearance) {
    int64_t depth = 0;
    ForEachInkBeside(pieces, inks, clearance, [&](const Rect& box, const Rect& rect) {
        const int64_t top = std::max<int64_t>(int64_t(box.top) + move - clearance, rect.top);
        const int64_t bottom = std::min<int64_t>(int64_t(box.bottom) + move + clearance, rect.bottom);
        if (bottom > top) depth += bottom - top;
    });
    return depth;
}

// Where no place on the mark's side stands clear: the place there that meets
// the least ink, the nearest where two meet as little.
int32_t LeastMeetingMove(const std::vector<MarkPlaceInMarkRoom>& pieces, const InksInMarkRoom& inks,
                         int32_t clearance, bool below) {
    int32_t least = 0;
    int64_t leastDepth = MeetingDepth(pieces, 0, inks, clearance);
    for (int32_t move : RestingMoves(pieces, inks, clearance)) {
        if (!StaysOnItsSide(pieces, move, clearance, below)) continue;
        if (!KeepsWhatItGoverns(pieces.front(), move)) continue;
        const int64_t depth = MeetingDepth(pieces, move, inks, clearance);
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
int32_t MoveToClear(const std::vector<MarkPlaceInMarkRoom>& pieces, const InksInMarkRoom& inks) {
    const MarkPlaceInMarkRoom& at = pieces.front();
    const int32_t clearance = at.lineSpace * MarkRoom::kClearance / kHundredthsInMarkRoom;
    // A line stays where it was drawn as long as its ink meets none; a mark
    // keeps the clearance.
    if (StandsClear(pieces, 0, inks, at.line ? 0 : clearance)) return 0;
    // Away from the staff: down for a mark whose middle stands below its middle line.
    const bool below = int64_t(at.box.top) + at.box.bottom > int64_t(at.staffTop) + at.staffBottom;
    if (const auto move = NearestClearMove(pieces, inks, clearance, below)) return *move;
    // The other side.
    if (at.mayTurnOver)
        if (const auto move = NearestClearMove(pieces, inks, clearance, !below)) return *move;
    return LeastMeetingMove(pieces, inks, clearance, below);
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

// Adds the cell to the list, unless listed.
void AddOnce(std::vector<MeasureStaff*>& cells, MeasureStaff* cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
}

} // namespace

bool MarkRoom::ClearOfTheInk(GraphicPort* port, DrawPatch* mark) {
    if (!port || !mark) return false;
    const SavedPortOrigin keptOrigin(port);
    std::vector<MarkPlaceInMarkRoom> pieces = PlaceOf(port, mark);
    if (pieces.empty()) return false;
    InksInMarkRoom inks;
    for (const MarkPlaceInMarkRoom& at : pieces)
        inks.push_back(InkAround(port, mark, at));
    const int32_t move = MoveToClear(pieces, inks);
    if (move == 0) return false;
    const Rect& box = pieces.front().box;
    const Rect target{box.left, box.top + move, box.right, box.bottom + move};
    MoveBy(mark, move, pieces.front().lineSpace);
    // The stored place is rounded to the drawn one: a mark left short of its
    // target by the rounding moves on by what it lacks.
    for (int round = 0; round < kRoundingMovesInMarkRoom; ++round) {
        pieces = PlaceOf(port, mark);
        if (pieces.empty()) break;
        const Rect& now = pieces.front().box;
        const int32_t lacking = move > 0 ? target.top - now.top : target.bottom - now.bottom;
        if (move > 0 ? lacking <= 0 : lacking >= 0) break;
        MoveBy(mark, lacking, pieces.front().lineSpace);
    }
    return true;
}

void MarkRoom::ClearMarksOf(GraphicPort* port, Measure* measure, std::vector<MeasureStaff*>& moved) {
    if (!port || !measure) return;
    for (MeasureSymbol* symbol : CollectChildren<MeasureMeasureSymbolRel>(measure))
        if (auto* coda = KindCastUnless<Coda, ChordSymbol>(symbol); coda && ClearOfTheInk(port, coda))
            RefileCoda(coda);
    for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure)) {
        bool any = false;
        for (StaffMeasureSymbol* symbol : CollectChildren<MeasureStaffMeasStaffSymRel>(cell)) {
            if (dynamic_cast<Dinamiche*>(symbol) || dynamic_cast<MeasureStaffText*>(symbol)) {
                any = ClearOfTheInk(port, symbol) || any;
            } else if (Spanner* line = PlacedLine(symbol); line && ClearOfTheInk(port, symbol)) {
                // A line is filed through its anchors, in every measure it covers.
                for (MeasureStaff* anchored : AnchorCells(line))
                    AddOnce(moved, anchored);
            }
        }
        if (any) AddOnce(moved, cell);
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
    return StandsClear(box, shift, ink, clearance, clearance);
}

bool MarkRoom::StandsClear(const Rect& box, int32_t shift, const std::vector<Rect>& ink, int32_t clearance,
                           int32_t beside) {
    for (const Rect& rect : ink)
        if (Overlap(box.left - beside, box.right + beside, rect.left, rect.right) &&
            Overlap(box.top + shift - clearance, box.bottom + shift + clearance, rect.top, rect.bottom))
            return false;
    return true;
}
