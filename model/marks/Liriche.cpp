/*
 * Places, draws and measures the lines of a lyric hung from a chord's stem or from a rest. Drawing
 * and measuring follow the same path: the shared voice symbol context is set, the font is selected
 * at the staff's line space, an anchor is found, and the lines are walked with a running widest
 * width and a falling baseline. The InContext methods expect the context to be set already and
 * work in system coordinates, while the page methods set it themselves and subtract the system
 * origin at the end. The remaining code copies the lyric and carries its height between staves.
 */
#include "model/marks/Liriche.h"

#include "model/marks/GenericText.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/Staff.h"

#include <algorithm>

namespace {
// Byte offsets in the record, which must agree with the layout asserted in the header. Offset 20
// is the text pointer; 24 and 28 are the plain numbers _x and _y, so they appear only in the swap
// table.
constexpr int32_t kLirichePointers[] = {4, 8, 20};
constexpr FieldSwap kLiricheSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};

// The left end of the lines under an anchor, for lines as wide as `widest`.
int32_t LineStart(int32_t anchorX, bool centred, int32_t widest) {
    // With an anchor at 1000 and a widest line of 400, centred lines start at 800 and the others
    // at 900.
    return anchorX - (centred ? widest / 2 : widest / 4);
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty rectangle is the neutral element, so a caller can start from 0, 0, 0, 0 without
    // stretching the result to the origin.
    if (a.EmptyRect()) return b;
    if (b.EmptyRect()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
} // namespace

PERSISTENT_CLASS(Liriche, "Liriche", LiricheCreator, kLirichePointers, kLiricheSwaps);

Liriche::~Liriche() {
    if (!_text) return;
    // The lyric owns its text object, so it is deleted here and the field is cleared afterwards.
    delete _text;
    ClearPointer(this, _text);
}

void Liriche::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

int32_t Liriche::HeightUnder(int32_t y, const Staff& from, const Staff& to) {
    return HeightUnder(y, from.GetBottom(), from.GetLineSpace(), to.GetBottom(), to.GetLineSpace());
}

int32_t Liriche::HeightUnder(int32_t y, int32_t fromBottom, int32_t fromLineSpace, int32_t toBottom,
                             int32_t toLineSpace) {
    // The distance is widened to 64 bits before the multiplication, whose product could overflow
    // 32. For y 1500, a bottom of 1000 and line space 100, carried to bottom 2000 and line space
    // 80, below is 500, scaled is 400 and the result 2400.
    const int64_t below = int64_t(y) - fromBottom;
    // A source line space of zero or less cannot be divided by, so the distance is then kept
    // unscaled. The division drops fractions toward zero, so carrying a lyric there and back can
    // shift it slightly.
    const int64_t scaled = fromLineSpace > 0 ? below * toLineSpace / fromLineSpace : below;
    return static_cast<int32_t>(toBottom + scaled);
}

void Liriche::CarryToStaff(const Staff& from, const Staff& to) {
    CarryToStaff(from.GetBottom(), from.GetLineSpace(), to.GetBottom(), to.GetLineSpace());
}

void Liriche::CarryToStaff(int32_t fromBottom, int32_t fromLineSpace, int32_t toBottom, int32_t toLineSpace) {
    const int32_t y = HeightUnder(_y, fromBottom, fromLineSpace, toBottom, toLineSpace);
    // An unchanged height leaves the record untouched.
    if (y != _y) SetOffset(_x, y);
}

ZunaFont* Liriche::GetFont() const {
    return _text ? _text->GetFont() : nullptr;
}

std::string_view Liriche::GetText() const {
    return _text ? _text->GetText() : std::string_view();
}

Liriche* Liriche::Clone(GraphicPort* port) {
    Document* destination = SymbolCopyDestination();
    return destination ? CloneToDocument(port, destination) : nullptr;
}

Liriche* Liriche::CloneToDocument(GraphicPort* port, Document* document) {
    // A lyric without a text object is copied with an empty one that has no font, so the copy
    // still owns an object.
    GenericText* text = _text ? _text->CloneToDocument(port, document) : new GenericText(nullptr, "");
    return new Liriche(text, _x, _y);
}

bool Liriche::OnRest() {
    return dynamic_cast<Pause*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this)) != nullptr;
}

