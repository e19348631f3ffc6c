#include "model/notes/Time.h"

#include "model/marks/ZunaFont.h"
#include "model/notes/SystemInkQuery.h"
#include "model/notes/Tempo.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/Staff.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {
constexpr int32_t kTimePointers[] = {4, 8, 20, 24, 28};
constexpr FieldSwap kTimeSwaps[] = {Word32(4),  Word32(8),  Word32(20), Word32(24), Word32(28), Word32(32),
                                    Word32(36), Word32(40), Word16(48), Word16(50), Word16(52), Word16(54),
                                    Word16(56), Word16(58), Word32(60), Word32(64)};
constexpr unsigned char kNoteCharacters[Time::kLastKind + 1] = {'W', 'w', 'h', 'q', 'e', 'x', 'r', 198, 141};
// More dots than any note value takes are not drawn: the dots text stays short.
constexpr int16_t kMostDots = 4;

// A text's extent from its baseline origin: StringWidth wide, StringAscent
// above, and below as deep as its lowest character.
Rect TextBox(GraphicPort* port, const std::string& text) {
    if (text.empty()) return Rect{0, 0, 0, 0};
    int32_t descent = 0;
    for (unsigned char c : text) {
        Rect box;
        port->GetCharBounds(box, c);
        descent = std::max(descent, box.bottom);
    }
    return Rect{0, -port->StringAscent(text.c_str()), port->StringWidth(text.c_str()), descent};
}

// Where the ink of `text` drawn with DrawString from its baseline origin
// lies: the glyphs of the music font ink above the bounds the font reports
// for them. A port that tells no ink answers the text's box.
Rect DrawnRectInTime(GraphicPort* port, const std::string& text) {
    if (text.empty()) return Rect{0, 0, 0, 0};
    Rect ink{0, 0, 0, 0};
    port->StringInk(text.c_str(), ink);
    return ink.EmptyRect() ? TextBox(port, text) : ink;
}

Rect MovedInTime(const Rect& rect, int32_t dh, int32_t dv) {
    return Rect{rect.left + dh, rect.top + dv, rect.right + dh, rect.bottom + dv};
}
} // namespace

PERSISTENT_CLASS(Time, "Time", TimeCreator, kTimePointers, kTimeSwaps);

using namespace DrawContextGeometry;

// The texts of a mark and their boxes relative to their own origins, with the
// origins relative to the mark's.
struct Time::TextLayout {
    std::string note;
    int32_t noteWidth = 0;
    Rect noteBox; // the glyph's ink
    int32_t noteAscent = 0;
    bool ratioShown = false;
    std::string ratio;
    Rect ratioBox;          // at half size, as drawn
    int32_t ratioWidth = 0; // at full size
    int32_t ratioAscent = 0;
    Point ratioOrigin;
    std::string dots;
    Rect dotsBox;
    Point dotsOrigin;
    std::string tempo;
    Rect tempoBox;
    Point tempoOrigin;
    // What the texts ink, relative to the origin: the union of each text's
    // drawn ink (the note, the dots, the ratio at half size, the tempo).
    Rect ink{0, 0, 0, 0};
    void AddInk(const Rect& drawn, Point origin) {
        if (drawn.EmptyRect()) return;
        const Rect moved = MovedInTime(drawn, origin.h, origin.v);
        ink = ink.EmptyRect() ? moved : ink.RectUnion(moved);
    }
};

Time::Time(const Values& v)
    : _numbersFont(v.numbersFont), _musicFont(v.musicFont), _tempoElement(nullptr), _kind(v.kind),
      _ratioLeft(v.ratioLeft), _ratioRight(v.ratioRight), _dots(v.dots), _beat(v.beat), _tempo(v.tempo),
      _tempoMax(v.tempoMax), _x(v.x), _y(v.y) {}

Time::~Time() {
    DetachTempoElements();
    ReleaseTempoElement();
    ReleaseFonts();
}

