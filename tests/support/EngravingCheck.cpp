#include "support/EngravingCheck.h"

#include "edit/notes/VoiceDuration.h"
#include "model/marks/Liriche.h"
#include "model/notes/Accident.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Dot.h"
#include "model/notes/GenericNote.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbol.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/PagePlaces.h"
#include "support/Surface.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

namespace {

// The zoom of the check's surface, percent: a line space of 100 page units
// is some fourteen pixels.
constexpr int16_t kCheckZoom = 300;
// A pixel is ink where it is darker than mid-grey: the anti-aliased fringe of
// a glyph does not make two symbols that only come near meet.
constexpr int kMidGrey = 128;
// Pixels scanned around an object's bounds for its ink.
constexpr int kScanMargin = 6;
// The fewest pixels of ink two pieces share where they meet.
constexpr int kMeetingPixels = 3;
// Two heads meet where they share more than this part of the smaller one's
// ink; heads a third apart touch at their edges only.
constexpr double kHeadMeetingShare = 0.08;
// How far from a head's side its stem line may stand, pixels.
constexpr int kStemSidePixels = 2;
// The fewest joined pixels of a flag.
constexpr int kFlagPixels = 12;
// The fewest pixels of two pieces that stand right beside each other's ink
// where they touch: a flag on the next note's head or sign, a note on a bar line.
constexpr int kTouchingPixels = 2;
// Pixels of one piece this near (in each direction) a pixel of another touch
// it: with a single white pixel between them, they print as touching.
constexpr int kTouchReach = 2;
// The fewest blank columns between two words of a line of lyrics: closer,
// they read as one word ("ofmorn-").
constexpr int kWordGapPixels = 3;
// A stem may stop this many pixels short of the middle line (the line's own width).
constexpr int kStemSlackPixels = 2;

enum class Kind { Head, Stem, Rest, Accidental, Dot, Sign, BarLine, Flag, Syllable, Dynamics };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Head:
        return "head";
    case Kind::Stem:
        return "stem";
    case Kind::Rest:
        return "rest";
    case Kind::Accidental:
        return "accidental";
    case Kind::Dot:
        return "dot";
    case Kind::Sign:
        return "clef, key or time signature";
    case Kind::BarLine:
        return "bar line";
    case Kind::Flag:
        return "flag";
    case Kind::Syllable:
        return "syllable";
    case Kind::Dynamics:
        return "dynamics";
    }
    return "";
}

// The ink of one piece: its box on the surface and a flag per pixel of it.
struct Ink {
    QRect box;
    std::vector<uint8_t> bits;
    int count = 0;

    bool At(int x, int y) const {
        return box.contains(x, y) && bits[size_t((y - box.top()) * box.width() + (x - box.left()))] != 0;
    }
};

// Where a chord or rest stands in time: its voice, its measure staff's place
// in the measure, and the moment it starts, in whole notes from the
// measure's start.
struct Timing {
    Voice* voice = nullptr;
    Staff* staff = nullptr;
    int staffNumber = 0;
    double moment = 0;
    bool grace = false;
    // A rest alone in its voice fills the measure and stands in its middle.
    bool measureRest = false;
};

struct Piece {
    Kind kind;
    const void* owner; // the chord symbol, rest, staff symbol or measure that draws it
    std::string name;
    Ink ink;
    Timing timing;
    int16_t step = 0; // a head's step
    Staff* staff = nullptr;
    int32_t line = 0; // a syllable's line of lyrics: its first baseline below the system's top
};

// A surface as large as the page at the check's zoom and a port drawing on it.
struct Canvas {
    explicit Canvas(Page* page)
        : surface(Width(), Height()), port(nullptr, kDenominator, kDenominator, kNumerator, kNumerator),
          page(page) {
        port._zoomRatio = kCheckZoom;
        port.SetHDC(&surface.dc);
    }
    static constexpr int32_t kDenominator = 1500;
    static constexpr int32_t kNumerator = 72;
    static int Device(int32_t units) {
        return int(int64_t(units) * kNumerator * kCheckZoom / (kDenominator * 100));
    }
    static int Width() { return Device(Document::_pageWidth) + 1; }
    static int Height() { return Device(Document::_pageHeight) + 1; }