bool Liriche::DrawingAnchor(GraphicPort* port, Anchor& anchor) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    // The rest is tried first because it is placed by its own offset and needs no stem; its lines
    // are centred.
    if (auto* rest = dynamic_cast<Pause*>(VoiceSymbolAttributeRel::GetVoiceSymbol(this))) {
        anchor = Anchor{context.PageX(rest->GetOffset().h), true};
        return true;
    }
    // Without a stem the anchor is left as it was, and callers must stop on false.
    if (!context.stem) return false;
    anchor = Anchor{context.PageX(context.stem->ComputeOrigin(port).h), context.stem->IsUp()};
    return true;
}

// A note without a stem (a damaged file) adds nothing.
std::vector<Liriche::Anchor> Liriche::BoundsAnchors(GraphicPort* port) {
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(this);
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return {Anchor{context.PageX(rest->GetOffset().h), true}};
    std::vector<Anchor> anchors;
    auto* chord = dynamic_cast<Chords*>(symbol);
    if (!chord) return anchors;
    // Notes that share a stem give equal anchors; this does no harm, since the caller only unites
    // the rectangles.
    for (GenericNote* generic : Children<ChordNoteRel>(chord)) {
        auto* note = dynamic_cast<Note*>(generic);
        Stem* stem = note ? StemNoteRel::GetStem(note) : nullptr;
        if (stem) anchors.push_back(Anchor{context.PageX(stem->ComputeOrigin(port).h), stem->IsUp()});
    }
    return anchors;
}

// Each line starts by the widest line met so far, not by its own width.
void Liriche::DrawInContext(GraphicPort* port) {
    ZunaFont* font = GetFont();
    Anchor anchor{0, true};
    if (!font || !DrawingAnchor(port, anchor)) return;
    // The port takes C strings, and a string view need not end in a null, so the words are copied
    // first.
    const std::string words(GetText());
    font->SelectInPort(port, VoiceSymbolContext::Attribute().lineSpace);
    // The ascent is measured once for the whole text, which gives all lines the same spacing.
    const int32_t h = port->StringAscent(words.c_str());
    const int32_t r = anchor.x + _x;
    int32_t y = _y;
    int32_t widest = 0;
    for (const std::string& line : GenericText::Lines(words)) {
        // Widths of 200, 400 and 100 centred on 1000 start at 900, 800 and 800: a later, wider
        // line does not move the ones already drawn.
        widest = std::max<int32_t>(widest, port->StringWidth(line.c_str()));
        // An empty line draws nothing but still takes up its height below.
        if (!line.empty()) port->DrawString(line.c_str(), LineStart(r, anchor.centred, widest), y);
        y += h + GenericText::kLineGap;
    }
}

void Liriche::DrawInSystem(GraphicPort* port) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    port->SetOrigin(context.OriginH(), context.OriginV());
    DrawInContext(port);
    // The origin goes back to 0, 0 and not to an earlier value, so a caller using another origin
    // must set it again.
    port->SetOrigin(0, 0);
}

Rect Liriche::GetBoundsInContext(GraphicPort* port) {
    ZunaFont* font = GetFont();
    if (!font) return Rect{0, 0, 0, 0};
    const int32_t ls = VoiceSymbolContext::Attribute().lineSpace;
    const std::string words(GetText());
    font->SelectInPort(port, ls);
    const int32_t h = port->StringAscent(words.c_str());
    const std::vector<std::string> lines = GenericText::Lines(words);
    int32_t widest = 0;
    for (const std::string& line : lines)
        widest = std::max<int32_t>(widest, port->StringWidth(line.c_str()));
    // Counts the steps between baselines, one fewer than the lines.
    const auto breaks = static_cast<int32_t>(lines.size()) - 1;
    const bool rest = OnRest();
    const int32_t top = _y - h - (rest ? ls / 2 : 0);
    // For _y 3000, h 600, a gap of 100 and two lines on a chord, top is 2400 and bottom 4300: the
    // last baseline is at 3700, with another h left beneath it.
    const int32_t bottom = _y + h + breaks * (h + GenericText::kLineGap) + (rest ? ls : 0);
    Rect bounds{0, 0, 0, 0};
    for (const Anchor& anchor : BoundsAnchors(port)) {
        // The full widest width is used here, unlike in drawing, so one rectangle covers the whole
        // block. With no anchors the loop is skipped and the bounds stay empty.
        const int32_t x0 = LineStart(anchor.x + _x, anchor.centred, widest);
        bounds = Union(bounds, Rect{x0 - ls, top, x0 + widest + ls / 2, bottom});
        // The lines' ink where DrawInContext draws them, which may reach further.
        bounds = Union(bounds, LinesInk(port, lines, anchor, h));
    }
    return bounds;
}

