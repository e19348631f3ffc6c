/*
 * Draws an ending bracket, a line with a hook at both ends and a label, and creates, relabels or
 * deletes it over a range of measures. An Endings stores its text, offset and hook length, but its
 * span comes from its MarkEndings anchors: the first and the last one name the measures from which
 * drawing, piece rectangles and end points are computed. The anchors must therefore sit in
 * measures and be linked to the ending before those are asked for. ApplyText sees to this for a
 * new ending.
 */
#include "model/marks/Endings.h"

#include "model/marks/MarkEndings.h"
#include "model/marks/SpannerAnchorRule.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/Stringa.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/iterators/DescendantIterators.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace DrawContextGeometry;

namespace {
constexpr const char* kEndingsFile = "Endings";
constexpr int32_t kEndingsPointers[] = {4, 8};
constexpr FieldSwap kEndingsSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24)};
constexpr int32_t kTextSize = 100;
using AnchorsInEndings = SpannerAnchors<EndingsMarkEndingsRel>;

Measure* MeasureOfInEndings(MarkEndings* mark) {
    Measure* measure = MeasureMeasureSymbolRel::GetMeasure(mark);
    if (!measure) AssertFailed("mrk", kEndingsFile, __LINE__);
    return measure;
}

// The measures from first to last in score order; empty when last does not
// follow first in the document.
std::vector<Measure*> MeasuresFrom(Measure* first, Measure* last) {
    // A first measure that is not linked up through system and page to a document yields an empty
    // list, as does a null last; ApplyText then changes nothing.
    std::vector<Measure*> measures;
    System* system = first ? SystemMeasureRel::GetSystem(first) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    if (!document || !last) return measures;
    MeasureCrd crd(document, page, system, first);
    DocumentMeasureIterator walk;
    walk.StartAt(crd);
    for (Measure* measure = first; measure; measure = walk.Next()) {
        measures.push_back(measure);
        if (measure == last) return measures;
    }
    // The walk ran out without meeting last, so the measures gathered so far are dropped.
    return {};
}

// The ending anchors that the measure holds.
std::vector<MarkEndings*> AnchorsIn(Measure* measure) {
    std::vector<MarkEndings*> anchors;
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<MarkEndings*>(symbol)) anchors.push_back(mark);
    return anchors;
}
} // namespace

PERSISTENT_CLASS(Endings, "Endings", EndingsCreator, kEndingsPointers, kEndingsSwaps);

Endings::Endings(const char* text, int32_t x, int32_t y, int32_t hookLength)
    : _text(new Stringa(text ? text : "")), _reserved12{}, _x(x), _y(y), _hookLength(hookLength) {}

Endings::~Endings() {
    if (_text) {
        delete _text;
        ClearPointer(this, _text);
    }
    ReleaseLinks(_marks);
}

SpannerSegments& Endings::ClassPieces() {
    static SpannerSegments pieces(kEndingsFile);
    return pieces;
}

SpannerSegments& Endings::Pieces() {
    return ClassPieces();
}

// The copy gets the text, offset and hook length but no anchors, so it has no start or end measure
// until marks are linked to it. The text goes through a string because a view need not end in the
// zero that the constructor's char pointer needs.
Endings* Endings::Clone() const {
    const std::string text(GetTextView());
    return new Endings(text.c_str(), _x, _y, _hookLength);
}

std::string_view Endings::GetTextView() const {
    return _text ? _text->Text() : std::string_view();
}

// Takes ownership of the text, which the next SetText or the destructor deletes. Pass a new
// object, not the one already held, since that one is deleted first.
void Endings::SetText(Stringa* text) {
    MemoryManager::Touch(this);
    delete _text;
    SetField(this, _text, text);
}

void Endings::SetOffset(Point point) {
    MemoryManager::Touch(this);
    _x = point.h;
    _y = point.v;
}

Point Endings::GetRelativeOffset() {
    System* system = SystemMeasureRel::GetSystem(StartMeasure());
    return Point{_x - (system ? SystemLeft(system) : 0), _y};
}