    // The device box of page rectangles, widened by the scan margin and kept on the surface.
    QRect Box(const RectList& rects) const {
        QRect box;
        for (const Rect& rect : rects)
            box |= QRect(QPoint(Device(rect.left), Device(rect.top)),
                         QPoint(Device(rect.right), Device(rect.bottom)));
        return box.adjusted(-kScanMargin, -kScanMargin, kScanMargin, kScanMargin) & surface.image.rect();
    }
    QRect BoxOf(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(&port, page, rects, nullptr);
        return rects.empty() ? QRect() : Box(rects);
    }

    // The ink drawn inside the box since the last take, as flags over the
    // box; the box is white again afterwards.
    std::vector<uint8_t> Take(const QRect& box) {
        std::vector<uint8_t> bits(size_t(std::max(0, box.width() * box.height())), 0);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(surface.image.scanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
                if (qGray(line[x]) < kMidGrey)
                    bits[size_t((y - box.top()) * box.width() + (x - box.left()))] = 1;
                line[x] = 0xFFFFFFFF;
            }
        }
        return bits;
    }

    Surface surface;
    WinPort port;
    Page* page;
};

// The flags over `box` reduced to the smallest box holding the ink.
Ink Tighten(const QRect& box, const std::vector<uint8_t>& bits) {
    int left = box.right() + 1, top = box.bottom() + 1, right = box.left() - 1, bottom = box.top() - 1;
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (bits[size_t((y - box.top()) * box.width() + (x - box.left()))]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++count;
            }
    Ink ink;
    if (count == 0) return ink;
    ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    ink.count = count;
    ink.bits.assign(size_t(ink.box.width() * ink.box.height()), 0);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ink.bits[size_t((y - top) * ink.box.width() + (x - left))] =
                bits[size_t((y - box.top()) * box.width() + (x - box.left()))];
    return ink;
}

// The pixels both pieces ink, less those in the columns `line` spans (an
// empty box leaves none out).
int Shared(const Ink& a, const Ink& b, const QRect& line = QRect()) {
    const QRect both = a.box & b.box;
    int shared = 0;
    for (int y = both.top(); y <= both.bottom(); ++y)
        for (int x = both.left(); x <= both.right(); ++x)
            if (line.isEmpty() || x < line.left() || x > line.right()) shared += a.At(x, y) && b.At(x, y);
    return shared;
}

// Whether two pieces have the same ink, pixel for pixel: drawn on each other
// they print as one symbol.
bool Identical(const Ink& a, const Ink& b) {
    return a.box == b.box && a.bits == b.bits;
}

// The columns of a chord's stem line beside one of its heads: the stem's ink
// within a head's height of the head (its flags stand further off).
QRect StemLineBeside(const Ink& stem, const QRect& head) {
    int left = INT32_MAX, right = INT32_MIN;
    for (int y = head.top() - head.height(); y <= head.bottom() + head.height(); ++y)
        for (int x = stem.box.left(); x <= stem.box.right(); ++x)
            if (stem.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return left > right ? QRect() : QRect(QPoint(left, head.top()), QPoint(right, head.bottom()));
}

// The columns of a chord's stem line: it meets a head at one of its sides,
// where the stem's ink is densest; with the columns beside it that the line
// inks almost as much (a flag or beam end spans a few rows of a column).
std::vector<int> StemLineColumns(const Ink& stem, const std::vector<QRect>& heads) {
    const auto inked = [&](int x) {
        int count = 0;
        for (int y = stem.box.top(); y <= stem.box.bottom(); ++y)
            count += stem.At(x, y);
        return count;
    };
    int line = INT32_MIN, most = 0;
    for (const QRect& head : heads)
        for (int edge : {head.left(), head.right()})
            for (int x = edge - kStemSidePixels; x <= edge + kStemSidePixels; ++x)
                if (const int count = inked(x); count > most) {
                    most = count;
                    line = x;
                }
    std::vector<int> columns;
    if (line == INT32_MIN) return columns;
    columns.push_back(line);
    for (int step : {-1, 1})
        for (int x = line + step; 2 * inked(x) >= most && std::abs(x - line) <= kStemSidePixels; x += step)
            columns.push_back(x);
    return columns;
}

// The ink of a chord's stem piece outside its stem lines that forms a flag:
// pieces of at least kFlagPixels joined pixels (what drawing the chord whole
// leaves beside a head drawn alone is a few loose pixels).
std::vector<uint8_t> FlagInk(const Ink& stem, const std::vector<int>& lines) {
    const int width = stem.box.width();
    std::vector<uint8_t> off(stem.bits.size(), 0);
    for (int y = 0; y < stem.box.height(); ++y)
        for (int x = 0; x < width; ++x)
            off[size_t(y * width + x)] =
                stem.bits[size_t(y * width + x)] &&
                std::find(lines.begin(), lines.end(), stem.box.left() + x) == lines.end();
    std::vector<uint8_t> flags(off.size(), 0);
    std::vector<uint8_t> seen(off.size(), 0);
    for (size_t start = 0; start < off.size(); ++start) {
        if (!off[start] || seen[start]) continue;
        std::vector<size_t> piece{start}, todo{start};
        seen[start] = 1;
        while (!todo.empty()) {
            const size_t at = todo.back();
            todo.pop_back();
            const int x = int(at % size_t(width)), y = int(at / size_t(width));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= stem.box.height()) continue;
                    const size_t next = size_t(ny * width + nx);
                    if (off[next] && !seen[next]) {
                        seen[next] = 1;
                        piece.push_back(next);
                        todo.push_back(next);
                    }
                }
        }
        if (int(piece.size()) >= kFlagPixels)
            for (size_t at : piece)
                flags[at] = 1;
    }
    return flags;
}