void Time::DetachTempoElements() {
    if (_tempoElement && _tempoElement->GetTime() == this) _tempoElement->DetachTime();
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    auto* document = pool ? static_cast<Document*>(pool->RootDocument()) : nullptr;
    if (!document) return;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
                    auto* tempo = dynamic_cast<Tempo*>(element);
                    if (tempo && tempo->GetTime() == this) tempo->DetachTime();
                }
}

// The held element is counted like every holder's; one left without a
// measure (never inserted) is deleted when the mark was its last holder.
void Time::ReleaseTempoElement() {
    Tempo* element = _tempoElement;
    if (!element) return;
    ClearPointer(this, _tempoElement);
    Measure* measure = MeasureTimeElementRel::GetMeasure(element);
    if (element->GetRefCount() > 1) {
        if (measure)
            MeasureTimeElementRel::Release(measure, element);
        else
            element->SetRefCount(static_cast<int16_t>(element->GetRefCount() - 1));
        return;
    }
    if (measure) MeasureTimeElementRel::Unlink(measure, element);
    delete element;
}

void Time::ReleaseFonts() {
    ZunaFont* numbers = _numbersFont;
    ZunaFont* music = _musicFont;
    if (numbers) ClearPointer(this, _numbersFont);
    if (music) ClearPointer(this, _musicFont);
    if (numbers && numbers->GetRefCount() > 0) DocumentFontRel::ReleaseFont(numbers);
    if (music && music->GetRefCount() > 0) DocumentFontRel::ReleaseFont(music);
}

void Time::SetTempoElement(Tempo* element) {
    SetField(this, _tempoElement, element);
}

void Time::SetBeat(int16_t beat) {
    SetField(this, _beat, beat);
}

void Time::SetTempo(int16_t bpm) {
    MemoryManager::Touch(this);
    _tempo = bpm;
    _tempoMax = bpm;
}

uint8_t Time::GetNoteValue() const {
    return _kind <= kLastKind ? _kind : kQuarter;
}

unsigned char Time::NoteCharacter(int kind) {
    return kNoteCharacters[kind >= 0 && kind <= kLastKind ? kind : kQuarter];
}

void Time::Assign(const Time& other) {
    MemoryManager::Touch(this);
    if (other._numbersFont != _numbersFont) {
        if (other._numbersFont) DocumentFontRel::AddReference(other._numbersFont);
        if (_numbersFont && _numbersFont->GetRefCount() > 0) DocumentFontRel::ReleaseFont(_numbersFont);
        _numbersFont = other._numbersFont;
    }
    if (other._musicFont != _musicFont) {
        if (other._musicFont) DocumentFontRel::AddReference(other._musicFont);
        if (_musicFont && _musicFont->GetRefCount() > 0) DocumentFontRel::ReleaseFont(_musicFont);
        _musicFont = other._musicFont;
    }
    _tempo = other._tempo;
    _tempoMax = other._tempoMax;
    _beat = other._beat;
    _kind = other._kind;
    _x = other._x;
    _y = other._y;
}

Time* Time::CloneToDocument(GraphicPort* port, Document* document) {
    auto acquire = [&](ZunaFont* font) {
        return font ? DocumentFontRel::AcquireLike(port, document, font) : nullptr;
    };
    return new Time(Values{acquire(_numbersFont), acquire(_musicFont), _tempo, _tempoMax, _beat, _kind, _dots,
                           _ratioLeft, _ratioRight, _x, _y});
}

Time* Time::Clone() {
    if (_numbersFont) DocumentFontRel::AddReference(_numbersFont);
    if (_musicFont) DocumentFontRel::AddReference(_musicFont);
    return new Time(Values{_numbersFont, _musicFont, _tempo, _tempoMax, _beat, _kind, _dots, _ratioLeft,
                           _ratioRight, _x, _y});
}

int32_t Time::GetX(GraphicPort*, const MeasureCrd&) {
    return _x;
}

void Time::GetTextBounds(GraphicPort*, Rect& out) {
    out = Rect{0, 0, 0, 0};
}