void Endings::SetHookLength(int32_t length) {
    SetField(this, _hookLength, length);
}

MarkEndings* Endings::FirstMark() {
    return AnchorsInEndings::First(this, kEndingsFile);
}
MarkEndings* Endings::LastMark() {
    return AnchorsInEndings::Last(this, kEndingsFile);
}
Measure* Endings::StartMeasure() {
    return MeasureOfInEndings(FirstMark());
}
Measure* Endings::EndMeasure() {
    return MeasureOfInEndings(LastMark());
}
void Endings::GetAnchors(std::vector<DrawPatch*>& anchors) {
    for (MarkEndings* mark : AnchorsInEndings::All(this))
        anchors.push_back(mark);
}

// The left end of the line in a measure. Only the first measure of a system starts after the clef
// and key, and only with a port to measure with, a header and a first staff of positive line
// space. Otherwise it is the measure's left edge.
int32_t Endings::LineStartIn(GraphicPort* port, Measure* measure) {
    System* system = SystemMeasureRel::GetSystem(measure);
    if (!port || !system || Children<SystemMeasureRel>(system).Next() != measure ||
        !MeasureHeaderWidths::HasHeader())
        return MeasureLeft(measure);
    Staff* staff = measure->GetFirstStaff();
    if (!staff || staff->GetLineSpace() <= 0) return MeasureLeft(measure);
    const int32_t header = MeasureHeaderWidths::ClefAndKey(port, measure, staff->GetLineSpace());
    // The clamp keeps the start inside the measure: with edges 100 and 400, a header of 60 gives
    // 160, and a header of 350 gives 400, not 450.
    return MeasureLeft(measure) + std::clamp(header, 0, MeasureRight(measure) - MeasureLeft(measure));
}

Point Endings::StartPoint(GraphicPort* port) {
    Measure* measure = StartMeasure();
    System* system = SystemMeasureRel::GetSystem(measure);
    return Point{LineStartIn(port, measure) - (system ? SystemLeft(system) : 0), _y};
}

Point Endings::EndPoint(GraphicPort*) {
    Measure* measure = EndMeasure();
    System* system = SystemMeasureRel::GetSystem(measure);
    return Point{MeasureRight(measure) - (system ? SystemLeft(system) : 0), _y};
}

// Only y comes from the stored offset; the horizontal ends follow the measures, so SetOffset does
// not move the bracket sideways.
void Endings::DrawShape(GraphicPort* port, Document*, Page* page, System* system) {
    const int32_t x1 = LineStartIn(port, StartMeasure()), x2 = MeasureRight(EndMeasure());
    const int32_t y = _y, h = _hookLength;
    SetSystemOrigin(port, page, system);
    port->DrawLine(x1, y, x2, y);
    port->DrawLine(x1, y, x1, y + h);
    port->DrawLine(x2, y, x2, y + h);
    const std::string text(GetTextView());
    if (ZunaFont* font = gScoreSymbols.endingFont; font && !text.empty()) {
        font->SelectInPort(port, kTextSize);
        port->DrawString(text.c_str(), x1 + kTextIndent, y + kTextDrop);
    }
    port->SetOrigin(0, 0);
}

Rect Endings::MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end) {
    int32_t top = 0, bottom = 0;
    PieceExtent(port, top, bottom);
    System* system = start.system;
    const int32_t margin = PageLeftMargin(start.page);
    // Widened at the bracket's own ends, which hold the hooks; at a system
    // break the line stops at the system's edge, as the staff lines do.
    const int32_t leftMargin = start.measure == StartMeasure() ? kPieceMargin : 0;
    const int32_t rightMargin = end.measure == EndMeasure() ? kPieceMargin : 0;
    // For a piece that begins after a system break, with line start 300, system left 100 and page
    // margin 50, the left side is 300 - 100 - 0 + 50 = 250.
    return Rect{
        LineStartIn(port, start.measure) - SystemLeft(system) - leftMargin + margin, top + SystemTop(system),
        MeasureRight(end.measure) - SystemLeft(system) + rightMargin + margin, bottom + SystemTop(system)};
}