// The flag pixels that touch the ink of one of the chord's heads. The head's
// own pixels were taken out of the stem's ink, so a flag drawn over the head
// shows as flag ink beside it.
int FlagTouchingHead(const Ink& head, const Ink& stem, const std::vector<uint8_t>& flags) {
    const QRect near = head.box.adjusted(-1, -1, 1, 1) & stem.box;
    int touching = 0;
    for (int x = near.left(); x <= near.right(); ++x)
        for (int y = near.top(); y <= near.bottom(); ++y) {
            if (!flags[size_t((y - stem.box.top()) * stem.box.width() + (x - stem.box.left()))]) continue;
            bool beside = false;
            for (int dy = -1; dy <= 1 && !beside; ++dy)
                for (int dx = -1; dx <= 1 && !beside; ++dx)
                    beside = head.At(x + dx, y + dy);
            touching += beside;
        }
    return touching;
}

std::string Place(int system, int measure, int staff) {
    return std::to_string(system) + "." + std::to_string(measure) + "." + std::to_string(staff);
}

// What the check gathers from one page.
struct PageWalk {
    PageWalk(Page* page, const SymbolPlaces& placedByHand)
        : canvas(page), page(page), placedByHand(placedByHand) {}

    Canvas canvas;
    Page* page;
    const SymbolPlaces& placedByHand;
    std::set<const void*> handPlaced;        // the chord symbols and rests that draw them
    std::vector<std::vector<Piece>> systems; // the pieces of each system
    std::vector<std::string> faults;
    std::map<Chords*, Timing> chordTimings;
    std::map<const void*, std::vector<std::pair<Staff*, int16_t>>>
        chordSteps;                                      // the heads of each chord symbol
    std::map<Beam*, std::set<std::string>> beamMeasures; // the measures of each beam's chords

    void Walk();
    void WalkMeasure(int systemNumber, int measureNumber, Measure* measure, System* system);
    void AddChordSymbol(ChordSymbol* symbol, const std::string& at, std::vector<Piece>& pieces);
    void AddObject(DrawPatch* object, Kind kind, const void* owner, const std::string& name,
                   const Timing& timing, std::vector<Piece>& pieces);
    void AddBarLines(Measure* measure, System* system, const std::string& at, std::vector<Piece>& pieces);
    void CheckStem(ChordSymbol* symbol, const std::string& at, const std::vector<Piece>& pieces);
    void CheckMeetings(const std::vector<Piece>& pieces);
    void CheckWords(const std::vector<Piece>& pieces);
    void CheckTouches(const std::vector<Piece>& pieces);
    void CheckOutside(Measure* measure, System* system, const std::vector<Piece>& pieces, size_t first);
};

void PageWalk::AddObject(DrawPatch* object, Kind kind, const void* owner, const std::string& name,
                         const Timing& timing, std::vector<Piece>& pieces) {
    const QRect box = canvas.BoxOf(object);
    if (box.isEmpty()) return;
    object->Draw(&canvas.port, page, true);
    Ink ink = Tighten(box, canvas.Take(box));
    if (ink.count == 0) return;
    pieces.push_back(Piece{kind, owner, std::string(KindName(kind)) + " " + name, std::move(ink), timing});
}

