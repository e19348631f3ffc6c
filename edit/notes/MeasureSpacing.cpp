#include "edit/notes/MeasureSpacing.h"

#include "edit/notes/MeasureMoments.h"
#include "edit/notes/SideBySideChords.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Liriche.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Dot.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/GenericNote.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/DebugChecks.h"
#include "platform/KindCast.h"
#include "store/HeldMemos.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace {
// The names of this source, apart from those of the other sources that a
// unity batch compiles with it.
namespace in_measure_spacing {

constexpr int32_t kPlacesPerMeasure = 1000;
constexpr double kPlacesPerMeasureD = 1000.0;
// Where a whole rest stands in a measure not drawn: the middle of its usable width.
constexpr int32_t kCentre = 500;
// The room kept between two drawn symbols: thousandths of the line space.
constexpr int32_t kClearance = 150;
// The room kept after a flag or a dot, and between a symbol and a bar line:
// closer, they read as touching the head, sign or line after them.
constexpr int32_t kFlagClearance = 300;
constexpr int32_t kPerLineSpace = 1000;
// The line spaces a whole note's time takes in a measure spaced as a
// musician likes it (a quarter two and a half): a system's width goes to
// its measures by this room for each moment's time, besides their ink.
constexpr int32_t kRoomPerWholeNote = 10;
// An empty measure keeps at least this many line spaces of room.
constexpr int32_t kEmptyRoomLineSpaces = 4;
// The halvings that find how much of their durations' shares the moments
// keep where the drawn symbols push some of them right.
constexpr int kShareSteps = 24;
constexpr size_t kNone = SIZE_MAX;
// A voice shorter than its meter by more than this (whole notes) is not full.
constexpr double kOpenEndTolerance = 0.0001;
// Chords and rests are drawn after the header measured at this line space.
constexpr int32_t kVoiceSymbolHeaderScale = 100;

// What a symbol draws left and right of its anchor (the page x of its
// place), page units.
struct Extent {
    int32_t left = 0;
    int32_t right = 0;
};

Extent ExtentAround(const Rect& box, int32_t anchor) {
    if (box.EmptyRect()) return {};
    return Extent{std::max(0, anchor - box.left), std::max(0, box.right - anchor)};
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.EmptyRect()) return b;
    if (b.EmptyRect()) return a;
    return a.RectUnion(b);
}

// The dots of a chord or rest on the page.
Rect DotBox(GraphicPort* port, VoiceSymbol* symbol) {
    Rect box{0, 0, 0, 0};
    for (VoiceSymbolAttribute* attribute : LinkedChildrenOf<VoiceSymbolAttributeRel>(symbol))
        if (auto* dot = dynamic_cast<Dot*>(attribute)) {
            RectList rects;
            dot->AddBoundsToRegion(port, nullptr, rects, nullptr);
            for (const Rect& rect : rects)
                box = Union(box, rect);
        }
    return box;
}

// What a chord inks on the page with its accidentals and dots, around `box`,
// what its stems, heads and flags ink (GetInkBounds).
Rect ChordBoxAround(GraphicPort* port, Chords* chord, Rect box) {
    for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
        for (NoteAttribute* attribute : LinkedChildrenOf<GenericNoteAttributeRel>(note))
            if (auto* accidental = dynamic_cast<Accident*>(attribute))
                box = Union(box, accidental->GetPageBounds(port));
    return Union(box, DotBox(port, chord));
}

// What a chord inks on the page, with its accidentals and dots.
Rect ChordBox(GraphicPort* port, Chords* chord) {
    return ChordBoxAround(port, chord, chord->GetInkBounds(port));
}

Rect SymbolBox(GraphicPort* port, VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol))
        return Union(rest->GetPageBounds(port), DotBox(port, symbol));
    if (auto* chord = KindCast<Chords>(symbol)) return ChordBox(port, chord);
    return Rect{0, 0, 0, 0};
}

// The stored place of a voice symbol: a chord's through the stem of its first
// note, a rest's own.
int32_t StoredPlace(VoiceSymbol* symbol) {
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol)) return rest->GetOffset().h;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* note : LinkedChildrenOf<ChordNoteRel>(chord))
            if (Stem* stem = StemNoteRel::GetStem(note)) return stem->GetPlacement().x;
    return 0;
}

// Moves every stem of the chord to the place, keeping its length; true when
// one of them stood elsewhere.
bool PlaceStems(Chords* chord, int32_t place) {
    ChordSymbol* chordSymbol = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
    if (!chordSymbol) return false;
    bool moved = false;
    for (Stem* stem : LinkedChildrenOf<ChordSymbolStemRel>(chordSymbol)) {
        const Stem::Placement placement = stem->GetPlacement();
        if (placement.x != place) moved = true;
        stem->SetPlacement(place, placement.length);
    }
    return moved;
}

// A measure staff with what turns its places into page x.
struct SpacingCell {
    MeasureStaff* measureStaff = nullptr;
    int32_t lineSpace = 0;
    int32_t header = 0;
    int32_t room = 0; // page units from place 0 to the bar line
    int32_t left = 0;
    int32_t width = 0;
    int32_t originH = 0;
    int32_t gap = 0;     // the clearance between drawn symbols
    int32_t apart = 0;   // the clearance after a flag or a dot, and before a bar line
    int32_t barline = 0; // how far the right barline's drawing reaches into the measure

    // The clearance after a symbol that draws `right` right of its place,
    // its heads or rest `body`: a flag or a dot that reaches past them
    // keeps further off what follows, which it would seem to touch.
    int32_t After(int32_t right, int32_t body) const { return right - body > gap ? apart : gap; }
    bool drawn = false;

    int32_t PageX(int32_t place) const { return PageXAfter(header, place); }
    // The measure's left and right edges, as PageX gives places.
    int32_t LeftX() const { return left - originH; }
    int32_t RightX() const { return left + width - originH; }
    // A clef change is placed after the header measured at its staff's line space.
    int32_t ClefPageX(int32_t place) const { return PageXAfter(clefHeader, place); }
    // The places a distance on the page takes, rounded up.
    int32_t Places(int64_t distance) const {
        if (room <= 0 || distance <= 0) return 0;
        return static_cast<int32_t>((distance * kPlacesPerMeasure + room - 1) / room);
    }
    // The greatest place whose page x is not beyond x.
    int32_t PlaceAt(int32_t x) const { return PlaceAtAfter(header, x); }
    int32_t ClefPlaceAt(int32_t x) const { return PlaceAtAfter(clefHeader, x); }

    int32_t clefHeader = 0;

    // The places a stem moves for a distance on the page: a stem's places
    // count the width after the header measured at its staff's line space,
    // as its heads' width does, so a stem moved by a head's width stands on
    // the line of the stem beside it.
    int32_t StemPlaces(int32_t distance) const {
        const int32_t usable = width - clefHeader;
        if (usable <= 0 || distance <= 0) return 0;
        return static_cast<int32_t>(int64_t(distance) * kPlacesPerMeasure / usable);
    }

private:
    int32_t PageXAfter(int32_t before, int32_t place) const {
        return DrawPatch::MeasurePageX(left, width, before, place) - originH;
    }
    int32_t PlaceAtAfter(int32_t before, int32_t x) const {
        const int32_t span = width - before;
        if (span <= 0) return 0;
        auto place =
            static_cast<int32_t>(std::floor((x - PageXAfter(before, 0)) * kPlacesPerMeasureD / span));
        while (PageXAfter(before, place) > x)
            --place;
        while (PageXAfter(before, place + 1) <= x)
            ++place;
        return place;
    }
};

