#include "edit/notes/NoteMarkRoom.h"

#include "edit/notes/MarkRoom.h"

#include "display/PageDrawContext.h"
#include "display/PageWalker.h"
#include "display/WindowSheet.h"
#include "model/graphics/GraphicObj.h"
#include "model/marks/Irregular.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/notes/Accident.h"
#include "model/notes/Articolazione.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/NoteAttributeContext.h"
#include "model/notes/Time.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/PagePageTextRel.h"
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

// Named apart from the other rules' helpers that one unity source may hold.
namespace note_mark_room {
namespace {

constexpr int64_t kThousandthsInNoteMarkRoom = 1000; // of a line space in one
constexpr int32_t kHundredthsInNoteMarkRoom = 100;
// The moves tried after the one chosen, where the rounding of the stored
// offsets or a tuplet's turned hooks leave the mark short of a clear place.
constexpr int kFollowingMovesInNoteMarkRoom = 3;

// Where the mark stands: its ink's box on its page, the lines of the staves
// over and under its own that it never enters, its line space, and its
// measure; empty for a mark that cannot be placed.
struct NoteMarkPlace {
    Rect box{0, 0, 0, 0};
    int32_t staffAbove = 0;         // the bottom line of the staff over its own, or the paper's top
    int32_t staffUnder = INT32_MAX; // the top line of the staff under its own
    int32_t lineSpace = 0;
    Measure* measure = nullptr;
    System* system = nullptr;
    Page* page = nullptr;
    bool Usable() const { return !box.EmptyRect() && measure && system && page && lineSpace > 0; }
};

void BoundByStaves(NoteMarkPlace& at, Staff* staff) {
    const int32_t top = at.system->GetTop() + staff->GetTop();
    const int32_t bottom = at.system->GetTop() + staff->GetBottom();
    at.lineSpace = staff->GetLineSpace();
    for (Staff* other : SystemStaffIterator(at.system)) {
        const int32_t otherTop = at.system->GetTop() + other->GetTop();
        const int32_t otherBottom = at.system->GetTop() + other->GetBottom();
        if (otherBottom < top) at.staffAbove = std::max(at.staffAbove, otherBottom);
        if (otherTop > bottom) at.staffUnder = std::min(at.staffUnder, otherTop);
    }
}

// The tuplet of a tuplet mark that is its tuplet's first: the mark that
// files the tuplet's ink.
Irregular* TupletOfFirstMark(DrawPatch* mark) {
    auto* first = dynamic_cast<MarkIrreg*>(mark);
    Irregular* tuplet = first ? MarkIrregIrregRel::GetIrregular(first) : nullptr;
    return tuplet && tuplet->FirstMark() == first ? tuplet : nullptr;
}

std::optional<NoteMarkPlace> PlaceOf(GraphicPort* port, DrawPatch* mark) {
    NoteMarkPlace at;
    if (Irregular* tuplet = TupletOfFirstMark(mark)) {
        if (!SetIrregularContext(tuplet, port)) return at;
        const Irregular::Context& context = Irregular::Context::Current();
        if (!context.staff || !context.system || !context.page) return at;
        at.measure = context.measure;
        at.system = context.system;
        at.page = context.page;
        BoundByStaves(at, context.staff);
        Rect bounds{0, 0, 0, 0};
        tuplet->GetPageBounds(bounds, port);
        at.box = bounds;
        return at;
    }
    if (auto* articulation = dynamic_cast<Articolazione*>(mark)) {
        if (!SetNoteAttributeContext(articulation, port)) return at;
        const NoteAttributeContext& context = NoteAttributeContext::Current();
        if (!context.staff || !context.system || !context.page) return at;
        at.measure = context.measure;
        at.system = context.system;
        at.page = context.page;
        BoundByStaves(at, context.staff);
        at.box = articulation->GetPageBounds(port);
        return at;
    }
    return std::nullopt;
}

// Whether the drawn object is a mark of its own, as a musician tells it from
// the music: words, signs and lines that stand by the staff.
bool IsMark(DrawPatch* object) {
    return dynamic_cast<Liriche*>(object) || dynamic_cast<Dinamiche*>(object) ||
           dynamic_cast<MeasureStaffText*>(object) || dynamic_cast<Time*>(object) ||
           dynamic_cast<Coda*>(object) || dynamic_cast<MarkHairpin*>(object) ||
           dynamic_cast<MarkOttava*>(object) || dynamic_cast<MarkTrillo*>(object) ||
           dynamic_cast<MarkPedale*>(object) || dynamic_cast<MarkEndings*>(object) ||
           dynamic_cast<GraphicObj*>(object);
}

// The ink around the mark: the marks it stands clear of, and the music it
// never moves onto.
struct InkAroundNoteMark {
    std::vector<Rect> marks;
    std::vector<Rect> music;
};

// The measure and those beside it in the same system.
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

InkAroundNoteMark InkAround(GraphicPort* port, DrawPatch* mark, const NoteMarkPlace& at) {
    InkAroundNoteMark ink;
    PageWalker walker([&](DrawPatch* object) {
        // Slurs' bounds take in the whole arc over the notes.
        if (object == mark || dynamic_cast<MarkSlur*>(object)) return;
        std::vector<Rect>& into = IsMark(object) ? ink.marks : ink.music;
        if (auto* chord = dynamic_cast<ChordSymbol*>(object)) {
            const Rect rect = chord->GetInkBounds(port);
            if (!rect.EmptyRect()) into.push_back(rect);
            return;
        }
        if (auto* symbol = dynamic_cast<MeasureSymbol*>(object)) MeasureSymbol::SetDrawContext(symbol, port);
        RectList rects;
        object->AddBoundsToRegion(port, at.page, rects, nullptr);
        for (const Rect& rect : rects)
            if (!rect.EmptyRect()) into.push_back(rect);
    });
    for (Measure* measure : MeasuresAround(at.measure, at.system)) {
        walker.MeasureSymbols(measure);
        walker.MeasureStaves(measure);
    }
    for (PageText* text : CollectChildren<PagePageTextRel>(at.page)) {
        RectList rects;
        text->AddBoundsToRegion(port, at.page, rects, nullptr);
        for (const Rect& rect : rects)
            if (!rect.EmptyRect()) ink.marks.push_back(rect);
    }
    return ink;
}

// Whether the box, moved down by `move`, passes a mark on its way, which
// would then stand between the mark and its notes: over them, any mark
// beyond its place; under them, any mark but those it meets where it stands,
// which its notes then stand between.
bool PassesAMark(const Rect& box, int32_t move, const std::vector<Rect>& marks) {
    const int32_t from = move < 0 ? box.top + move : box.bottom;
    const int32_t to = move < 0 ? box.top : box.bottom + move;
    for (const Rect& rect : marks)
        if (MarkRoom::Overlap(box.left, box.right, rect.left, rect.right) &&
            MarkRoom::Overlap(from, to, rect.top, rect.bottom) &&
            (move < 0 || !MarkRoom::Overlap(box.top, box.bottom, rect.top, rect.bottom)))
            return true;
    return false;
}

// The moves that set the box resting against a piece of ink over or under
// its stretch of the page.
std::vector<int32_t> RestingMoves(const Rect& box, const InkAroundNoteMark& ink, int32_t clearance) {
    std::vector<int32_t> moves;
    for (const std::vector<Rect>* rects : {&ink.marks, &ink.music})
        for (const Rect& rect : *rects) {
            if (!MarkRoom::Overlap(box.left - clearance, box.right + clearance, rect.left, rect.right))
                continue;
            moves.push_back(rect.bottom + clearance - box.top);
            moves.push_back(rect.top - clearance - box.bottom);
        }
    return moves;
}

// The move the rule gives the mark: none while it stands clear of the marks
// or where no place is; else the nearest place between the staves over and
// under its own that stands clear of the marks and off the music, further
// out over its notes where two are as near.
int32_t MoveToClear(const NoteMarkPlace& at, const InkAroundNoteMark& ink) {
    const int32_t clearance = at.lineSpace * NoteMarkRoom::kClearance / kHundredthsInNoteMarkRoom;
    // Ink that only comes near is left as it is: the mark moves when it meets a mark.
    if (MarkRoom::StandsClear(at.box, 0, ink.marks, 0)) return 0;
    std::optional<int32_t> nearest;
    for (int32_t move : RestingMoves(at.box, ink, clearance)) {
        if (int64_t(at.box.top) + move - clearance < at.staffAbove ||
            int64_t(at.box.bottom) + move + clearance > at.staffUnder)
            continue;
        if (!MarkRoom::StandsClear(at.box, move, ink.marks, clearance) ||
            !MarkRoom::StandsClear(at.box, move, ink.music, 0) || PassesAMark(at.box, move, ink.marks))
            continue;
        const int64_t distance = std::abs(int64_t(move));
        const int64_t best = nearest ? std::abs(int64_t(*nearest)) : INT64_MAX;
        if (distance < best || (distance == best && move < 0)) nearest = move;
    }
    return nearest.value_or(0);
}

int32_t Rounded(int64_t amount, int64_t unit) {
    return int32_t(amount >= 0 ? (amount + unit - 1) / unit : -((-amount + unit - 1) / unit));
}

// Moves the mark by `distance` page units down (up when negative), its
// stored offsets rounded away from where it stood; a tuplet's hooks turn
// toward its notes, up when it went down and down when it went up.
void MoveBy(DrawPatch* mark, int32_t distance, int32_t lineSpace) {
    const int32_t thousandths = Rounded(int64_t(distance) * kThousandthsInNoteMarkRoom, lineSpace);
    if (Irregular* tuplet = TupletOfFirstMark(mark)) {
        const Point start = tuplet->GetStartOffset();
        const Point end = tuplet->GetEndOffset();
        tuplet->SetStartOffset(start.h, start.v + thousandths);
        tuplet->SetEndOffset(end.h, end.v + thousandths);
        const auto turned = [distance](int32_t hook) {
            return distance > 0 ? -std::abs(hook) : std::abs(hook);
        };
        tuplet->SetStartHook(turned(tuplet->GetStartHook()));
        tuplet->SetEndHook(turned(tuplet->GetEndHook()));
    } else if (auto* articulation = dynamic_cast<Articolazione*>(mark)) {
        const Point offset = articulation->GetOffset();
        articulation->SetOffset(offset.h, offset.v + thousandths);
    }
}

// The object the window's sheet files for the mark.
void Refile(DrawPatch* mark, Page* page, bool insert) {
    const PageDrawContext& context = PageDrawContext::Current();
    if (!context.sheet || context.page != page) return;
    if (insert)
        context.sheet->Insert(page, mark, false);
    else
        context.sheet->Remove(mark, false, true);
}

} // namespace
} // namespace note_mark_room