Rect Liriche::LinesInk(GraphicPort* port, const std::vector<std::string>& lines, const Anchor& anchor,
                       int32_t ascent) {
    Rect ink{0, 0, 0, 0};
    int32_t y = _y;
    int32_t widestSoFar = 0;
    // Repeats the running width and line step of DrawInContext; a change to either loop must be
    // made in both, or the measured ink leaves the drawn text.
    for (const std::string& line : lines) {
        widestSoFar = std::max<int32_t>(widestSoFar, port->StringWidth(line.c_str()));
        ink = Union(
            ink, GenericText::LineInk(port, line, LineStart(anchor.x + _x, anchor.centred, widestSoFar), y));
        y += ascent + GenericText::kLineGap;
    }
    return ink;
}

Rect Liriche::GetPageInk(GraphicPort* port) {
    ZunaFont* font = GetFont();
    Anchor anchor{0, true};
    // The order of these tests matters: DrawingAnchor reads the context that the call before it
    // sets.
    if (!font || !SetVoiceSymbolAttributeContext(this, port) || !DrawingAnchor(port, anchor))
        return Rect{0, 0, 0, 0};
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    const std::string words(GetText());
    font->SelectInPort(port, context.lineSpace);
    const Rect ink = LinesInk(port, GenericText::Lines(words), anchor, port->StringAscent(words.c_str()));
    if (ink.EmptyRect()) return ink;
    const int32_t dh = context.OriginH(), dv = context.OriginV();
    // Subtracting the origin turns system coordinates into page units: with an origin of -500, a
    // left edge of 1200 becomes 1700.
    return Rect{ink.left - dh, ink.top - dv, ink.right - dh, ink.bottom - dv};
}

Rect Liriche::GetPageBounds(GraphicPort* port) {
    if (!SetVoiceSymbolAttributeContext(this, port)) return Rect{0, 0, 0, 0};
    const Rect r = GetBoundsInContext(port);
    if (r.EmptyRect()) return r;
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    const int32_t dh = context.OriginH(), dv = context.OriginV();
    return Rect{r.left - dh, r.top - dv, r.right - dh, r.bottom - dv};
}

Rect Liriche::GetPageTextBox(GraphicPort* port) {
    ZunaFont* font = GetFont();
    Anchor anchor{0, true};
    if (!font || !SetVoiceSymbolAttributeContext(this, port) || !DrawingAnchor(port, anchor))
        return Rect{0, 0, 0, 0};
    const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
    const std::string words(GetText());
    font->SelectInPort(port, context.lineSpace);
    const int32_t h = port->StringAscent(words.c_str());
    const int32_t r = anchor.x + _x;
    int32_t y = _y;
    int32_t widest = 0;
    Rect box{0, 0, 0, 0};
    for (const std::string& line : GenericText::Lines(words)) {
        const int32_t width = port->StringWidth(line.c_str());
        widest = std::max(widest, width);
        const int32_t left = LineStart(r, anchor.centred, widest);
        // The box runs from the ascent down to the baseline, so descenders are left out. A line of
        // width 200 at left 900, baseline 3000 and h 600 gives 900, 2400, 1100, 3000; a line
        // without width adds nothing but still moves y.
        if (width > 0) box = Union(box, Rect{left, y - h, left + width, y});
        y += h + GenericText::kLineGap;
    }
    if (box.EmptyRect()) return box;
    const int32_t dh = context.OriginH(), dv = context.OriginV();
    return Rect{box.left - dh, box.top - dv, box.right - dh, box.bottom - dv};
}

int32_t Liriche::WordSpace(GraphicPort* port) {
    ZunaFont* font = GetFont();
    // Zero means that there is no font or that the context could not be set.
    if (!font || !SetVoiceSymbolAttributeContext(this, port)) return 0;
    font->SelectInPort(port, VoiceSymbolContext::Attribute().lineSpace);
    return port->StringWidth(" ");
}

void Liriche::Draw(GraphicPort* port, Page*, bool) {
    DrawInSystem(port);
}

void Liriche::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect rect = GetPageBounds(port);
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool Liriche::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const Rect r = GetPageBounds(port);
    // The comparisons are strict, so the edges miss, and the empty rectangle of a lyric that
    // cannot be placed is never hit.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}