void MeasureGeometry(GraphicPort* port, Measure* measure, SpacingCell& cell) {
    Staff* staff = cell.measureStaff->GetStaff();
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    cell.drawn = staff && page;
    if (!cell.drawn) return;
    cell.lineSpace = staff->GetLineSpace();
    cell.header = MeasureHeaderWidths::Header(port, measure, kVoiceSymbolHeaderScale);
    cell.clefHeader = MeasureHeaderWidths::Header(port, measure, cell.lineSpace);
    cell.left = measure->GetLeft();
    cell.width = measure->GetWidth();
    cell.room = std::max(0, cell.width - cell.header);
    cell.originH = DrawContextGeometry::OriginH(system, page);
    cell.gap = cell.lineSpace * kClearance / kPerLineSpace;
    cell.apart = cell.lineSpace * kFlagClearance / kPerLineSpace;
    cell.barline = measure->RightBarlineReach(port);
}

// The widest head a chord draws at the line space, page units; 0 for a rest.
int32_t WidestHeadOf(GraphicPort* port, VoiceSymbol* symbol, int32_t lineSpace) {
    int32_t widest = 0;
    if (auto* chord = KindCast<Chords>(symbol))
        for (GenericNote* generic : LinkedChildrenOf<ChordNoteRel>(chord))
            if (auto* note = KindCast<Note>(generic); note && note->GetHead()) {
                Rect head{};
                note->GetHead()->GetBounds(head, port, lineSpace, note->GetSize());
                widest = std::max(widest, head.right - head.left);
            }
    return widest;
}

// The head a symbol gives its moment: a chord its widest head, a rest the
// widest head of its staff's chords (a rest takes the room of a head, as a
// note in its place would). Two consecutive moments stand at least the
// wider of their heads, and a clearance, apart.
int32_t MomentHead(GraphicPort* port, VoiceSymbol* symbol, int32_t lineSpace, int32_t staffHead) {
    return KindCast<Chords>(symbol) ? WidestHeadOf(port, symbol, lineSpace) : staffHead;
}

std::vector<SpacingCell> CellsOf(GraphicPort* port, Measure* measure) {
    std::vector<SpacingCell> cells;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure)) {
        SpacingCell cell;
        cell.measureStaff = measureStaff;
        MeasureGeometry(port, measure, cell);
        cells.push_back(cell);
    }
    return cells;
}

Extent ExtentOf(GraphicPort* port, const SpacingCell& cell, VoiceSymbol* symbol) {
    if (!cell.drawn) return {};
    return ExtentAround(SymbolBox(port, symbol), cell.PageX(StoredPlace(symbol)));
}

// The clef changes of a measure staff.
std::vector<MovingClaf*> ClefChangesOf(MeasureStaff* measureStaff) {
    std::vector<MovingClaf*> clefs;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) clefs.push_back(clef);
    return clefs;
}

int32_t ClefPlace(MovingClaf* clef) {
    Point offset;
    clef->GetOffset(offset);
    return offset.h;
}

Extent ClefExtent(GraphicPort* port, const SpacingCell& cell, MovingClaf* clef) {
    if (!cell.drawn) return {};
    RectList rects;
    clef->AddBoundsToRegion(port, nullptr, rects, nullptr);
    Rect box{0, 0, 0, 0};
    for (const Rect& rect : rects)
        box = Union(box, rect);
    return ExtentAround(box, cell.ClefPageX(ClefPlace(clef)));
}

// One chord or rest that is no grace chord.
struct Regular {
    VoiceSymbol* symbol = nullptr;
    size_t cell = 0;
    Voice* voice = nullptr;
    double time = 0.0;              // whole notes from the measure's start
    int32_t durationPlace;          // where the voice's durations alone put it
    bool centred = false;           // a whole rest
    int32_t centredPlace = kCentre; // where a whole rest's ink is centred in its measure
    size_t moment = kNone;
    Extent extent;
    int32_t ownLeft = 0;        // what its heads alone draw left of its place
    int32_t bodyRight = 0;      // what its heads or its rest alone draw right of its place
    int32_t accidentalRoom = 0; // thousandths its accidentals ask after the symbol before
    size_t graceRun = kNone;    // the grace chords right before it
    size_t previous = kNone;    // the regular symbol before it in its voice
    int32_t shift = 0;          // page units right of its moment's place: beside another voice's chord
    bool openEnd = false;       // the last of a voice that ends before its measure's meter
};

// Consecutive grace chords of a voice.
struct GraceRun {
    std::vector<Chords*> chords;
    std::vector<int32_t> durationPlaces;
    std::vector<Extent> extents;
    size_t cell = 0;
    Voice* voice = nullptr;
    size_t previous = kNone;  // the regular symbol before the run
    size_t following = kNone; // the one after it
    int32_t width = 0;        // page units, the clearances between them included
};

struct ClefChange {
    MovingClaf* clef = nullptr;
    size_t cell = 0;
    Extent extent;
    size_t moment = kNone; // the first moment of its staff after it
};

// What one staff needs at one moment.
struct CellMoment {
    size_t moment = 0;
    int32_t symbolsLeft = 0; // the moment's symbols with their grace runs
    int32_t left = 0;        // the same with a clef change before them
    int32_t right = 0;
    int32_t bodyRight = 0; // the heads and rests alone
    int32_t leadLeft = 0;  // what the first moment of a staff needs of the room after the header
};

struct Need {
    size_t from = 0;
    size_t to = 0;
    int32_t distance = 0; // page units
    size_t cell = 0;
    int32_t places = 0; // and thousandths of the usable width besides
};

// The width of a regular symbol's drawing in places, as the layout by
// durations measures it for the grace notes after it.
int32_t BodyPlaces(GraphicPort* port, const SpacingCell& cell, VoiceSymbol* symbol, Measure* measure) {
    if (!cell.drawn || cell.room <= 0) return 0;
    Rect bounds{0, 0, 0, 0};
    if (auto* rest = KindCastUnless<Pause, Chords>(symbol))
        bounds = rest->GetGlyphRect(port, measure->GetLeft(), measure->GetWidth(), 0);
    else if (auto* chord = KindCast<Chords>(symbol))
        bounds = chord->GetInkBounds(port);
    return static_cast<int32_t>((bounds.right - bounds.left) * kPlacesPerMeasureD / cell.room);
}

// A syllable of a line of lyrics (a verse) under a staff, read at its
// symbol's moment: a line of lyrics is one height below one staff.
struct Syllable {
    size_t cell = 0;
    int32_t line = 0; // the lyric's first baseline below the system's top
    size_t moment = 0;
    Extent extent;     // its ink left and right of its moment's place
    int32_t space = 0; // the room that keeps it apart from the next word
};