// The chord's heads one by one, then the stem with its flags: the chord's
// ink less its heads and ledger lines.
void PageWalk::AddChordSymbol(ChordSymbol* symbol, const std::string& at, std::vector<Piece>& pieces) {
    const QRect box = canvas.BoxOf(symbol);
    if (box.isEmpty()) return;
    GraphicPort* port = &canvas.port;
    symbol->Draw(port, page, true);
    std::vector<uint8_t> rest = canvas.Take(box);
    MeasureSymbol::SetDrawContext(symbol, port);
    const MeasureSymbolContext context = MeasureSymbolContext::Current();
    port->SetOrigin(DrawContextGeometry::OriginH(context.system, context.page),
                    DrawContextGeometry::OriginV(context.system));
    Timing first;
    bool timed = false;
    const size_t firstHead = pieces.size();
    for (Stem* stem : Children<ChordSymbolStemRel>(symbol))
        for (GenericNote* generic : Children<StemNoteRel>(stem)) {
            auto* note = dynamic_cast<Note*>(generic);
            Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
            Staff* staff = note ? note->FindStaff() : nullptr;
            auto timing = chord ? chordTimings.find(chord) : chordTimings.end();
            if (!staff || timing == chordTimings.end()) continue;
            if (!timed) first = timing->second;
            timed = true;
            const Point draw = note->GetHeadPosition(port, stem, staff, context.measureLeft, true);
            note->DrawHead(port, draw.h, draw.v, staff->GetLineSpace(), context.measureLeft,
                           context.measureWidth, context.headerWidth, true);
            std::vector<uint8_t> head = canvas.Take(box);
            note->DrawLedgerLines(port, staff, note->GetStep(), draw.h, context.measureLeft,
                                  context.measureWidth, context.headerWidth, symbol->GetValue());
            const std::vector<uint8_t> ledgers = canvas.Take(box);
            for (size_t i = 0; i < rest.size(); ++i)
                if (head[i] || ledgers[i]) rest[i] = 0;
            Ink ink = Tighten(box, head);
            chordSteps[symbol].emplace_back(staff, note->GetStep());
            if (ink.count == 0) continue;
            Piece piece{Kind::Head, symbol, "head " + at + " (step " + std::to_string(note->GetStep()) + ")",
                        std::move(ink), timing->second};
            piece.step = note->GetStep();
            piece.staff = staff;
            pieces.push_back(std::move(piece));
            // The accidentals of the note belong to its chord.
            for (auto* attribute : Children<GenericNoteAttributeRel>(generic))
                if (auto* accidental = dynamic_cast<Accident*>(attribute)) {
                    port->SetOrigin(0, 0);
                    AddObject(accidental, Kind::Accidental, symbol, at, timing->second, pieces);
                    port->SetOrigin(DrawContextGeometry::OriginH(context.system, context.page),
                                    DrawContextGeometry::OriginV(context.system));
                }
        }
    port->SetOrigin(0, 0);
    if (!timed) return;
    Ink stem = Tighten(box, rest);
    if (stem.count == 0) return;
    // The flags stand off the stem's line: they keep clear of the chord's own heads.
    std::vector<QRect> heads;
    for (size_t i = firstHead; i < pieces.size(); ++i)
        if (pieces[i].owner == symbol && pieces[i].kind == Kind::Head) heads.push_back(pieces[i].ink.box);
    const std::vector<uint8_t> flags = FlagInk(stem, StemLineColumns(stem, heads));
    if (std::count(flags.begin(), flags.end(), 1) > 0) {
        Ink flag = stem;
        flag.bits = flags;
        flag.count = int(std::count(flags.begin(), flags.end(), 1));
        pieces.push_back(Piece{Kind::Flag, symbol, "flag " + at, std::move(flag), first});
    }
    for (size_t i = firstHead; i < pieces.size(); ++i) {
        if (pieces[i].owner != symbol || pieces[i].kind != Kind::Head) continue;
        const int shared = FlagTouchingHead(pieces[i].ink, stem, flags);
        if (shared >= kMeetingPixels)
            faults.push_back("flag " + at + " meets " + pieces[i].name + " (" + std::to_string(shared) +
                             " pixels)");
    }
    pieces.push_back(Piece{Kind::Stem, symbol, "stem " + at, std::move(stem), first});
}