int32_t Time::BeatX(int32_t measureLeft, int32_t measureWidth, int16_t beats, int16_t beat, int32_t offX) {
    const int32_t unit = beats >= 1 ? measureWidth / beats : 0;
    return measureLeft + std::max(0, beat - 1) * unit + offX;
}

// ---- placement ----

// Whether two rectangles share any point.
static bool MeetInTime(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Moves `origin` past each piece of ink the mark's ink placed there meets,
// grown by `aside` to the left and right, by `past` (which gives the origin
// standing clear of that piece), until it meets none or every piece has had
// its pass.
template <typename Past>
static Point ClearOfInTime(Point origin, const Rect& mark, int32_t aside, const std::vector<Rect>& pieces,
                           Past past) {
    for (size_t pass = 0; pass <= pieces.size(); ++pass) {
        bool moved = false;
        for (const Rect& piece : pieces) {
            const Rect at = MovedInTime(mark, origin.h, origin.v);
            if (MeetInTime(Rect{at.left - aside, at.top, at.right + aside, at.bottom}, piece)) {
                origin = past(origin, piece);
                moved = true;
            }
        }
        if (!moved) break;
    }
    return origin;
}

// The origin moved up until the mark's ink `mark` drawn there stands
// kClearance clear of every piece of the ink under it (`under`: the chords
// with their ledger lines and stems, the notes' signs, tuplet numbers, lines
// of the staff it stands over) and meets none of the measure `numbers`: a
// mark over high notes or stems turned up, over a narrow measure or at a late
// beat reaches over them, and the two would print on each other. Raising it
// clear of everything it meets leaves the music and the numbers where they
// stand and the mark at its beat. The mark is raised no higher than keeps its
// ink under `highest` (the paper's top edge, from the system's top): a system
// at the top margin has no room above its music, and a mark raised off the
// sheet would not print. There it stands as high as the paper lets it and the
// ink under it needs, no higher than unraised where nothing under it needs
// room, and before the numbers it would meet instead.
static Point RaisedClearInTime(Point origin, const Rect& mark, const std::vector<Rect>& under,
                               const std::vector<Rect>& numbers, int32_t highest) {
    const Point unraised = origin;
    const auto over = [&mark](Point at, const Rect& piece) {
        return Point{at.h, piece.top - Time::kClearance - mark.bottom};
    };
    // Clear of the ink by kClearance on every side, of the numbers above them.
    for (size_t pass = 0; pass <= under.size() + numbers.size(); ++pass) {
        const Point was = origin;
        origin = ClearOfInTime(origin, mark, 0, numbers, over);
        origin = ClearOfInTime(origin, mark, Time::kClearance, under, over);
        if (origin.v == was.v) break;
    }
    if (origin.v + mark.top >= highest) return origin;
    const Point overTheInk = ClearOfInTime(unraised, mark, Time::kClearance, under, over);
    origin = Point{unraised.h, std::max(overTheInk.v, highest - mark.top)};
    return ClearOfInTime(origin, mark, 0, numbers, [&mark](Point at, const Rect& number) {
        return Point{number.left - Time::kClearance - mark.right, at.v};
    });
}

// The ink of the system (system coordinates) under a mark that stands over
// the staff whose top line is at `staffTop`: every piece whose middle lies
// lower than the bottom line of the staff above that one (the music of the
// staff under the mark, not of a staff above it where the mark is drawn
// over each staff).
static std::vector<Rect> InkUnderInTime(System* system, int32_t staffTop, const std::vector<Rect>& ink) {
    int64_t above = INT32_MIN;
    for (Staff* staff : SystemStaffIterator(system))
        if (staff->GetTop() < staffTop) above = std::max<int64_t>(above, staff->GetBottom());
    std::vector<Rect> under;
    for (const Rect& piece : ink)
        if (int64_t(piece.top) + piece.bottom > 2 * above) under.push_back(piece);
    return under;
}

// The origin `x` moved back so that the rectangle `text` drawn there ends no
// further right than its system's end: a mark at a late beat of a system's
// last measure begins near the final bar line, and its text would run past
// it into the margin and off the paper's edge. It begins no further left
// than its measure, where a mark wider than the measure ends past the end.
static int32_t WithinSystemInTime(const MeasureSymbolContext& context, const Rect& text, int32_t x) {
    if (!context.system) return x;
    Measure* last = nullptr;
    for (Measure* each : Children<SystemMeasureRel>(context.system))
        last = each;
    if (!last) return x;
    return std::max(std::min(x, MeasureRight(last) - text.right), context.measureLeft);
}

std::vector<Point> Time::Placements(GraphicPort* port, const Rect& ink) const {
    // Kept by value: reading the system's ink sets the contexts of what it reads.
    const MeasureSymbolContext context = MeasureSymbolContext::Current();
    const int32_t offX = gScoreSymbols.metronomeHorizontal;
    const int32_t offY = gScoreSymbols.metronomeDistance;
    const int32_t x = WithinSystemInTime(
        context, ink,
        BeatX(context.measureLeft, context.measureWidth, context.measure->GetBeats(), _beat, offX));
    std::vector<Point> origins;
    switch (gScoreSymbols.metronomePlacement) {
    case kOncePerSystem:
        origins.push_back(Point{x, -offY});
        break;
    case kPerConnection: {
        // Above the first staff of each connection, and above each staff
        // that lies outside every connection.
        std::vector<std::pair<int32_t, int32_t>> spans;
        for (Connection* connection : Children<ConnSystemRel>(context.system)) {
            Staff* first = StaffConnStaffRel::GetStaff(connection->GetFirstConnStaff());
            Staff* last = StaffConnStaffRel::GetStaff(connection->GetLastConnStaff());
            if (!first || !last) continue;
            spans.emplace_back(first->GetTop(), last->GetTop());
            origins.push_back(Point{x, first->GetTop() - offY});
        }
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(context.measure)) {
            Staff* staff = measureStaff->GetStaff();
            if (!staff) continue;
            const int32_t top = staff->GetTop();
            const bool connected = std::any_of(spans.begin(), spans.end(), [&](const auto& span) {
                return std::min(span.first, span.second) <= top && top <= std::max(span.first, span.second);
            });
            if (!connected) origins.push_back(Point{x, top - offY});
        }
        break;
    }
    case kPerStaff:
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(context.measure))
            if (Staff* staff = measureStaff->GetStaff()) origins.push_back(Point{x, staff->GetTop() - offY});
        break;
    default:
        break;
    }
    std::vector<Rect> numbers;
    std::vector<Rect> music;
    // A system between pages (while an edit deals systems anew) shows no
    // number, and its music stands nowhere yet.
    Page* page = context.system ? PageSystemRel::GetPage(context.system) : nullptr;
    if (page) {
        for (Measure* each : Children<SystemMeasureRel>(context.system)) {
            Rect number;
            if (each->NumberRect(port, number)) numbers.push_back(number);
        }
        // The music's ink, from page units to the system's own.
        SystemInkQuery::Ink(port, context.system, page, music);
        const int32_t dh = OriginH(context.system, page);
        const int32_t dv = OriginV(context.system);
        for (Rect& piece : music)
            piece = MovedInTime(piece, dh, dv);
    }
    // The paper's top edge, from the system's top.
    const int32_t paperTop = context.system ? -context.system->GetTop() : INT32_MIN;
    for (Point& origin : origins) {
        const std::vector<Rect> under =
            page ? InkUnderInTime(context.system, origin.v + offY, music) : std::vector<Rect>{};
        origin = RaisedClearInTime(origin, ink, under, numbers, paperTop);
    }
    return origins;
}