class MeasureLayout {
public:
    MeasureLayout(GraphicPort* port, Measure* measure) : _port(port), _measure(measure) {}

    MeasureSpacing::Outcome Lay(VoiceSymbol* exempt, bool crossStaffShift,
                                const std::vector<MeasureStaff*>* only) {
        _only = only;
        _laying = true;
        if (!Collect()) return {};
        std::vector<int32_t> places;
        MeasureSpacing::Outcome outcome;
        outcome.fits = Solve(places);
        if (!outcome.fits) places = Squeezed();
        Write(places, exempt, crossStaffShift, outcome);
        return outcome;
    }

    // Whether the symbols, where they stand, keep everything the layout
    // keeps: each moment's room from the one before, from the header and
    // before the bar line, and the clef changes clear of the notes.
    bool Holds() {
        if (!Collect()) return true;
        std::vector<int32_t> current(_moments.size(), INT32_MAX);
        // Chords set beside others stand right of their moment's place.
        for (const Regular& regular : _regulars)
            if (!regular.centred)
                current[regular.moment] = std::min(current[regular.moment], StoredPlace(regular.symbol));
            else if (Writes(regular.cell) && StoredPlace(regular.symbol) != regular.centredPlace)
                return false;
        for (size_t m = 0; m < current.size(); ++m) {
            if (current[m] < _cells[_leadCell[m]].Places(_leads[m]) || current[m] > Upper(m)) return false;
            if (m > 0 && current[m] <= current[m - 1]) return false;
        }
        for (const Need& need : _needs)
            if (current[need.to] - current[need.from] < need.places + _cells[need.cell].Places(need.distance))
                return false;
        for (const ClefChange& clef : _clefs)
            if (ClefPlaceFor(clef, current) != ClefPlace(clef.clef)) return false;
        return true;
    }

    // The page widths the measure needs, its header included (Widths).
    MeasureSpacing::Widths Needed() {
        const bool collected = Collect();
        int32_t lineSpace = 0;
        for (const SpacingCell& cell : _cells)
            if (cell.drawn) lineSpace = std::max(lineSpace, cell.lineSpace);
        const double perWhole = double(kRoomPerWholeNote) * lineSpace;
        const double length = std::max(MeterLength(_measure), _length);
        // An empty measure, or one whose rests fill it, is as wide as its meter's time asks.
        const auto timeRoom = static_cast<int32_t>(
            std::ceil(perWhole * length * kPlacesPerMeasureD / std::max(1, UsableThousandths())));
        const int32_t emptyRoom = kEmptyRoomLineSpaces * lineSpace;
        MeasureSpacing::Widths widths;
        widths.least = HeaderWidth() +
                       (collected && !_moments.empty() ? std::max(emptyRoom, RoomNeeded(0.0)) : emptyRoom);
        widths.wanted =
            HeaderWidth() +
            (collected && !_moments.empty() ? std::max(timeRoom, RoomNeeded(perWhole)) : timeRoom);
        widths.wanted = std::max(widths.wanted, widths.least);
        widths.header = HeaderWidth();
        return widths;
    }

private:
    GraphicPort* _port;
    Measure* _measure;

    // Collects the measure's symbols and what they need; false when it has none.
    bool Collect() {
        _cells = CellsOf(_port, _measure);
        const MeasureMoments moments(_measure);
        _moments = moments.Times();
        const std::vector<MeasureMoments::Start>& starts = moments.Starts();
        for (size_t from = 0, to = 0; from < starts.size(); from = to) {
            while (to < starts.size() && starts[to].voice == starts[from].voice)
                ++to;
            CollectVoice(CellOf(starts[from].measureStaff), {starts.begin() + from, starts.begin() + to});
        }
        if (_regulars.empty() && _runs.empty()) return false;
        SetSideBySide();
        MeasureExtents();
        CentreWholeRests();
        BuildNeeds();
        BuildSyllableNeeds();
        IndexNeeds();
        return true;
    }

    std::vector<SpacingCell> _cells;
    std::vector<Regular> _regulars;
    std::vector<GraceRun> _runs;
    std::vector<ClefChange> _clefs;
    std::vector<double> _moments;
    // The time the measure's voices lay their durations out over: its
    // meter's, or the longest voice's where one overfills it.
    double _length = 0.0;
    std::vector<std::vector<CellMoment>> _cellMoments; // per cell, in time order
    std::vector<Need> _needs;
    std::vector<std::vector<size_t>> _needsInto; // per moment, the needs that end at it
    const std::vector<MeasureStaff*>* _only = nullptr;
    // Laying out (not measuring what the measure needs): the signs of
    // chords set side by side move with them.
    bool _laying = false;
    std::vector<bool> _signsMoved; // per cell

    // Whether the symbols of the cell are to be moved.
    bool Writes(size_t cell) const {
        return !_only || std::find(_only->begin(), _only->end(), _cells[cell].measureStaff) != _only->end();
    }
    std::vector<int32_t> _leads; // per moment, page units after place 0
    std::vector<int32_t> _tails; // per moment, page units before the bar line
    std::vector<size_t> _leadCell, _tailCell;

    size_t CellOf(MeasureStaff* measureStaff) const {
        for (size_t cell = 0; cell < _cells.size(); ++cell)
            if (_cells[cell].measureStaff == measureStaff) return cell;
        return 0;
    }

    // The voice's symbols, read at their moments, with the places its
    // durations alone give them (where the grace notes between them go).
    void CollectVoice(size_t cell, const std::vector<MeasureMoments::Start>& starts) {
        Voice* voice = starts.front().voice;
        std::vector<VoiceSymbol*> symbols;
        for (const MeasureMoments::Start& start : starts)
            symbols.push_back(start.symbol);
        double total = 0.0;
        const double length = VoiceExceedsMeter(voice, total) ? total : MeterLength(_measure);
        _length = std::max(_length, length);
        const int32_t usable = UsableThousandths();
        int32_t next = 0, previous = 0, previousWidth = 0;
        size_t previousRegular = kNone, pendingRun = kNone;
        for (size_t i = 0; i < symbols.size();) {
            if (starts[i].grace) {
                pendingRun =
                    CollectGraceRun(cell, voice, symbols, i, previousRegular, previous, previousWidth);
                continue;
            }
            VoiceSymbol* symbol = symbols[i];
            Regular regular;
            regular.symbol = symbol;
            regular.cell = cell;
            regular.voice = voice;
            regular.time = starts[i].time;
            regular.centred = starts[i].centred;
            regular.moment = starts[i].moment;
            regular.previous = previousRegular;
            regular.graceRun = pendingRun;
            if (auto* chord = KindCast<Chords>(symbol); chord && gNoteLayout.spacingGuard) {
                const int32_t room = ChordAccidentalRoom(chord);
                if (next - previous < room) next = previous + room;
                regular.accidentalRoom = room;
            }
            regular.durationPlace = next;
            if (pendingRun != kNone) _runs[pendingRun].following = _regulars.size();
            pendingRun = kNone;
            previousRegular = _regulars.size();
            _regulars.push_back(regular);
            const double duration = SymbolDuration(symbol);
            previous = next;
            previousWidth = length > 0.0 ? static_cast<int32_t>(usable * duration / length) : 0;
            next += previousWidth;
            ++i;
        }
        if (previousRegular != kNone && total < MeterLength(_measure) - kOpenEndTolerance)
            _regulars[previousRegular].openEnd = true;
    }