// The measure's bar lines: its drawing over the height of the system's
// staves, near its two edges (its number stands above them).
void PageWalk::AddBarLines(Measure* measure, System* system, const std::string& at,
                           std::vector<Piece>& pieces) {
    const QRect box = canvas.BoxOf(measure);
    if (box.isEmpty()) return;
    measure->Draw(&canvas.port, page, true);
    std::vector<uint8_t> bits = canvas.Take(box);
    int32_t top = INT32_MAX, bottom = INT32_MIN, lineSpace = 0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        if (Staff* staff = cell->GetStaff()) {
            top = std::min(top, system->GetTop() + staff->GetTop());
            bottom = std::max(bottom, system->GetTop() + staff->GetBottom());
            lineSpace = std::max(lineSpace, staff->GetLineSpace());
        }
    if (top > bottom) return;
    const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    const int32_t right = page->GetLeftMargin() + measure->GetRight() - system->GetLeft();
    const int near = Canvas::Device(lineSpace / 2);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool onStaves = y >= Canvas::Device(top) && y <= Canvas::Device(bottom);
            const bool atEdge =
                std::abs(x - Canvas::Device(left)) <= near || std::abs(x - Canvas::Device(right)) <= near;
            if (!onStaves || !atEdge) bits[size_t((y - box.top()) * box.width() + (x - box.left()))] = 0;
        }
    Ink ink = Tighten(box, bits);
    if (ink.count > 0)
        pieces.push_back(Piece{Kind::BarLine, measure, "bar lines of " + at, std::move(ink), {}});
}

// The pieces of one chord symbol that stand apart: its accidentals, in their
// columns, clear of each other and of its heads; the dots of the chords that
// share it (voices on one stem), clear of each other.
bool InsideOneChordApart(Kind a, Kind b) {
    if (a == Kind::Accidental) return b == Kind::Accidental || b == Kind::Head;
    if (b == Kind::Accidental) return a == Kind::Head;
    return a == Kind::Dot && b == Kind::Dot;
}

bool IsMusic(Kind kind) {
    return kind != Kind::Sign && kind != Kind::BarLine && kind != Kind::Dynamics && kind != Kind::Syllable &&
           kind != Kind::Flag;
}

// Whether the chord symbol has a head on that staff and step.
bool HasHead(const std::map<const void*, std::vector<std::pair<Staff*, int16_t>>>& steps, const void* owner,
             Staff* staff, int16_t step) {
    auto found = steps.find(owner);
    if (found == steps.end()) return false;
    return std::find(found->second.begin(), found->second.end(), std::make_pair(staff, step)) !=
           found->second.end();
}

// Whether two chord symbols have a head on the same staff and step.
bool ShareAHead(const std::map<const void*, std::vector<std::pair<Staff*, int16_t>>>& steps, const void* a,
                const void* b) {
    auto found = steps.find(a);
    if (found == steps.end()) return false;
    return std::any_of(
        found->second.begin(), found->second.end(),
        [&](const std::pair<Staff*, int16_t>& head) { return HasHead(steps, b, head.first, head.second); });
}