// ---- text ----

bool Time::LayOutText(GraphicPort* port, TextLayout& layout) const {
    if (!_numbersFont || !_musicFont) return false;
    _musicFont->SelectInPort(port, 100);
    const unsigned char note = NoteCharacter(_kind);
    layout.note = std::string(1, static_cast<char>(note));
    // The glyph's own ink, not the music font's line height, which is made
    // for the tallest symbols: the ratio stands just above the note's stem.
    port->GetCharBounds(layout.noteBox, note);
    layout.AddInk(DrawnRectInTime(port, layout.note), Point{0, 0});
    layout.noteWidth = port->StringWidth(layout.note.c_str());
    layout.noteAscent = -layout.noteBox.top;
    const int16_t dots = std::clamp<int16_t>(_dots, 0, kMostDots);
    for (int i = 0; i < dots; ++i)
        layout.dots += ". ";
    layout.dotsOrigin = Point{layout.noteWidth + kNoteGap, 0};
    layout.dotsBox = TextBox(port, layout.dots);
    layout.AddInk(DrawnRectInTime(port, layout.dots), layout.dotsOrigin);

    layout.ratioShown = _ratioLeft > 1 || _ratioRight > 1;
    if (layout.ratioShown) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%d : %d", _ratioLeft, _ratioRight);
        layout.ratio = ratio;
        _numbersFont->SelectInPort(port, 100);
        layout.ratioWidth = port->StringWidth(ratio);
        layout.ratioAscent = port->StringAscent(ratio);
        // Drawn at half the font's size; the font record keeps its size.
        _numbersFont->SelectInPort(port, kRatioPercent);
        layout.ratioBox = TextBox(port, layout.ratio);
        layout.ratioOrigin = Point{0, -(layout.noteAscent + kRatioGap)};
        layout.AddInk(DrawnRectInTime(port, layout.ratio), layout.ratioOrigin);
    }

    char tempo[32];
    if (_tempo == _tempoMax)
        std::snprintf(tempo, sizeof tempo, " = %d", _tempo);
    else
        std::snprintf(tempo, sizeof tempo, " = %d - %d", _tempo, _tempoMax);
    layout.tempo = tempo;
    _numbersFont->SelectInPort(port, 100);
    layout.tempoBox = TextBox(port, layout.tempo);
    // Lowered by a third of its ascent, so that the digits stand level with the note head.
    layout.tempoOrigin = Point{layout.dotsOrigin.h + layout.dotsBox.right, -layout.tempoBox.top / 3};
    _numbersFont->SelectInPort(port, 100);
    layout.AddInk(DrawnRectInTime(port, layout.tempo), layout.tempoOrigin);
    return true;
}