    // The run of grace chords from i on, placed as the layout by durations
    // places it: in the room the symbol before leaves of its width, or in the
    // first-note gap at the start. Returns the run's index; i passes it.
    size_t CollectGraceRun(size_t cell, Voice* voice, const std::vector<VoiceSymbol*>& symbols, size_t& i,
                           size_t previousRegular, int32_t previous, int32_t previousWidth) {
        GraceRun run;
        run.cell = cell;
        run.voice = voice;
        run.previous = previousRegular;
        size_t end = i;
        while (end < symbols.size() && MeasureMoments::IsGraceChord(symbols[end]))
            ++end;
        const auto count = static_cast<int32_t>(end - i);
        int32_t place = 0, step = 0;
        if (previousRegular != kNone) {
            const int32_t body = std::min(
                BodyPlaces(_port, _cells[cell], _regulars[previousRegular].symbol, _measure), previousWidth);
            step = (previousWidth - body) / count;
            place = previous + body;
        } else {
            step = gPageLayout.meterNoteGap / count;
        }
        for (; i < end; ++i) {
            run.chords.push_back(KindCast<Chords>(symbols[i]));
            run.durationPlaces.push_back(place);
            place += step;
        }
        _runs.push_back(run);
        return _runs.size() - 1;
    }

    // The chords of several voices that strike together on a staff, set
    // beside each other where their heads would meet; each keeps its shift
    // right of the moment's place.
    void SetSideBySide() {
        _signsMoved.assign(_cells.size(), false);
        // The chord symbols of each staff and moment, in the voices' order.
        std::map<std::pair<size_t, size_t>, std::vector<ChordSymbol*>> striking;
        for (const Regular& regular : _regulars)
            if (ChordSymbol* symbol = ChordSymbolOf(regular)) {
                std::vector<ChordSymbol*>& chords = striking[{regular.cell, regular.moment}];
                if (std::find(chords.begin(), chords.end(), symbol) == chords.end()) chords.push_back(symbol);
            }
        std::map<ChordSymbol*, int32_t> shifts;
        for (const auto& [at, chords] : striking) {
            const SpacingCell& cell = _cells[at.first];
            Staff* staff = cell.measureStaff->GetStaff();
            if (chords.size() < 2 || !cell.drawn || !staff) continue;
            // The signs are set only where the layout moves the stems too.
            bool signsMoved = false;
            const std::vector<int32_t> each = SideBySideChords::Arrange(
                _port, staff, chords, cell.gap, _laying && Writes(at.first) ? &signsMoved : nullptr);
            if (signsMoved) _signsMoved[at.first] = true;
            for (size_t k = 0; k < chords.size(); ++k)
                shifts[chords[k]] = each[k];
        }
        for (Regular& regular : _regulars)
            if (auto found = shifts.find(ChordSymbolOf(regular)); found != shifts.end())
                regular.shift = found->second;
    }
    static ChordSymbol* ChordSymbolOf(const Regular& regular) {
        auto* chord = KindCast<Chords>(regular.symbol);
        return chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
    }