void PageWalk::CheckMeetings(const std::vector<Piece>& pieces) {
    // The stem line of each chord symbol: a stem of another chord that runs
    // on along that line (two voices' stems in one line) meets the chord's
    // heads only where its own stem does.
    std::map<const void*, const Ink*> stems;
    for (const Piece& piece : pieces)
        if (piece.kind == Kind::Stem) stems[piece.owner] = &piece.ink;
    const auto stemLineOf = [&](const Piece& a, const Piece& b) {
        const Piece& head = a.kind == Kind::Head ? a : b;
        const Piece& stem = a.kind == Kind::Stem ? a : b;
        if (head.kind != Kind::Head || stem.kind != Kind::Stem) return QRect();
        auto found = stems.find(head.owner);
        return found == stems.end() ? QRect() : StemLineBeside(*found->second, head.ink.box);
    };
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            if (a.owner == b.owner && !InsideOneChordApart(a.kind, b.kind)) continue;
            // Words are read against words and marks (CheckWords), flags by their touch (CheckTouches).
            if (a.kind == Kind::Syllable || b.kind == Kind::Syllable || a.kind == Kind::Flag ||
                b.kind == Kind::Flag)
                continue;
            if (IsMusic(a.kind) && IsMusic(b.kind) &&
                (handPlaced.count(a.owner) || handPlaced.count(b.owner)))
                continue;
            if (!a.ink.box.intersects(b.ink.box)) continue;
            if (!IsMusic(a.kind) && !IsMusic(b.kind)) continue;
            if (a.kind == Kind::Stem && b.kind == Kind::Stem) continue;
            const bool together = IsMusic(a.kind) && IsMusic(b.kind) && a.timing.voice != b.timing.voice &&
                                  MomentKey(a.timing.moment) == MomentKey(b.timing.moment) &&
                                  a.timing.grace == b.timing.grace;
            // Two voices share the head of a unison, and the stem of one meets it.
            if (together) {
                if (a.kind == Kind::Head && HasHead(chordSteps, b.owner, a.staff, a.step) &&
                    (b.kind == Kind::Head || b.kind == Kind::Stem))
                    continue;
                if (b.kind == Kind::Head && HasHead(chordSteps, a.owner, b.staff, b.step) &&
                    a.kind == Kind::Stem)
                    continue;
                // The dots of a unison stand where the shared head's dot stands.
                if (a.kind == Kind::Dot && b.kind == Kind::Dot && ShareAHead(chordSteps, a.owner, b.owner))
                    continue;
                // Voices that rest alike at once share one rest (and its dots).
                if (a.kind == b.kind && (a.kind == Kind::Rest || a.kind == Kind::Dot) &&
                    a.timing.measureRest == b.timing.measureRest && Identical(a.ink, b.ink))
                    continue;
            }
            const int shared = Shared(a.ink, b.ink, stemLineOf(a, b));
            int needed = kMeetingPixels;
            if (a.kind == Kind::Head && b.kind == Kind::Head)
                needed =
                    std::max(needed, int(std::ceil(kHeadMeetingShare * std::min(a.ink.count, b.ink.count))));
            if (shared >= needed)
                faults.push_back(a.name + " meets " + b.name + " (" + std::to_string(shared) + " pixels)");
        }
}

// The pixels of `b` that stand on or right beside the ink of `a`.
int Touching(const Ink& a, const Ink& b) {
    const QRect near = a.box.adjusted(-kTouchReach, -kTouchReach, kTouchReach, kTouchReach) & b.box;
    int touching = 0;
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x) {
            if (!b.At(x, y)) continue;
            bool beside = false;
            for (int dy = -kTouchReach; dy <= kTouchReach && !beside; ++dy)
                for (int dx = -kTouchReach; dx <= kTouchReach && !beside; ++dx)
                    beside = a.At(x + dx, y + dy);
            touching += beside;
        }
    return touching;
}

// The words of a line of lyrics stand apart, and no word meets another
// word or a dynamics mark.
void PageWalk::CheckWords(const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        if (a.kind != Kind::Syllable) continue;
        for (size_t j = 0; j < pieces.size(); ++j) {
            const Piece& b = pieces[j];
            if (j == i || (b.kind != Kind::Syllable && b.kind != Kind::Dynamics)) continue;
            if (b.kind == Kind::Syllable && j < i) continue;
            // Two voices singing one word at once print it once.
            if (b.kind == Kind::Syllable && Identical(a.ink, b.ink)) continue;
            const QRect both = a.ink.box & b.ink.box;
            if (!both.isEmpty()) {
                const int shared = Shared(a.ink, b.ink);
                if (shared >= kMeetingPixels) {
                    faults.push_back(a.name + " meets " + b.name + " (" + std::to_string(shared) +
                                     " pixels)");
                    continue;
                }
            }
            if (b.kind != Kind::Syllable || a.staff != b.staff || a.line != b.line) continue;
            const bool level = a.ink.box.top() <= b.ink.box.bottom() && b.ink.box.top() <= a.ink.box.bottom();
            const Piece& left = a.ink.box.left() <= b.ink.box.left() ? a : b;
            const Piece& right = &left == &a ? b : a;
            const int blank = right.ink.box.left() - left.ink.box.right() - 1;
            if (level && blank < kWordGapPixels)
                faults.push_back(left.name + " runs into " + right.name + " (" + std::to_string(blank) +
                                 " blank columns)");
        }
    }
}