bool NoteMarkRoom::ClearOfTheMarks(GraphicPort* port, DrawPatch* mark) {
    if (!port || !mark) return false;
    const SavedPortOrigin keptOrigin(port);
    std::optional<note_mark_room::NoteMarkPlace> at = note_mark_room::PlaceOf(port, mark);
    if (!at || !at->Usable()) return false;
    int32_t move = note_mark_room::MoveToClear(*at, note_mark_room::InkAround(port, mark, *at));
    if (move == 0) return false;
    Page* page = at->page;
    note_mark_room::Refile(mark, page, false);
    // The stored offsets are rounded, and a tuplet's turned hooks change its
    // ink: a mark left meeting what it moved from moves on.
    for (int round = 0; move != 0 && round <= note_mark_room::kFollowingMovesInNoteMarkRoom; ++round) {
        note_mark_room::MoveBy(mark, move, at->lineSpace);
        at = note_mark_room::PlaceOf(port, mark);
        if (!at || !at->Usable()) break;
        move = note_mark_room::MoveToClear(*at, note_mark_room::InkAround(port, mark, *at));
    }
    note_mark_room::Refile(mark, page, true);
    return true;
}

void NoteMarkRoom::ClearNoteMarksOf(GraphicPort* port, Measure* measure) {
    if (!port || !measure) return;
    std::vector<DrawPatch*> marks;
    PageWalker walker([&](DrawPatch* object) {
        // The walk meets chord symbols and accidentals most: their type
        // alone tells that they are neither.
        const bool tuplet = KindCastUnless<MarkIrreg, ChordSymbol, Accident>(object) &&
                            note_mark_room::TupletOfFirstMark(object);
        if (tuplet || KindCastUnless<Articolazione, ChordSymbol, Accident>(object)) marks.push_back(object);
    });
    walker.MeasureSymbols(measure);
    walker.MeasureStaves(measure);
    for (DrawPatch* mark : marks)
        ClearOfTheMarks(port, mark);
}