    // A whole rest alone in its measure (a whole-bar rest) stands with its
    // ink centred between where the measure's music starts, after the ink of
    // the clef, key and time signature that open it (else its left edge, the
    // bar line before it), and the ink of its closing bar line: the one
    // place every door that lays a measure out gives it.
    void CentreWholeRests() {
        for (Regular& regular : _regulars) {
            const SpacingCell& cell = _cells[regular.cell];
            if (!regular.centred || !cell.drawn || cell.room <= 0) continue;
            const int32_t start = std::max(cell.LeftX(), HeaderInkRight(regular.cell));
            const int32_t end = cell.RightX() - cell.barline;
            const int32_t middle = start + (end - start) / 2;
            // The rest's ink stands `extent` around its anchor.
            const int32_t anchor = middle - (regular.extent.right - regular.extent.left) / 2;
            regular.centredPlace = std::clamp(cell.PlaceAt(anchor), 0, kPlacesPerMeasure);
        }
    }
    // The right edge of the ink of the clefs, key and time signatures at the
    // start of the cell's measure staff; INT32_MIN without them.
    int32_t HeaderInkRight(size_t index) const {
        const SpacingCell& cell = _cells[index];
        int32_t right = INT32_MIN;
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(cell.measureStaff)) {
            if (!dynamic_cast<StaticClaf*>(symbol) && !dynamic_cast<ClafSignature*>(symbol) &&
                !dynamic_cast<TimeSignature*>(symbol))
                continue;
            RectList rects;
            symbol->AddBoundsToRegion(_port, nullptr, rects, nullptr);
            for (const Rect& rect : rects)
                if (!rect.EmptyRect()) right = std::max(right, rect.right);
        }
        return right;
    }

    // The widest head of the chords of each staff of the measure, page units.
    std::vector<int32_t> HeadWidths() const {
        std::vector<int32_t> widths(_cells.size(), 0);
        for (const Regular& regular : _regulars)
            if (_cells[regular.cell].drawn)
                widths[regular.cell] =
                    std::max(widths[regular.cell],
                             WidestHeadOf(_port, regular.symbol, _cells[regular.cell].lineSpace));
        return widths;
    }

    // What each symbol draws left and right of its moment's place.
    void MeasureExtents() {
        const std::vector<int32_t> heads = HeadWidths();
        for (Regular& regular : _regulars) {
            const SpacingCell& cell = _cells[regular.cell];
            auto* chord = cell.drawn ? KindCast<Chords>(regular.symbol) : nullptr;
            // A chord's own ink is measured once, for its extent with its
            // signs and for its own left, and its heads with it.
            ChordSymbol* holder = chord ? ChordSymbolChordRel::GetChordSymbol(chord) : nullptr;
            const ChordSymbol::InkAndHeads drawn =
                holder ? holder->GetInkAndHeadBounds(_port) : ChordSymbol::InkAndHeads{};
            const Rect& ink = drawn.ink;
            const int32_t anchor = chord ? cell.PageX(StoredPlace(chord)) : 0;
            regular.extent = chord ? ExtentAround(ChordBoxAround(_port, chord, ink), anchor)
                                   : ExtentOf(_port, cell, regular.symbol);
            // A rest takes at least the room of a head, as a note in its
            // place would: an eighth or shorter rest is narrower, and
            // rests one after another would run into each other.
            if (KindCastUnless<Pause, Chords>(regular.symbol))
                regular.extent.right = std::max(regular.extent.right, heads[regular.cell]);
            regular.bodyRight = regular.extent.right;
            if (auto* rest = KindCastUnless<Pause, Chords>(regular.symbol); rest && cell.drawn)
                regular.bodyRight =
                    std::max(ExtentAround(rest->GetPageBounds(_port), cell.PageX(StoredPlace(rest))).right,
                             heads[regular.cell]);
            if (chord) {
                regular.ownLeft = ExtentAround(ink, anchor).left;
                if (holder) regular.bodyRight = ExtentAround(drawn.heads, anchor).right;
            }
            regular.extent.left -= regular.shift;
            regular.extent.right += regular.shift;
            regular.ownLeft -= regular.shift;
            regular.bodyRight += regular.shift;
        }
        for (GraceRun& run : _runs) {
            const SpacingCell& cell = _cells[run.cell];
            for (Chords* chord : run.chords) {
                run.extents.push_back(ExtentOf(_port, cell, chord));
                run.width += run.extents.back().left + run.extents.back().right;
            }
            run.width += cell.gap * static_cast<int32_t>(run.chords.size() - 1);
        }
        for (size_t cell = 0; cell < _cells.size(); ++cell)
            for (MovingClaf* clef : ClefChangesOf(_cells[cell].measureStaff)) {
                ClefChange change;
                change.clef = clef;
                change.cell = cell;
                change.extent = ClefExtent(_port, _cells[cell], clef);
                // The clef is read by the symbols that stand after it: one
                // at a chord's very place comes after that chord.
                for (const Regular& regular : _regulars)
                    if (regular.cell == cell && !regular.centred &&
                        StoredPlace(regular.symbol) > ClefPlace(clef))
                        change.moment = std::min(change.moment, regular.moment);
                _clefs.push_back(change);
            }
    }

    // What each staff needs at each of its moments, and the distances that
    // follow between moments, after the header and before the bar line.
    void BuildNeeds() {
        const size_t count = _moments.size();
        _cellMoments.assign(_cells.size(), {});
        _leads.assign(count, 0);
        _tails.assign(count, 0);
        _leadCell.assign(count, 0);
        _tailCell.assign(count, 0);
        // Each staff's moments, found by the moment: one per staff and moment.
        std::vector<std::vector<size_t>> slot(_cells.size(), std::vector<size_t>(count, kNone));
        for (const Regular& regular : _regulars) {
            if (regular.centred) continue;
            std::vector<CellMoment>& moments = _cellMoments[regular.cell];
            size_t& at = slot[regular.cell][regular.moment];
            if (at == kNone) {
                at = moments.size();
                moments.push_back(CellMoment{regular.moment});
            }
            CellMoment& moment = moments[at];
            const int32_t gap = _cells[regular.cell].gap;
            int32_t left = regular.extent.left;
            // The header ends with the first-note gap, which accidentals may
            // take up to the clearance that keeps them off the bar line; a
            // note at the first place hangs its head into it, as far as one
            // head reaches left of its stem, whatever the gap (heads on
            // both sides of the stem and their signs stand clear of it too).
            const int32_t free = gPageLayout.meterNoteGap - _cells[regular.cell].apart;
            const int32_t hang = std::min(
                regular.ownLeft, WidestHeadOf(_port, regular.symbol, _cells[regular.cell].lineSpace));
            int32_t lead = std::max(0, left - std::max(hang, free));
            if (regular.graceRun != kNone) {
                left += _runs[regular.graceRun].width + gap;
                lead = left;
            }
            moment.symbolsLeft = std::max(moment.symbolsLeft, left);
            moment.leadLeft = std::max(moment.leadLeft, lead);
            moment.right = std::max(moment.right, regular.extent.right);
            moment.bodyRight = std::max(moment.bodyRight, regular.bodyRight);
        }
        for (size_t cell = 0; cell < _cells.size(); ++cell) {
            std::vector<CellMoment>& moments = _cellMoments[cell];
            std::sort(moments.begin(), moments.end(),
                      [](const CellMoment& a, const CellMoment& b) { return a.moment < b.moment; });
            for (CellMoment& moment : moments)
                moment.left = moment.symbolsLeft;
            for (const ClefChange& clef : _clefs) {
                if (clef.cell != cell || clef.moment == kNone || slot[cell][clef.moment] == kNone) continue;
                auto at = std::find_if(moments.begin(), moments.end(),
                                       [&](const CellMoment& each) { return each.moment == clef.moment; });
                at->left += clef.extent.left + clef.extent.right + _cells[cell].gap;
                at->leadLeft = at->left;
            }
            if (moments.empty()) continue;
            const SpacingCell& at = _cells[cell];
            Lead(moments.front().moment, moments.front().leadLeft, cell);
            for (size_t i = 1; i < moments.size(); ++i) {
                const CellMoment& before = moments[i - 1];
                _needs.push_back(
                    Need{before.moment, moments[i].moment,
                         before.right + at.After(before.right, before.bodyRight) + moments[i].left, cell});
            }
            Tail(moments.back().moment, moments.back().right + at.apart + at.barline, cell);
        }
        BuildOpenEndNeeds();
        BuildColumnNeeds();
        // With the accidental spacing switch set, a chord stands at least
        // the room its accidentals ask right of the symbol before it.
        for (const Regular& regular : _regulars)
            if (regular.accidentalRoom > 0 && regular.previous != kNone && !regular.centred &&
                !_regulars[regular.previous].centred)
                _needs.push_back(Need{_regulars[regular.previous].moment, regular.moment, 0, regular.cell,
                                      regular.accidentalRoom});
    }
    void Lead(size_t moment, int32_t room, size_t cell) {
        if (room <= _leads[moment]) return;
        _leads[moment] = room;
        _leadCell[moment] = cell;
    }
    void Tail(size_t moment, int32_t room, size_t cell) {
        if (room <= _tails[moment]) return;
        _tails[moment] = room;
        _tailCell[moment] = cell;
    }

    // A voice that ends before its measure's meter keeps after its last
    // symbol the room of a head before the bar line, however tight the
    // measure: the room where the user clicks its next note in. Laid out
    // no wider than its symbols, a measure would end at its last note and
    // leave no place to click the rest of its time into.
    void BuildOpenEndNeeds() {
        const std::vector<int32_t> heads = HeadWidths();
        for (const Regular& regular : _regulars) {
            if (!regular.openEnd || regular.centred || !_cells[regular.cell].drawn) continue;
            const SpacingCell& cell = _cells[regular.cell];
            Tail(regular.moment,
                 regular.extent.right + cell.gap + heads[regular.cell] + cell.gap + cell.barline,
                 regular.cell);
        }
    }

    // Consecutive moments of the measure stand apart on the page however
    // their staves and voices share them: a moment starts clear of what the
    // symbols of the moment before draw to the right on any staff, so that
    // two moments never read as one column where each of them sounds on a
    // staff of its own.
    void BuildColumnNeeds() {
        const size_t count = _moments.size();
        std::vector<int32_t> right(count, 0), heads(count, 0);
        std::vector<size_t> rightCell(count, kNone);
        for (const Regular& regular : _regulars) {
            if (regular.centred || !_cells[regular.cell].drawn) continue;
            const int32_t reach =
                regular.extent.right + _cells[regular.cell].After(regular.extent.right, regular.bodyRight);
            if (rightCell[regular.moment] == kNone || reach > right[regular.moment]) {
                right[regular.moment] = reach;
                rightCell[regular.moment] = regular.cell;
            }
            // Accidentals may reach under the moment before on another
            // staff; the heads and rests may not.
            const bool chord = KindCast<Chords>(regular.symbol) != nullptr;
            heads[regular.moment] =
                std::max(heads[regular.moment], chord ? regular.ownLeft : regular.extent.left);
        }
        for (size_t m = 1; m < count; ++m)
            if (rightCell[m - 1] != kNone)
                _needs.push_back(Need{m - 1, m, right[m - 1] + std::max(0, heads[m]), rightCell[m - 1]});
        // However little a moment's symbols draw (a rest, a head of a narrow
        // staff), two moments stand at least the head of either apart:
        // closer, the two read as one column.
        const std::vector<int32_t> staffHeads = HeadWidths();
        std::vector<int32_t> head(count, 0);
        std::vector<size_t> headCell(count, kNone);
        for (const Regular& regular : _regulars) {
            if (regular.centred || !_cells[regular.cell].drawn) continue;
            const int32_t own =
                MomentHead(_port, regular.symbol, _cells[regular.cell].lineSpace, staffHeads[regular.cell]);
            if (headCell[regular.moment] == kNone || own > head[regular.moment]) {
                head[regular.moment] = own;
                headCell[regular.moment] = regular.cell;
            }
        }
        for (size_t m = 1; m < count; ++m) {
            const size_t wider = head[m] > head[m - 1] ? m : m - 1;
            if (headCell[wider] != kNone && head[wider] > 0)
                _needs.push_back(Need{m - 1, m, head[wider] + _cells[headCell[wider]].gap, headCell[wider]});
        }
    }

    // The words of each line of lyrics stand apart: a syllable ends a word
    // space before the next syllable of its line under its staff begins,
    // whatever moments stand between them, and half a word space inside
    // its measure's bar lines, so that the words of two measures stand a
    // space apart too. A syllable may reach under the clef and key that
    // open its measure: they stand on the staff, the words below it.
    void BuildSyllableNeeds() {
        std::vector<Syllable> syllables;
        for (const Regular& regular : _regulars) {
            const SpacingCell& cell = _cells[regular.cell];
            if (regular.centred || !cell.drawn) continue;
            const int32_t anchor = cell.PageX(StoredPlace(regular.symbol));
            for (VoiceSymbolAttribute* attribute :
                 LinkedChildrenOf<VoiceSymbolAttributeRel>(regular.symbol)) {
                auto* lyric = dynamic_cast<Liriche*>(attribute);
                if (!lyric) continue;
                const Rect ink = lyric->GetPageTextBox(_port);
                if (ink.EmptyRect()) continue;
                Syllable syllable;
                syllable.cell = regular.cell;
                syllable.line = lyric->GetOffset().v;
                syllable.moment = regular.moment;
                syllable.extent =
                    Extent{anchor - ink.left - regular.shift, ink.right - anchor + regular.shift};
                syllable.space = std::max(cell.apart, lyric->WordSpace(_port));
                syllables.push_back(syllable);
            }
        }
        std::sort(syllables.begin(), syllables.end(), [](const Syllable& a, const Syllable& b) {
            return std::tie(a.cell, a.line, a.moment) < std::tie(b.cell, b.line, b.moment);
        });
        for (size_t i = 0; i < syllables.size(); ++i) {
            const Syllable& syllable = syllables[i];
            const SpacingCell& cell = _cells[syllable.cell];
            const bool first =
                i == 0 || syllables[i - 1].cell != syllable.cell || syllables[i - 1].line != syllable.line;
            const bool last = i + 1 == syllables.size() || syllables[i + 1].cell != syllable.cell ||
                              syllables[i + 1].line != syllable.line;
            if (first)
                Lead(syllable.moment, syllable.extent.left + syllable.space / 2 - cell.header, syllable.cell);
            if (last) Tail(syllable.moment, syllable.extent.right + syllable.space / 2, syllable.cell);
            if (first) continue;
            const Syllable& before = syllables[i - 1];
            // Two voices' syllables at one moment stand as one word's.
            if (before.moment == syllable.moment) continue;
            _needs.push_back(
                Need{before.moment, syllable.moment,
                     before.extent.right + std::max(before.space, syllable.space) + syllable.extent.left,
                     syllable.cell});
        }
    }

    // The needs by the moment they end at, so that the moments are found
    // one after another in one pass.
    void IndexNeeds() {
        _needsInto.assign(_moments.size(), {});
        for (size_t i = 0; i < _needs.size(); ++i)
            if (_needs[i].from < _needs[i].to) _needsInto[_needs[i].to].push_back(i);
    }

    // The places of the moments when each stands from the one before at
    // least as far as its time asks at `perWhole` places a whole note, and
    // as far as the needs ask, after the header's leads: the earliest that
    // keep both.
    std::vector<int32_t> Earliest(double perWhole) const {
        std::vector<int32_t> places(_moments.size(), 0);
        for (size_t m = 0; m < places.size(); ++m) {
            int32_t place = std::max(0, _cells[_leadCell[m]].Places(_leads[m]));
            const double since = m == 0 ? _moments[0] : _moments[m] - _moments[m - 1];
            const auto timed = static_cast<int32_t>(perWhole * since);
            place = std::max(place, m == 0 ? timed : places[m - 1] + std::max(1, timed));
            for (size_t index : _needsInto[m]) {
                const Need& need = _needs[index];
                place = std::max(place,
                                 places[need.from] + need.places + _cells[need.cell].Places(need.distance));
            }
            places[m] = place;
        }
        return places;
    }
    int32_t Upper(size_t m) const { return kPlacesPerMeasure - _cells[_tailCell[m]].Places(_tails[m]); }
    // Whether the places keep every moment's room before the bar line, and
    // leave the last one's time its share before the last-note gap.
    bool Fits(const std::vector<int32_t>& places, double perWhole) const {
        for (size_t m = 0; m < places.size(); ++m)
            if (places[m] > Upper(m)) return false;
        if (places.empty()) return true;
        const auto last = static_cast<int32_t>(perWhole * std::max(0.0, _length - _moments.back()));
        return places.back() + last <= UsableThousandths();
    }

    // The places where nothing meets. Each moment stands from the one
    // before at its time's share of the usable width (a whole note taking
    // the usable width over the measure's time), as the durations lay a
    // voice out; where the drawn symbols need more room than their share,
    // the moment moves right, and the shares of every moment are made
    // smaller alike as far as the bar line asks. False (places empty) when
    // the measure has no room for its symbols even at their least distances.
    bool Solve(std::vector<int32_t>& places) const {
        const double most = _length > 0.0 ? UsableThousandths() / _length : 0.0;
        places = Earliest(most);
        if (Fits(places, most)) return true;
        if (!Fits(Earliest(0.0), 0.0)) {
            places.clear();
            return false;
        }
        double low = 0.0, high = most;
        for (int i = 0; i < kShareSteps; ++i) {
            const double middle = (low + high) / 2;
            (Fits(Earliest(middle), middle) ? low : high) = middle;
        }
        places = Earliest(low);
        return true;
    }

    // The earliest places pressed alike into the measure, so far that every
    // moment keeps the room its symbols need before the bar line.
    std::vector<int32_t> Squeezed() const {
        std::vector<int32_t> places = Earliest(0.0);
        double scale = 1.0;
        for (size_t m = 0; m < places.size(); ++m)
            if (places[m] > Upper(m))
                scale = std::min(scale, std::max(0, Upper(m)) / static_cast<double>(places[m]));
        if (scale >= 1.0) return places;
        for (int32_t& place : places)
            place = static_cast<int32_t>(std::floor(place * scale));
        return places;
    }

    // The page width the measure's moments need after its header, each
    // moment at least `perWhole` page units a whole note from the one before.
    int32_t RoomNeeded(double perWhole) const {
        std::vector<int64_t> at(_moments.size(), 0);
        int64_t room = 0;
        for (size_t m = 0; m < at.size(); ++m) {
            int64_t x = _leads[m];
            if (m == 0)
                x = std::max<int64_t>(x, static_cast<int64_t>(perWhole * _moments[0]));
            else
                x = std::max<int64_t>(
                    x, at[m - 1] + std::max<int64_t>(
                                       1, static_cast<int64_t>(perWhole * (_moments[m] - _moments[m - 1]))));
            for (size_t index : _needsInto[m]) {
                const Need& need = _needs[index];
                x = std::max<int64_t>(x, at[need.from] + need.distance);
            }
            at[m] = x;
            room = std::max(room, x + _tails[m]);
        }
        if (!at.empty()) {
            // The last moment's time, before the last-note gap.
            const auto timed = static_cast<int64_t>(
                std::ceil((at.back() + perWhole * std::max(0.0, _length - _moments.back())) *
                          kPlacesPerMeasureD / std::max(1, UsableThousandths())));
            room = std::max(room, timed);
        }
        // Each distance is rounded up to whole places once more when laid out.
        const int64_t rounding = int64_t(_moments.size() + 2) * (room / kPlacesPerMeasure + 1);
        return static_cast<int32_t>(room + rounding);
    }

    int32_t HeaderWidth() const {
        int32_t header = 0;
        for (const SpacingCell& cell : _cells)
            header = std::max(header, cell.header);
        return header;
    }

    void Write(const std::vector<int32_t>& places, VoiceSymbol* exempt, bool crossStaffShift,
               MeasureSpacing::Outcome& outcome);
    int32_t PlaceOf(const std::vector<int32_t>& places, size_t regular) const {
        return _regulars[regular].centred ? _regulars[regular].centredPlace
                                          : places[_regulars[regular].moment];
    }
    std::vector<int32_t> GracePlaces(const GraceRun& run, const std::vector<int32_t>& places) const;
    int32_t ClefPlaceFor(const ClefChange& clef, const std::vector<int32_t>& places) const;
};