// A flag keeps off the head, sign, rest or mark after it, and a note or
// rest off the bar lines: right beside them it reads as touching.
void PageWalk::CheckTouches(const std::vector<Piece>& pieces) {
    const auto named = [&](const Piece& a, const Piece& b, int touching) {
        faults.push_back(a.name + " touches " + b.name + " (" + std::to_string(touching) + " pixels)");
    };
    for (const Piece& a : pieces) {
        const bool flag = a.kind == Kind::Flag;
        const bool body =
            a.kind == Kind::Head || a.kind == Kind::Rest || a.kind == Kind::Accidental || a.kind == Kind::Dot;
        if (!flag && !body) continue;
        if (handPlaced.count(a.owner)) continue;
        for (const Piece& b : pieces) {
            if (b.owner == a.owner || handPlaced.count(b.owner)) continue;
            const bool against =
                flag ? b.kind != Kind::Syllable && b.kind != Kind::Stem : b.kind == Kind::BarLine;
            if (!against || !a.ink.box.adjusted(-kTouchReach, -kTouchReach, kTouchReach, kTouchReach)
                                 .intersects(b.ink.box))
                continue;
            // Flags of two voices' stems on one line at one moment lie on each other.
            if (flag && b.kind == Kind::Flag && MomentKey(a.timing.moment) == MomentKey(b.timing.moment))
                continue;
            if (const int touching = Touching(a.ink, b.ink); touching >= kTouchingPixels)
                named(a, b, touching);
        }
    }
}

// Heads and rests stand inside their measure.
void PageWalk::CheckOutside(Measure* measure, System* system, const std::vector<Piece>& pieces,
                            size_t first) {
    const int left = Canvas::Device(page->GetLeftMargin() + measure->GetLeft() - system->GetLeft());
    const int right = Canvas::Device(page->GetLeftMargin() + measure->GetRight() - system->GetLeft());
    for (size_t i = first; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.kind != Kind::Head && piece.kind != Kind::Rest) continue;
        const int middle = piece.ink.box.center().x();
        if (middle < left || middle > right) faults.push_back(piece.name + " stands outside its measure");
    }
}

// A stem from a note beyond the middle line reaches it.
void PageWalk::CheckStem(ChordSymbol* symbol, const std::string& at, const std::vector<Piece>& pieces) {
    Stem* stem = symbol->FirstStem();
    if (!stem || !stem->IsVisible() || !NoteValue::HasStem(symbol->GetValue()) || stem->IsCrossStaff())
        return;
    Staff* staff = stem->GetEndStaff();
    const Piece* line = nullptr;
    int lowest = INT32_MIN, highest = INT32_MAX;
    for (const Piece& piece : pieces) {
        if (piece.owner != symbol) continue;
        if (piece.timing.grace) return;
        if (piece.kind == Kind::Stem) line = &piece;
        if (piece.kind == Kind::Head) {
            lowest = std::max(lowest, piece.ink.box.center().y());
            highest = std::min(highest, piece.ink.box.center().y());
        }
    }
    if (!staff || !line || lowest == INT32_MIN) return;
    MeasureSymbol::SetDrawContext(symbol, &canvas.port);
    const System* system = MeasureSymbolContext::Current().system;
    const int middle = Canvas::Device(system->GetTop() + staff->GetTop() +
                                      (staff->GetLineCount() - 1) * staff->GetLineSpace() / 2);
    const bool up = stem->IsUp();
    const bool beyond = up ? lowest > middle : highest < middle;
    const bool short_ = up ? line->ink.box.top() > middle + kStemSlackPixels
                           : line->ink.box.bottom() < middle - kStemSlackPixels;
    if (beyond && short_) faults.push_back("stem " + at + " stops short of the middle line");
}