// The line and the hooks, whichever way a hook was dragged, and the label's
// box from its ascent above the baseline to the lowest descender.
bool Endings::PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) {
    // With y at -40, a hook of 30 gives -40 to -10, and a hook of -30 gives -70 to -40.
    const int32_t y = _y, hookEnd = _y + _hookLength;
    top = std::min(y, hookEnd);
    bottom = std::max(y, hookEnd);
    const std::string text(GetTextView());
    ZunaFont* font = gScoreSymbols.endingFont;
    if (!font || text.empty()) return true;
    font->SelectInPort(port, kTextSize);
    const int32_t baseline = y + kTextDrop;
    int32_t descent = 0;
    // Read as unsigned so that codes above 127 do not turn negative. Since descent starts at 0, a
    // label without descenders still reaches down to its baseline.
    for (unsigned char c : text) {
        Rect box;
        port->GetCharBounds(box, c);
        descent = std::max(descent, box.bottom);
    }
    top = std::min(top, baseline - port->StringAscent(text.c_str()));
    bottom = std::max(bottom, baseline + descent);
    return true;
}

// Goes by the anchors found in the range. With none there and a label given, a new ending is made.
// One ending that spans exactly the range is relabelled, or deleted when the label is null or
// empty. Other cases leave the score as it was. If made is given, it receives the new or
// relabelled ending, otherwise null.
Endings::Applied Endings::ApplyText(GraphicPort* port, Measure* first, Measure* last, const char* text,
                                    Endings** made) {
    if (made) *made = nullptr;
    const std::vector<Measure*> range = MeasuresFrom(first, last);
    if (range.empty()) return Applied::Unchanged;
    const bool labelled = text && *text;
    Endings* found = nullptr;
    for (Measure* measure : range)
        for (MarkEndings* mark : AnchorsIn(measure)) {
            Endings* ending = EndingsMarkEndingsRel::GetEndings(mark);
            // Decided before anything is changed: an anchor without an ending, or anchors of two
            // different endings, stop the call.
            if (!ending || (found && ending != found)) return Applied::Unchanged;
            found = ending;
        }
    if (!found) {
        if (!labelled) return Applied::Unchanged;
        auto* ending = new Endings(text, MeasureLeft(first), kNewY, kNewHookLength);
        // Anchors at its ends, and between them by the rule of its anchors.
        const auto anchorIn = [&](Measure* measure) {
            System* system = SystemMeasureRel::GetSystem(measure);
            Page* page = PageSystemRel::GetPage(system);
            auto* mark = new MarkEndings();
            MeasureMeasureSymbolRel::Insert(
                port, MeasureCrd(DocumentPageRel::GetDocument(page), page, system, measure), mark);
            EndingsMarkEndingsRel::Link(ending, mark);
        };
        anchorIn(first);
        // A range of one measure gets one anchor here, not two in the same measure.
        if (last != first) anchorIn(last);
        Page* page = PageSystemRel::GetPage(SystemMeasureRel::GetSystem(first));
        SpannerAnchorRule::Fit(ending, MeasurePlaces::Of(DocumentPageRel::GetDocument(page)));
        if (made) *made = ending;
        return Applied::Made;
    }
    // An ending over measures 3 to 6 is not touched by a request for 3 to 4: the start agrees, the
    // end does not.
    if (found->StartMeasure() != first || found->EndMeasure() != last) return Applied::Unchanged;
    if (labelled) {
        found->SetText(new Stringa(text));
        if (made) *made = found;
        return Applied::Retexted;
    }
    // The destructor of the ending releases its links but does not delete the anchors, so they are
    // taken out of measure and ending and deleted here, before the ending itself goes.
    for (MarkEndings* mark : AnchorsInEndings::All(found)) {
        MeasureMeasureSymbolRel::Unlink(mark);
        EndingsMarkEndingsRel::Unlink(mark);
        delete mark;
    }
    delete found;
    return Applied::Deleted;
}