// The places of a run of grace chords: those the durations gave them, after
// the symbol before, while they stand clear of it (a clearance apart, as the
// symbols of two moments stand), of each other and of the symbol they lead
// to; else packed right before that symbol.
std::vector<int32_t> MeasureLayout::GracePlaces(const GraceRun& run,
                                                const std::vector<int32_t>& places) const {
    std::vector<int32_t> result = run.durationPlaces;
    const int32_t shift =
        run.previous == kNone ? 0 : PlaceOf(places, run.previous) - _regulars[run.previous].durationPlace;
    for (int32_t& place : result)
        place += shift;
    const SpacingCell& cell = _cells[run.cell];
    // A measure no wider than its header has no room to keep them apart in.
    if (run.following == kNone || !cell.drawn || cell.room <= 0) return result;
    const Regular& following = _regulars[run.following];
    const int32_t end = cell.PageX(PlaceOf(places, run.following)) - following.extent.left - cell.gap;
    int32_t start = cell.PageX(0);
    if (run.previous != kNone)
        start = cell.PageX(PlaceOf(places, run.previous)) + _regulars[run.previous].extent.right + cell.gap;
    bool clear = true;
    int32_t reached = start;
    for (size_t k = 0; k < result.size(); ++k) {
        const int32_t anchor = cell.PageX(result[k]);
        if (anchor - run.extents[k].left < reached) clear = false;
        reached = anchor + run.extents[k].right + cell.gap;
    }
    if (clear && reached - cell.gap <= end) return result;
    int32_t x = end;
    for (size_t k = result.size(); k-- > 0;) {
        const int32_t anchor = x - run.extents[k].right;
        result[k] = cell.PlaceAt(anchor);
        x = anchor - run.extents[k].left - cell.gap;
    }
    return result;
}