void PageWalk::WalkMeasure(int systemNumber, int measureNumber, Measure* measure, System* system) {
    std::vector<Piece>& pieces = systems.back();
    const size_t first = pieces.size();
    const std::string measureAt = std::to_string(systemNumber) + "." + std::to_string(measureNumber);
    // When each chord and rest starts, and the places of each moment on each staff.
    std::map<long long, std::map<int, std::vector<std::pair<int32_t, std::string>>>> places;
    std::vector<std::pair<VoiceSymbol*, std::string>> symbols;
    int staffNumber = 0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
        ++staffNumber;
        const std::string at = Place(systemNumber, measureNumber, staffNumber);
        for (StaffMeasureSymbol* sign : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (sign->GetGlyph())
                AddObject(sign, dynamic_cast<Dinamiche*>(sign) ? Kind::Dynamics : Kind::Sign, sign, at, {},
                          pieces);
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            double moment = 0;
            int count = 0;
            for ([[maybe_unused]] VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                ++count;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                Timing timing{voice, cell->GetStaff(), staffNumber, moment, false, false};
                if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    timing.grace = dynamic_cast<GraceChord*>(chord) != nullptr;
                    chordTimings[chord] = timing;
                    if (ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord)) {
                        const bool byHand = StandsAsPlacedByHand(placedByHand, symbol, holder->GetX());
                        if (byHand) handPlaced.insert(holder);
                        if (!timing.grace && !byHand)
                            places[MomentKey(moment)][staffNumber].emplace_back(holder->GetX(),
                                                                                "chord " + at);
                        symbols.emplace_back(symbol, at + " @" + std::to_string(holder->GetX()));
                    }
                } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                    timing.measureRest = count == 1;
                    const bool byHand = StandsAsPlacedByHand(placedByHand, symbol, rest->GetOffset().h);
                    if (byHand) handPlaced.insert(rest);
                    if (!rest->IsHidden()) {
                        AddObject(rest, Kind::Rest, rest, at + " @" + std::to_string(rest->GetOffset().h),
                                  timing, pieces);
                        if (!timing.measureRest && !byHand)
                            places[MomentKey(moment)][staffNumber].emplace_back(rest->GetOffset().h,
                                                                                "rest " + at);
                    }
                    for (auto* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                        if (auto* dot = dynamic_cast<Dot*>(attribute))
                            AddObject(dot, Kind::Dot, rest, at, timing, pieces);
                }
                for (auto* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                        const size_t before = pieces.size();
                        AddObject(lyric, Kind::Syllable, lyric,
                                  at + " \"" + std::string(lyric->GetText()) + "\"", timing, pieces);
                        if (pieces.size() == before) continue;
                        pieces.back().line = lyric->GetOffset().v;
                        pieces.back().staff = cell->GetStaff();
                    }
                if (!timing.grace) moment += SymbolDuration(symbol);
            }
        }
    }
    // The chords, drawn once each, with their dots and beams.
    std::set<ChordSymbol*> drawn;
    for (const auto& [symbol, at] : symbols) {
        ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(static_cast<Chords*>(symbol));
        if (drawn.insert(holder).second) {
            AddChordSymbol(holder, at, pieces);
            CheckStem(holder, at, pieces);
            for (Stem* stem : Children<ChordSymbolStemRel>(holder))
                for (auto* attribute : Children<BeamSymbolAttributeRel>(stem))
                    if (auto* marker = dynamic_cast<BeamMarker*>(attribute))
                        if (Beam* beam = BeamBeamMarkerRel::GetBeam(marker))
                            beamMeasures[beam].insert(measureAt);
        }
        for (auto* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* dot = dynamic_cast<Dot*>(attribute))
                AddObject(dot, Kind::Dot, holder, at, chordTimings[static_cast<Chords*>(symbol)], pieces);
    }
    AddBarLines(measure, system, measureAt, pieces);
    CheckOutside(measure, system, pieces, first);
    // The chords and rests of one moment stand in line across the staves.
    for (const auto& [moment, staves] : places)
        for (auto a = staves.begin(); a != staves.end(); ++a)
            for (auto b = std::next(a); b != staves.end(); ++b) {
                int32_t nearest = INT32_MAX;
                for (const auto& [x, nameA] : a->second)
                    for (const auto& [y, nameB] : b->second)
                        nearest = std::min(nearest, std::abs(x - y));
                if (nearest > kInLine) {
                    std::ostringstream fault;
                    fault << a->second.front().second << " at " << a->second.front().first << " and "
                          << b->second.front().second << " at " << b->second.front().first
                          << " start together (" << double(moment) / kMomentScale
                          << " of a whole into the measure) but do not stand in line";
                    faults.push_back(fault.str());
                }
            }
}

void PageWalk::Walk() {
    int systemNumber = 0;
    for (System* system : Children<PageSystemRel>(page)) {
        ++systemNumber;
        systems.emplace_back();
        int measureNumber = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            WalkMeasure(systemNumber, ++measureNumber, measure, system);
        CheckMeetings(systems.back());
        CheckWords(systems.back());
        CheckTouches(systems.back());
    }
    for (const auto& [beam, measures] : beamMeasures)
        if (measures.size() > 1)
            faults.push_back("a beam runs across a bar line, from measure " + *measures.begin() + " to " +
                             *measures.rbegin());
}

} // namespace

std::vector<std::string> EngravingFaults(Page* page, const SymbolPlaces& placedByHand) {
    PageWalk walk(page, placedByHand);
    walk.Walk();
    return walk.faults;
}
