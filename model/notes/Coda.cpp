/*
 * Lays out, draws and measures a short repeat text placed over a measure. LayOut is the common
 * step: it sets the draw context, selects the coda font in the port and computes baseline and
 * extent, and drawing, page rectangle and right alignment all build on its result. It therefore
 * has to succeed before the place or the measure context is used. Positions are stored relative to
 * the measure's usable width and turned into system coordinates at each layout.
 */
#include "model/notes/Coda.h"

#include "model/marks/Stringa.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int32_t kCodaPointers[] = {4, 8, 20};
constexpr FieldSwap kCodaSwaps[] = {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)};
// Indexed by type - 1, so the order is fixed by the type numbers; types 10, 11 and 12 share the
// text "Fine".
constexpr const char* kTypeTexts[] = {"D.C.",         "D.C. al coda", "D.C. al fine", "D.S.",
                                      "D.S. al coda", "D.S. al fine", "Al Coda",      "Coda",
                                      "Segno",        "Fine",         "Fine",         "Fine"};
constexpr int kTypeCount = sizeof kTypeTexts / sizeof kTypeTexts[0];
} // namespace

PERSISTENT_CLASS(Coda, "Coda", CodaCreator, kCodaPointers, kCodaSwaps);

using namespace DrawContextGeometry;

// The text and its place in system coordinates: the baseline's left end and
// the text's extent from it.
struct Coda::Place {
    std::string text;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
};

Coda::Coda(int32_t x, int32_t y, const char* text) : _text(new Stringa(text)), _x(x), _y(y) {}

Coda::~Coda() {
    if (!_text) return;
    delete _text;
    ClearPointer(this, _text);
}

const char* Coda::TextOfType(int type) {
    return type >= 1 && type <= kTypeCount ? kTypeTexts[type - 1] : nullptr;
}

// Solves for the x whose page position plus the text width meets the right edge. With left 100,
// width 500, header 100 and text 80, usable is 400 and x = 1000 / 400 * (600 - 80 - 100 - 100) =
// 800. A text wider than the usable width gives a negative x, so it starts before the usable part.
bool Coda::RightAlignedX(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth, int32_t textWidth,
                         int32_t& x) {
    const int32_t usable = measureWidth - headerWidth;
    if (usable <= 0) return false;
    const int32_t right = measureLeft + measureWidth;
    x = static_cast<int32_t>(std::lround(1000.0 / usable * (right - textWidth - measureLeft - headerWidth)));
    return true;
}

bool Coda::AlignRight(GraphicPort* port) {
    Place place;
    if (!LayOut(port, place)) return false;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    // The ink, not the pen's advance, ends at the edge: a face drawn wider than
    // it measures, or a last letter past its advance, stays inside the measure.
    Rect ink;
    // Relies on LayOut having left the coda font selected in the port.
    port->StringInk(place.text.c_str(), ink);
    int32_t x = 0;
    if (!RightAlignedX(context.measureLeft, context.measureWidth, context.headerWidth,
                       std::max(place.width, ink.right), x))
        return false;
    SetOffset(x, _y);
    return true;
}

// Without a text the view is empty. Callers that need a C string copy it first, since a view need
// not be terminated.
std::string_view Coda::GetText() const {
    return _text ? _text->Text() : std::string_view();
}

void Coda::SetOffset(int32_t x, int32_t y) {
    MemoryManager::Touch(this);
    _x = x;
    _y = y;
}

int32_t Coda::GetX(GraphicPort*, const MeasureCrd&) {
    return _x;
}

// Works without a measure context, unlike LayOut, but also leaves the coda font selected in the
// port. The height is the ascent alone; descenders are not counted.
void Coda::GetTextBounds(GraphicPort* port, Rect& out) {
    out = Rect{0, 0, 0, 0};
    ZunaFont* font = gScoreSymbols.codaFont;
    if (!font) return;
    const std::string text(GetText());
    font->SelectInPort(port, 100);
    out = Rect{0, 0, port->StringWidth(text.c_str()), port->StringAscent(text.c_str())};
}

bool Coda::LayOut(GraphicPort* port, Place& place) {
    // The context is set even when the result is false, and it must be set before the measure
    // values are read below.
    SetDrawContext(this, port);
    ZunaFont* font = gScoreSymbols.codaFont;
    place.text = std::string(GetText());
    if (!font || place.text.empty()) return false;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    place.x = MeasurePageX(context.measureLeft, context.measureWidth, context.headerWidth, _x);
    // Multiplying first keeps the precision; the division truncates toward zero, so a y of -255
    // gives -25.
    place.y = _y * 100 / 1000;
    font->SelectInPort(port, 100);
    place.width = port->StringWidth(place.text.c_str());
    place.ascent = port->StringAscent(place.text.c_str());
    // The descent is the lowest character bottom and stays 0 when nothing reaches below the
    // baseline. The unsigned type keeps codes above 127 from turning negative.
    for (unsigned char c : place.text) {
        Rect box;
        port->GetCharBounds(box, c);
        place.descent = std::max(place.descent, box.bottom);
    }
    return true;
}

void Coda::DrawInContext(GraphicPort* port) {
    Place place;
    if (!LayOut(port, place)) return;
    port->DrawString(place.text.c_str(), place.x, place.y);
}

void Coda::Draw(GraphicPort* port, Page* page, bool) {
    // The context is needed here already, for the page test and the origin, before LayOut sets it
    // again.
    SetDrawContext(this, port);
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    if (page != context.page) return;
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    DrawInContext(port);
    port->SetOrigin(0, 0);
}

// The rectangle follows the drawing: the text's box at its baseline below the
// system's top, descenders included, moved to page units.
Rect Coda::PageRect(GraphicPort* port) {
    Place place;
    if (!LayOut(port, place)) return Rect{0, 0, 0, 0};
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const int32_t dh = OriginH(context.system, context.page);
    const int32_t dv = OriginV(context.system);
    // Subtracting the origin does by hand what SetOrigin does for Draw: with an origin of -50, an
    // x of 20 becomes 70.
    return Rect{place.x - dh, place.y - place.ascent - dv, place.x + place.width - dh,
                place.y + place.descent - dv};
}

void Coda::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Rect rect = PageRect(port);
    if (!rect.EmptyRect()) rects.push_back(rect);
}

bool Coda::HitTest(GraphicPort* port, Page*, int32_t h, int32_t v) {
    const Rect r = PageRect(port);
    // When nothing could be laid out the rectangle is all zeros, and the strict comparisons then
    // fail for every point.
    return r.left < h && h < r.right && r.top < v && v < r.bottom;
}

// The constructor makes its own Stringa, so the two codas share no text. The caller has to link
// the copy to a measure.
Coda* Coda::CloneToDocument(Document*) {
    const std::string text(GetText());
    return new Coda(_x, _y, text.c_str());
}