// Where a clef change stands: where it is while it is clear of the moments
// around it, else right before the moment it leads to.
int32_t MeasureLayout::ClefPlaceFor(const ClefChange& clef, const std::vector<int32_t>& places) const {
    const SpacingCell& cell = _cells[clef.cell];
    const std::vector<CellMoment>& moments = _cellMoments[clef.cell];
    auto at = std::find_if(moments.begin(), moments.end(),
                           [&](const CellMoment& each) { return each.moment == clef.moment; });
    if (at == moments.end() || !cell.drawn) return ClefPlace(clef.clef);
    const int32_t end = cell.PageX(places[at->moment]) - at->symbolsLeft - cell.gap;
    int32_t start = cell.PageX(0);
    if (at != moments.begin()) start = cell.PageX(places[(at - 1)->moment]) + (at - 1)->right + cell.gap;
    const int32_t anchor = cell.ClefPageX(ClefPlace(clef.clef));
    if (anchor - clef.extent.left >= start && anchor + clef.extent.right <= end) return ClefPlace(clef.clef);
    return cell.ClefPlaceAt(end - clef.extent.right);
}

void MeasureLayout::Write(const std::vector<int32_t>& places, VoiceSymbol* exempt, bool crossStaffShift,
                          MeasureSpacing::Outcome& outcome) {
    std::vector<bool> moved(_cells.size(), false);
    for (size_t i = 0; i < _regulars.size(); ++i) {
        const Regular& regular = _regulars[i];
        if (!Writes(regular.cell)) continue;
        const int32_t place = PlaceOf(places, i);
        bool changed = false;
        if (auto* rest = KindCastUnless<Pause, Chords>(regular.symbol)) {
            const Point offset = rest->GetOffset();
            changed = offset.h != place;
            rest->SetOffset(place, offset.v);
        } else if (auto* chord = KindCast<Chords>(regular.symbol)) {
            const int32_t previous = regular.previous == kNone ? 0 : PlaceOf(places, regular.previous);
            if (ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord))
                for (Stem* stem : LinkedChildrenOf<ChordSymbolStemRel>(chordSymbol)) {
                    const Stem::Placement placement = stem->GetPlacement();
                    int32_t position = place + _cells[regular.cell].StemPlaces(regular.shift);
                    if (crossStaffShift && stem->IsCrossStaff())
                        ShiftCrossStaffStem(stem, position, previous);
                    changed = changed || placement.x != position;
                    stem->SetPlacement(position, placement.length);
                }
        }
        if (changed && regular.symbol != exempt) moved[regular.cell] = true;
    }
    for (const GraceRun& run : _runs) {
        if (!Writes(run.cell)) continue;
        const std::vector<int32_t> graces = GracePlaces(run, places);
        for (size_t k = 0; k < run.chords.size(); ++k)
            if (PlaceStems(run.chords[k], graces[k]) && run.chords[k] != exempt) moved[run.cell] = true;
    }
    for (const ClefChange& clef : _clefs) {
        if (!Writes(clef.cell)) continue;
        const int32_t place = ClefPlaceFor(clef, places);
        Point offset;
        clef.clef->GetOffset(offset);
        if (place == offset.h) continue;
        clef.clef->SetOffset(Point{place, offset.v});
        moved[clef.cell] = true;
    }
    for (size_t cell = 0; cell < _cells.size(); ++cell)
        if (moved[cell] || _signsMoved[cell]) outcome.moved.push_back(_cells[cell].measureStaff);
}

} // namespace in_measure_spacing
} // namespace