void Time::DrawText(GraphicPort* port, const TextLayout& layout, Point origin) const {
    const int32_t a = origin.h, b = origin.v;
    _musicFont->SelectInPort(port, 100);
    port->DrawString(layout.note.c_str(), a, b);
    if (!layout.dots.empty())
        port->DrawString(layout.dots.c_str(), a + layout.dotsOrigin.h, b + layout.dotsOrigin.v);
    if (layout.ratioShown) {
        _numbersFont->SelectInPort(port, kRatioPercent);
        port->DrawString(layout.ratio.c_str(), a + layout.ratioOrigin.h, b + layout.ratioOrigin.v);
    }
    _numbersFont->SelectInPort(port, 100);
    port->DrawString(layout.tempo.c_str(), a + layout.tempoOrigin.h, b + layout.tempoOrigin.v);
}

// ---- drawing ----

void Time::DrawForCoordinate(GraphicPort* port) {
    TextLayout layout;
    if (!LayOutText(port, layout)) return;
    for (Point origin : Placements(port, layout.ink))
        DrawText(port, layout, origin);
}

void Time::DrawInContext(GraphicPort* port) {
    DrawForCoordinate(port);
}

void Time::Draw(GraphicPort* port, Page*, bool) {
    SetDrawContext(this, port);
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    port->SetOrigin(OriginH(context.system, context.page), OriginV(context.system));
    DrawInContext(port);
    port->SetOrigin(0, 0);
}

void Time::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    SetDrawContext(this, port);
    TextLayout layout;
    if (!LayOutText(port, layout)) return;
    const MeasureSymbolContext& context = MeasureSymbolContext::Current();
    const int32_t dh = OriginH(context.system, context.page);
    const int32_t dv = OriginV(context.system);
    for (Point origin : Placements(port, layout.ink))
        rects.push_back(MovedInTime(layout.ink, origin.h - dh, origin.v - dv));
}