namespace {
void ForgetHeldNeeds(Measure* measure);
} // namespace

MeasureSpacing::Outcome MeasureSpacing::Lay(GraphicPort* port, Measure* measure, VoiceSymbol* exempt,
                                            bool crossStaffShift, const std::vector<MeasureStaff*>* only) {
    if (!measure) return {};
    // What the measure needed was found with its symbols where they stood.
    ForgetHeldNeeds(measure);
    return in_measure_spacing::MeasureLayout(port, measure).Lay(exempt, crossStaffShift, only);
}

namespace {

// The geometry of a measure's staves that its needs are found in.
using CellGeometry =
    std::tuple<MeasureStaff*, bool, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;

std::vector<CellGeometry> GeometryOf(GraphicPort* port, Measure* measure) {
    std::vector<CellGeometry> geometry;
    for (const in_measure_spacing::SpacingCell& cell : in_measure_spacing::CellsOf(port, measure))
        geometry.emplace_back(cell.measureStaff, cell.drawn, cell.lineSpace, cell.header, cell.clefHeader,
                              cell.left, cell.width, cell.originH, cell.barline);
    return geometry;
}

struct HeldNeed {
    std::vector<CellGeometry> geometry;
    MeasureSpacing::Widths widths;
};
// The needs found while a NeedsHeld lives, by port and measure; the count of NeedsHeld alive.
std::map<std::pair<GraphicPort*, Measure*>, HeldNeed> gHeldNeeds;
int gHeldNeedsCount = 0;

void ForgetHeldNeeds(Measure* measure) {
    std::erase_if(gHeldNeeds, [measure](const auto& held) { return held.first.second == measure; });
}

} // namespace

MeasureSpacing::Widths MeasureSpacing::Needs(GraphicPort* port, Measure* measure) {
    if (!measure) return {};
    const auto measureNow = [&] { return in_measure_spacing::MeasureLayout(port, measure).Needed(); };
    if (gHeldNeedsCount == 0) return measureNow();
    std::vector<CellGeometry> geometry = GeometryOf(port, measure);
    HeldNeed& held = gHeldNeeds[{port, measure}];
    if (!held.geometry.empty() && held.geometry == geometry) {
        CheckHeldAnswer(held.widths, measureNow, "MeasureSpacing::NeedsHeld: a held need changed", __LINE__);
        return held.widths;
    }
    held.widths = measureNow();
    held.geometry = std::move(geometry);
    return held.widths;
}

MeasureSpacing::NeedsHeld::NeedsHeld() {
    HeldMemos::Enter();
    ++gHeldNeedsCount;
}

MeasureSpacing::NeedsHeld::~NeedsHeld() {
    HeldMemos::Leave();
    if (--gHeldNeedsCount == 0) gHeldNeeds.clear();
}

int32_t MeasureSpacing::HeaderNeeded(GraphicPort* port, Measure* measure) {
    if (!measure) return 0;
    int32_t header = 0;
    for (const in_measure_spacing::SpacingCell& cell : in_measure_spacing::CellsOf(port, measure))
        if (cell.drawn) header = std::max(header, cell.header);
    return header;
}

int32_t MeasureSpacing::WidthNeeded(GraphicPort* port, Measure* measure) {
    return Needs(port, measure).least;
}

bool MeasureSpacing::HasRoom(GraphicPort* port, Measure* measure) {
    return !measure || measure->GetWidth() >= WidthNeeded(port, measure);
}

bool MeasureSpacing::Holds(GraphicPort* port, Measure* measure) {
    return !measure || in_measure_spacing::MeasureLayout(port, measure).Holds();
}

std::vector<int64_t> MeasureSpacing::Shares(const std::vector<Widths>& needs, int64_t span) {
    int64_t least = 0, wanted = 0, music = 0;
    for (const Widths& need : needs) {
        least += std::max<int64_t>(1, need.least);
        wanted += std::max<int64_t>(1, need.wanted);
        music += std::max<int64_t>(1, need.wanted - need.header);
    }
    std::vector<int64_t> shares;
    for (const Widths& need : needs) {
        const int64_t own = std::max<int64_t>(1, need.least), liked = std::max<int64_t>(1, need.wanted);
        if (span <= least)
            shares.push_back(own * span / least);
        else if (span < wanted)
            shares.push_back(own + (liked - own) * (span - least) / std::max<int64_t>(1, wanted - least));
        else
            shares.push_back(liked +
                             std::max<int64_t>(1, need.wanted - need.header) * (span - wanted) / music);
    }
    return shares;
}

bool MeasureSpacing::WantsRoom(GraphicPort* port, Measure* measure) {
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    if (!system) return false;
    const Widths own = Needs(port, measure);
    if (measure->GetWidth() < own.least) return true;
    if (measure->GetWidth() >= own.wanted) return false;
    for (Measure* other : Children<SystemMeasureRel>(system))
        if (other != measure && other->GetWidth() > Needs(port, other).wanted) return true;
    return false;
}

bool MeasureSpacing::ShareByNeeds(GraphicPort* port, const std::vector<Measure*>& measures) {
    std::vector<Widths> needs;
    for (Measure* measure : measures)
        needs.push_back(Needs(port, measure));
    return ShareByNeeds(measures, needs);
}

bool MeasureSpacing::ShareByNeeds(const std::vector<Measure*>& measures, const std::vector<Widths>& needs) {
    if (measures.empty() || needs.size() != measures.size()) return false;
    const int32_t left = measures.front()->GetLeft();
    const int64_t span = measures.back()->GetRight() - left;
    const std::vector<int64_t> shares = Shares(needs, span);
    int64_t reached = 0;
    bool changed = false;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const int64_t end = i + 1 == measures.size() ? span : std::min(span, reached + shares[i]);
        const int32_t from = left + int32_t(reached), to = left + int32_t(end);
        if (measures[i]->GetLeft() != from || measures[i]->GetRight() != to) {
            SystemMeasureRel::SetXRange(measures[i], from, to);
            changed = true;
        }
        reached = end;
    }
    if (System* system = SystemMeasureRel::GetSystem(measures.front()))
        SystemMeasureRel::KeepNaturalWidths(system);
    return changed;
}

bool MeasureSpacing::ShareSystemByNeeds(GraphicPort* port, System* system) {
    std::vector<Measure*> measures;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        measures.push_back(measure);
    return ShareByNeeds(port, measures);
}
