#include "support/PageReading.h"

#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/SystemGeometry.h"
#include "model/marks/Endings.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/MultiPause.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "support/PagePlaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>

namespace page_reading {
namespace {

// The largest denominator a moment is written with.
constexpr int kLargestDenominator = 3 * 5 * 7 * 128;
// A whole note's length: a longer measure's rest is not written as a whole rest.
constexpr double kWholeNote = 1.0;
// A clef not read yet.
constexpr int kUnread = -1000;
// The room kept between two systems of a page, page units, when asking
// whether another would fit.
constexpr int32_t kRoomBetweenSystems = 200;
// The most line spaces between two systems of a part, one under the other
// from the top of the page as a part's systems stand.
constexpr int32_t kPartGapInLineSpaces = 24;
// How far apart, in heads, the chords of two crossed voices struck together
// may stand side by side: the one beside the other's head and clear of the
// stem between them.
constexpr int32_t kSideBySideHeads = 2;

// A length in whole notes as a fraction ("3/8"), as a musician counts it:
// the first that is the same moment (a tuplet's length is not exact).
std::string Fraction(double whole) {
    for (int denominator = 1; denominator <= kLargestDenominator; ++denominator) {
        const double numerator = whole * denominator;
        if (MomentKey(std::round(numerator) / denominator) == MomentKey(whole)) {
            const long long top = std::llround(numerator);
            return denominator == 1 ? std::to_string(top)
                                    : std::to_string(top) + "/" + std::to_string(denominator);
        }
    }
    return std::to_string(whole);
}

// The meter a time signature's glyph shows ("3/4"; common time "4/4", cut time
// "2/2"; a second fraction after "+"), empty when its name says none.
std::string MeterShown(std::string_view name) {
    if (name.rfind("tsCs ", 0) == 0) return "2/2";
    if (name.rfind("tsC ", 0) == 0) return "4/4";
    if (name.rfind("ts ", 0) != 0) return "";
    int numerator = 0, denominator = 0;
    if (std::sscanf(std::string(name).c_str(), "ts %d su %d", &numerator, &denominator) != 2) return "";
    std::string meter = std::to_string(numerator) + "/" + std::to_string(denominator);
    const size_t plus = name.find("+ ");
    int second = 0, secondUnit = 0;
    if (plus != std::string_view::npos &&
        std::sscanf(std::string(name.substr(plus)).c_str(), "+ %d su %d", &second, &secondUnit) == 2)
        meter += "+" + std::to_string(second) + "/" + std::to_string(secondUnit);
    return meter;
}

// The key a key signature's glyph shows: one per sharp, minus one per flat
// drawn after its marker (the naturals that cancel the key before count for
// nothing).
int KeyShown(std::string_view name) {
    const size_t marker = name.find_first_of("%$");
    if (marker == std::string_view::npos) return 0;
    int key = 0;
    for (char sign : name.substr(marker + 1))
        key += sign == 'D' ? 1 : sign == 'B' ? -1 : 0;
    return key;
}

// The bars a measure stands for: a multi-measure rest's count, otherwise one.
int BarsOf(Measure* measure) {
    auto* rest = dynamic_cast<MultiMeasure*>(measure);
    return rest ? std::max(1, int(rest->GetMeasureCount())) : 1;
}

// Where a chord or rest stands: its stem's or its offset's place; false for
// a voice symbol that is neither, or a chord without its drawn symbol.
bool StoredPlace(VoiceSymbol* symbol, int32_t& place) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord);
        place = holder ? holder->GetX() : 0;
        return holder != nullptr;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        place = rest->GetOffset().h;
        return true;
    }
    return false;
}

// The onsets and lengths of a bar's chords, in time order, as text ("0+1/4 1/4+1/4 ").
using Rhythm = std::vector<std::pair<long long, long long>>;
std::string RhythmText(Rhythm rhythm) {
    std::sort(rhythm.begin(), rhythm.end());
    std::string text;
    for (const auto& [onset, duration] : rhythm)
        text +=
            Fraction(double(onset) / kMomentScale) + "+" + Fraction(double(duration) / kMomentScale) + " ";
    return text;
}

// The place of a measure on its page.
struct Where {
    int page = 0, system = 0, measure = 0, number = 0;
    std::string Text(int staff = 0) const {
        std::string text = "page " + std::to_string(page) + ", system " + std::to_string(system) +
                           ", measure " + std::to_string(measure) + " (number " + std::to_string(number) +
                           ")";
        return staff > 0 ? text + ", staff " + std::to_string(staff) : text;
    }
};

// A chord or rest of a voice: where it stands, how long it lasts, when the
// score plays it and when the page reads it.
struct Item {
    VoiceSymbol* symbol = nullptr;
    ChordSymbol* holder = nullptr;
    Pause* rest = nullptr;
    Voice* voice = nullptr;
    int32_t place = 0;
    double length = 0;
    double scoreAt = 0;
    double readAt = 0;
    bool grace = false;
    bool shown = false; // drawn and not hidden
    std::string What() const {
        return (rest    ? "rest"
                : grace ? "grace chord"
                        : "chord") +
               std::string(" at place ") + std::to_string(place);
    }
};

// What the reading carries from bar to bar on one staff.
struct StaffState {
    std::string meter;
    int clef = kUnread; // as it sounds
    int key = 0;
};

// The bars an ending stands over, and its label.
struct EndingBars {
    std::string label;
    std::set<int> bars;
};

class Reader {
public:
    Reader(GraphicPort* port, Document* document, const std::vector<DrawnObjects>& drawn,
           const SymbolPlaces* placedByHand = nullptr, bool stemsByHand = false)
        : _port(port), _document(document), _drawn(drawn), _placedByHand(placedByHand),
          _stemsByHand(stemsByHand) {}

    void Read(PageLayout layout = PageLayout::kProgramChosen);

    std::vector<std::string> faults;
    // The bars read of each document staff, counted out.
    std::map<DocStaff*, std::vector<StaffBar>> bars;

private:
    void MapMeasures();
    void ReadMeasure(Page* page, System* system, Measure* measure, const DrawnObjects& drawn);
    std::vector<Item> ItemsOf(Voice* voice, const DrawnObjects& drawn);
    void ReadVoice(std::vector<Item>& items, const std::string& at);
    void CheckColumns(const std::vector<Item>& items, const std::string& at);
    void CheckRests(Page* page, System* system, MeasureStaff* cell,
                    const std::vector<std::vector<Item>>& voices, double measureLength,
                    const std::string& at);
    void ReadEndings(Page* page, const DrawnObjects& drawn);
    void CheckPageUse();
    void CheckSystemsOnPage(Page* page, PageLayout layout);
    void CheckStemsOfTwoVoices(const std::vector<std::vector<Item>>& voices, const std::string& at);
    // Whether the item stands where the user put it by hand.
    bool PlacedByHand(const Item& item) const;
    // The vertical extent of what each system of the page draws.
    std::vector<std::pair<int32_t, int32_t>> SystemExtents(Page* page, const DrawnObjects& drawn);

    GraphicPort* _port;
    Document* _document;
    const std::vector<DrawnObjects>& _drawn;
    const SymbolPlaces* _placedByHand;
    bool _stemsByHand;
    std::map<Measure*, Where> _where;
    std::map<Measure*, std::pair<int, int>> _bars; // first bar and count
    std::map<DocStaff*, StaffState> _states;
    std::map<int, std::set<std::string>> _endingsRead; // bar -> labels read over it
};

void Reader::MapMeasures() {
    int pageNumber = 0, bar = 1;
    for (Page* page : Children<DocumentPageRel>(_document)) {
        ++pageNumber;
        int systemNumber = 0;
        for (System* system : Children<PageSystemRel>(page)) {
            ++systemNumber;
            int measureNumber = 0;
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                _where[measure] = Where{pageNumber, systemNumber, ++measureNumber, measure->GetNumber()};
                const int count = BarsOf(measure);
                _bars[measure] = {bar, count};
                bar += count;
            }
        }
    }
}

std::vector<Item> Reader::ItemsOf(Voice* voice, const DrawnObjects& drawn) {
    std::vector<Item> items;
    double at = 0;
    std::vector<size_t> waiting; // grace chords before the next chord or rest
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        Item item;
        item.symbol = symbol;
        item.voice = voice;
        StoredPlace(symbol, item.place);
        if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            item.holder = ChordSymbolChordRel::GetChordSymbol(chord);
            item.grace = dynamic_cast<GraceChord*>(chord) != nullptr;
            item.shown = drawn.Holds(item.holder);
        } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            item.rest = rest;
            item.shown = !rest->IsHidden() && drawn.Holds(rest);
        } else {
            continue;
        }
        if (item.grace) {
            waiting.push_back(items.size());
            items.push_back(item);
            continue;
        }
        item.length = SymbolDuration(symbol);
        item.scoreAt = at;
        for (size_t grace : waiting)
            items[grace].scoreAt = at;
        waiting.clear();
        at += item.length;
        items.push_back(item);
    }
    for (size_t grace : waiting)
        items[grace].scoreAt = at;
    return items;
}

// The voice read left to right: each chord and rest read where the ones
// before it end. A hidden rest keeps its room, as the other staves show it.
void Reader::ReadVoice(std::vector<Item>& items, const std::string& at) {
    std::vector<Item*> order;
    for (Item& item : items)
        if (!item.grace) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(),
                     [](const Item* a, const Item* b) { return a->place < b->place; });
    double read = 0;
    for (Item* item : order) {
        item->readAt = read;
        read += item->length;
    }
    for (Item& item : items)
        if (item.grace) item.readAt = item.scoreAt;
    for (const Item* item : order) {
        if (item->rest && item->rest->IsHidden()) continue;
        if (!item->shown) {
            faults.push_back(at + ": the " + item->What() + " of voice " +
                             std::to_string(item->voice->GetNumber()) + " is not drawn (" +
                             Fraction(item->scoreAt) + ")");
            return;
        }
        if (MomentKey(item->readAt) != MomentKey(item->scoreAt)) {
            faults.push_back(at + ": voice " + std::to_string(item->voice->GetNumber()) + " reads the " +
                             item->What() + " at " + Fraction(item->readAt) + ", the score plays it at " +
                             Fraction(item->scoreAt));
            return;
        }
    }
}

bool Reader::PlacedByHand(const Item& item) const {
    return _placedByHand && StandsAsPlacedByHand(*_placedByHand, item.symbol, item.place);
}

// The head a chord or rest gives its moment, thousandths of the usable
// width: a chord its stem's head, a rest the widest head of its staff's
// chords (a rest takes the room of a head, as a note in its place would).
int32_t ItemHead(GraphicPort* port, const Item& item, const std::map<MeasureStaff*, int32_t>& staffHeads) {
    if (item.holder) {
        Stem* stem = item.holder->FirstStem();
        return stem ? stem->HeadWidth(port) : 0;
    }
    const auto found = staffHeads.find(MeasureStaffVoiceRel::GetMeasureStaff(item.voice));
    return found == staffHeads.end() ? 0 : found->second;
}

// The lowest and highest steps of the notes of a drawn chord that takes
// time, and which way its stem points; false for anything else.
struct ChordHeads {
    int16_t low = INT16_MAX, high = INT16_MIN;
    bool up = false;
};
bool HeadsOf(const Item& item, ChordHeads& heads) {
    if (!item.holder || item.grace || !item.shown) return false;
    Stem* stem = item.holder->FirstStem();
    if (!stem) return false;
    heads = ChordHeads{};
    heads.up = stem->IsUp();
    for (GenericNote* generic : Children<ChordNoteRel>(static_cast<Chords*>(item.symbol)))
        if (auto* note = dynamic_cast<Note*>(generic)) {
            heads.low = std::min(heads.low, note->GetStep());
            heads.high = std::max(heads.high, note->GetStep());
        }
    return heads.low <= heads.high;
}

// The place each item is read at in its moment's column: its own, but where
// two voices of a staff cross (a chord whose stem points up struck with a
// chord of another voice whose stem points down and whose highest head stands
// above the up chord's lowest), the up stem would run through the other's
// heads in one column, and a musician reads the two side by side, a head and
// its stem's room apart at most, as one column: the down chord is read at the
// up chord's place.
std::vector<int32_t> ColumnPlaces(GraphicPort* port, const std::vector<Item>& items,
                                  const std::map<MeasureStaff*, int32_t>& staffHeads) {
    std::vector<int32_t> places;
    for (const Item& item : items)
        places.push_back(item.place);
    for (size_t down = 0; down < items.size(); ++down) {
        ChordHeads downHeads;
        if (!HeadsOf(items[down], downHeads) || downHeads.up) continue;
        MeasureStaff* cell = MeasureStaffVoiceRel::GetMeasureStaff(items[down].voice);
        for (size_t up = 0; up < items.size(); ++up) {
            ChordHeads upHeads;
            if (!HeadsOf(items[up], upHeads) || !upHeads.up || items[up].voice == items[down].voice ||
                MeasureStaffVoiceRel::GetMeasureStaff(items[up].voice) != cell ||
                MomentKey(items[up].readAt) != MomentKey(items[down].readAt) || upHeads.low >= downHeads.high)
                continue;
            const int32_t head =
                std::max(ItemHead(port, items[up], staffHeads), ItemHead(port, items[down], staffHeads));
            if (std::abs(items[down].place - items[up].place) > kSideBySideHeads * head + kInLine) continue;
            places[down] = items[up].place;
            break;
        }
    }
    return places;
}

// The moments of the measure, over all its staves, in columns left to right:
// one column for one moment (crossed voices' chords side by side read as
// one), and two moments at least the wider of their heads apart.
void Reader::CheckColumns(const std::vector<Item>& items, const std::string& at) {
    // Where the column's items stand, and where they are read in it.
    struct Bounds {
        int32_t left = INT32_MAX, right = INT32_MIN;
        std::string leftWhat, rightWhat;
        void Take(int32_t place, const Item& item) {
            if (place < left) {
                left = place;
                leftWhat = item.What();
            }
            if (place > right) {
                right = place;
                rightWhat = item.What();
            }
        }
    };
    struct Column {
        Bounds stand, read;
        int32_t head = 0;
    };
    std::map<MeasureStaff*, int32_t> staffHeads;
    for (const Item& item : items)
        if (item.holder && !item.grace) {
            int32_t& widest = staffHeads[MeasureStaffVoiceRel::GetMeasureStaff(item.voice)];
            widest = std::max(widest, ItemHead(_port, item, staffHeads));
        }
    const std::vector<int32_t> readAt = ColumnPlaces(_port, items, staffHeads);
    std::map<long long, Column> columns;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.grace || !item.shown) continue;
        Column& column = columns[MomentKey(item.readAt)];
        column.stand.Take(item.place, item);
        column.read.Take(readAt[i], item);
        column.head = std::max(column.head, ItemHead(_port, item, staffHeads));
    }
    const Column* before = nullptr;
    long long beforeAt = 0;
    for (const auto& [moment, column] : columns) {
        const std::string when = Fraction(double(moment) / kMomentScale);
        if (column.read.right - column.read.left > column.head + kInLine)
            faults.push_back(at + ": the moment " + when + " stands in more than one column, the " +
                             column.read.leftWhat + " and the " + column.read.rightWhat + " (a head " +
                             std::to_string(column.head) + ")");
        const int32_t head = before ? std::max(before->head, column.head) : 0;
        if (before && column.stand.left - before->stand.right < std::max(head - kInLine, 1))
            faults.push_back(at + ": the moment " + when + " does not stand a head right of the moment " +
                             Fraction(double(beforeAt) / kMomentScale) + ", the " + column.stand.leftWhat +
                             " after the " + before->stand.rightWhat + " (a head " + std::to_string(head) +
                             ")");
        before = &column;
        beforeAt = moment;
    }
}

// The middle of an object's drawn bounds, page units; false without bounds.
bool Middle(GraphicPort* port, Page* page, DrawPatch* object, int32_t& y) {
    RectList rects;
    object->AddBoundsToRegion(port, page, rects, nullptr);
    if (rects.empty()) return false;
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (const Rect& rect : rects) {
        top = std::min(top, rect.top);
        bottom = std::max(bottom, rect.bottom);
    }
    y = (top + bottom) / 2;
    return true;
}

// The chords and rests of a voice that take time (its grace chords do not).
size_t TimedCount(const std::vector<Item>& items) {
    return size_t(std::count_if(items.begin(), items.end(), [](const Item& item) { return !item.grace; }));
}

// Which way a voice's stems mostly point: above zero up, below down.
int StemLean(const std::vector<Item>& items) {
    int lean = 0;
    for (const Item& item : items)
        if (item.holder && !item.grace)
            if (Stem* stem = item.holder->FirstStem()) lean += stem->IsUp() ? 1 : -1;
    return lean;
}

void Reader::CheckRests(Page* page, System* system, MeasureStaff* cell,
                        const std::vector<std::vector<Item>>& voices, double measureLength,
                        const std::string& at) {
    Staff* staff = cell->GetStaff();
    for (const std::vector<Item>& items : voices) {
        // A rest that fills its measure alone is a whole rest.
        if (TimedCount(items) == 1 && items.front().rest && items.front().shown &&
            MomentKey(measureLength) <= MomentKey(kWholeNote) &&
            MomentKey(items.front().length) == MomentKey(measureLength) &&
            items.front().rest->GetValueCode() != NoteValue::kWhole)
            faults.push_back(at + ": the rest that fills the measure in voice " +
                             std::to_string(items.front().voice->GetNumber()) + " is not a whole rest (" +
                             Fraction(measureLength) + ")");
    }
    // Two voices share the staff: with more, which is above which is no longer read off the page.
    if (!staff || voices.size() != 2) return;
    const int32_t bottom = system->GetTop() + staff->GetBottom();
    const int32_t halfSpace = staff->GetLineSpace() / 2;
    for (size_t a = 0; a < voices.size(); ++a)
        for (const Item& rest : voices[a]) {
            if (!rest.rest || !rest.shown || rest.length <= 0) continue;
            int32_t restY = 0;
            if (!Middle(_port, page, rest.rest, restY)) continue;
            for (size_t b = 0; b < voices.size(); ++b) {
                if (b == a) continue;
                const int leanA = StemLean(voices[a]), leanB = StemLean(voices[b]);
                const bool above = leanA != leanB ? leanA > leanB
                                                  : voices[a].front().voice->GetNumber() <
                                                        voices[b].front().voice->GetNumber();
                int32_t top = INT32_MAX, low = INT32_MIN;
                for (const Item& other : voices[b]) {
                    if (!other.holder || other.grace || !other.shown) continue;
                    if (MomentKey(other.readAt) >= MomentKey(rest.readAt + rest.length) ||
                        MomentKey(other.readAt + other.length) <= MomentKey(rest.readAt))
                        continue;
                    for (GenericNote* generic : Children<ChordNoteRel>(static_cast<Chords*>(other.symbol))) {
                        auto* note = dynamic_cast<Note*>(generic);
                        if (!note) continue;
                        const int32_t y = bottom - (note->GetStep() - 1) * halfSpace;
                        top = std::min(top, y);
                        low = std::max(low, y);
                    }
                }
                if (top > low) continue;
                const int32_t middle = (top + low) / 2;
                if (above ? restY > middle : restY < middle)
                    faults.push_back(at + ": the rest of voice " + std::to_string(rest.voice->GetNumber()) +
                                     " at " + Fraction(rest.readAt) + " stands " +
                                     (above ? "below" : "above") + " the notes of voice " +
                                     std::to_string(voices[b].front().voice->GetNumber()) +
                                     ": it reads as theirs");
            }
        }
}

void Reader::ReadMeasure(Page* page, System* system, Measure* measure, const DrawnObjects& drawn) {
    const Where where = _where[measure];
    const int count = _bars[measure].second;
    const bool multiRest = dynamic_cast<MultiMeasure*>(measure) != nullptr;
    const double length =
        measure->GetBeatUnit() > 0 ? double(measure->GetBeats()) / measure->GetBeatUnit() : 0.0;
    const std::string played =
        std::to_string(measure->GetBeats()) + "/" + std::to_string(measure->GetBeatUnit());
    std::vector<Item> all;
    int staffNumber = 0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
        ++staffNumber;
        const std::string at = where.Text(staffNumber);
        DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(cell);
        StaffState& state = _states[docStaff];
        if (Children<SystemMeasureRel>(system).Next() == measure) state.key = 0;
        std::vector<std::pair<int32_t, int>> changes; // clef changes: place and kind
        for (StaffMeasureSymbol* sign : Children<MeasureStaffMeasStaffSymRel>(cell)) {
            if (!drawn.Holds(sign)) continue;
            FontSymbol* glyph = sign->GetGlyph();
            if (auto* time = dynamic_cast<TimeSignature*>(sign)) {
                if (glyph && !time->IsHidden()) state.meter = MeterShown(glyph->GetName());
            } else if (dynamic_cast<ClafSignature*>(sign)) {
                if (glyph) state.key = KeyShown(glyph->GetName());
            } else if (auto* clef = dynamic_cast<MovingClaf*>(sign)) {
                Point offset;
                clef->GetOffset(offset);
                changes.emplace_back(offset.h, ClafKinds::Sound(clef->GetKind()));
            } else if (auto* start = dynamic_cast<StaticClaf*>(sign)) {
                if (glyph) state.clef = ClafKinds::Sound(start->GetKind());
            }
        }
        std::sort(changes.begin(), changes.end());
        if (!state.meter.empty() && state.meter.find('+') == std::string::npos && state.meter != played)
            faults.push_back(at + ": shows the meter " + state.meter + ", is played in " + played);
        if (docStaff && KeyInForce(measure, docStaff) != state.key)
            faults.push_back(at + ": shows the key " + std::to_string(state.key) +
                             ", its pitches are read in " + std::to_string(KeyInForce(measure, docStaff)));
        StaffBar bar;
        bar.meter = state.meter;
        bar.clef = state.clef;
        bar.key = state.key;
        std::vector<std::vector<Item>> voices;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            std::vector<Item> items = ItemsOf(voice, drawn);
            if (items.empty()) continue;
            ReadVoice(items, at);
            voices.push_back(items);
        }
        Rhythm rhythm;
        bool checkedClef = false;
        for (const std::vector<Item>& items : voices) {
            // A rest alone in its voice fills the measure and stands in its middle.
            const bool restAlone = TimedCount(items) == 1;
            for (const Item& item : items) {
                if (!(item.rest && restAlone) && !PlacedByHand(item)) all.push_back(item);
                if (!item.holder || item.grace) continue;
                rhythm.emplace_back(MomentKey(item.readAt), MomentKey(item.length));
                if (multiRest)
                    faults.push_back(at + ": a multi-measure rest holds a chord (" + Fraction(item.scoreAt) +
                                     ")");
                int shown = state.clef;
                for (const auto& [place, kind] : changes)
                    if (place < item.place) shown = kind;
                const int sounding = FindClefInForceAt(cell, item.place);
                if (shown != kUnread && shown != sounding && !checkedClef) {
                    checkedClef = true;
                    faults.push_back(at + ": shows the clef " + std::to_string(shown) + " before the " +
                                     item.What() + ", its pitch is read under the clef " +
                                     std::to_string(sounding));
                }
            }
        }
        if (!changes.empty()) state.clef = changes.back().second;
        CheckRests(page, system, cell, voices, length, at);
        CheckStemsOfTwoVoices(voices, at);
        bar.rhythm = RhythmText(std::move(rhythm));
        if (docStaff)
            for (int each = 0; each < count; ++each) {
                StaffBar counted = bar;
                counted.where = at + (count > 1 ? ", bar " + std::to_string(each + 1) + " of its rest" : "");
                bars[docStaff].push_back(counted);
            }
    }
    CheckColumns(all, where.Text());
}

// Each ending drawn on the page, read over the bars of the measures under its pieces.
void Reader::ReadEndings(Page* page, const DrawnObjects& drawn) {
    std::set<Endings*> done;
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(page))
        systems.push_back(system);
    for (System* system : systems)
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                auto* anchor = dynamic_cast<MarkEndings*>(symbol);
                Endings* ending = anchor ? EndingsMarkEndingsRel::GetEndings(anchor) : nullptr;
                if (!ending || !drawn.Holds(anchor) || !done.insert(ending).second) continue;
                EndingBars read{std::string(ending->GetTextView()), {}};
                RectList rects;
                anchor->AddBoundsToRegion(_port, page, rects, nullptr);
                for (const Rect& rect : rects) {
                    const int32_t middle = (rect.top + rect.bottom) / 2;
                    System* under = nullptr;
                    for (System* each : systems)
                        if (!under || std::abs(each->GetTop() - middle) < std::abs(under->GetTop() - middle))
                            under = each;
                    for (Measure* each : Children<SystemMeasureRel>(under)) {
                        const int32_t left = page->GetLeftMargin() + each->GetLeft() - under->GetLeft();
                        const int32_t centre = left + each->GetWidth() / 2;
                        if (centre < rect.left || centre > rect.right) continue;
                        const auto [first, count] = _bars[each];
                        for (int bar = first; bar < first + count; ++bar)
                            read.bars.insert(bar);
                    }
                }
                EndingBars score{read.label, {}};
                for (MarkEndings* mark : Children<EndingsMarkEndingsRel>(ending)) {
                    Measure* each = MeasureMeasureSymbolRel::GetMeasure(mark);
                    if (!each || !_bars.count(each)) continue;
                    const auto [first, count] = _bars[each];
                    for (int bar = first; bar < first + count; ++bar)
                        score.bars.insert(bar);
                }
                for (int bar : read.bars)
                    _endingsRead[bar].insert(read.label);
                const auto span = [](const std::set<int>& set) {
                    if (set.empty()) return std::string("no bar");
                    std::string text;
                    for (int bar : set)
                        text += (text.empty() ? "" : ",") + std::to_string(bar);
                    return "bars " + text;
                };
                // Where the ending starts on this page.
                if (read.bars != score.bars)
                    faults.push_back(_where[measure].Text() + ": the ending \"" + read.label +
                                     "\" stands over " + span(read.bars) + ", its measures are " +
                                     span(score.bars));
            }
}

std::vector<std::pair<int32_t, int32_t>> Reader::SystemExtents(Page* page, const DrawnObjects& drawn) {
    std::vector<std::pair<int32_t, int32_t>> bands, extents;
    for (System* system : Children<PageSystemRel>(page)) {
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        for (Staff* staff : SystemStaffIterator(system)) {
            top = std::min(top, system->GetTop() + staff->GetTop());
            bottom = std::max(bottom, system->GetTop() + staff->GetBottom());
        }
        if (top > bottom) top = bottom = system->GetTop();
        bands.emplace_back(top, bottom);
        extents.emplace_back(top, bottom);
    }
    if (bands.empty()) return extents;
    for (const Rect& rect : drawn.bounds) {
        const int32_t middle = (rect.top + rect.bottom) / 2;
        size_t nearest = 0;
        int32_t distance = INT32_MAX;
        for (size_t i = 0; i < bands.size(); ++i) {
            const int32_t away = middle < bands[i].first    ? bands[i].first - middle
                                 : middle > bands[i].second ? middle - bands[i].second
                                                            : 0;
            if (away < distance) {
                distance = away;
                nearest = i;
            }
        }
        extents[nearest].first = std::min(extents[nearest].first, rect.top);
        extents[nearest].second = std::max(extents[nearest].second, rect.bottom);
    }
    return extents;
}

void Reader::CheckPageUse() {
    std::vector<Page*> pages;
    for (Page* page : Children<DocumentPageRel>(_document))
        pages.push_back(page);
    for (size_t i = 0; i + 1 < pages.size() && i + 1 < _drawn.size(); ++i) {
        const auto extents = SystemExtents(pages[i], _drawn[i]);
        const auto next = SystemExtents(pages[i + 1], _drawn[i + 1]);
        if (next.empty()) continue;
        int32_t used = 0;
        for (const auto& [top, bottom] : extents)
            used += bottom - top;
        const int32_t usable = UsablePageHeight(pages[i]);
        const int32_t wanted = next.front().second - next.front().first;
        const int32_t room = usable - used - kRoomBetweenSystems * int32_t(extents.size());
        if (2 * used < usable && wanted <= room)
            faults.push_back("page " + std::to_string(i + 1) + ": its " + std::to_string(extents.size()) +
                             " systems take less than half its height, and the next system would fit (" +
                             std::to_string(used) + " of " + std::to_string(usable) + ", the next " +
                             std::to_string(wanted) + ")");
    }
}

// Whether the voice holds a chord that is drawn and takes time.
bool HoldsDrawnChord(const std::vector<Item>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const Item& item) { return item.holder && !item.grace && item.shown; });
}

// Where two voices share a staff in a measure, their stems point apart, one
// voice's up and the other's down, so that each voice reads as one line.
// Which of them points up belongs to the voices (their settings, or the
// voices' places over the staff), not to which stands higher in this
// measure: where the voices cross, the voice whose stems point up keeps them
// up below the other, as engravers write a crossing.
void Reader::CheckStemsOfTwoVoices(const std::vector<std::vector<Item>>& voices, const std::string& at) {
    if (_stemsByHand || voices.size() != 2 || !HoldsDrawnChord(voices[0]) || !HoldsDrawnChord(voices[1]))
        return;
    const int firstLean = StemLean(voices[0]), secondLean = StemLean(voices[1]);
    if ((firstLean > 0 && secondLean < 0) || (firstLean < 0 && secondLean > 0)) return;
    const auto way = [](int lean) { return lean > 0 ? "up" : lean < 0 ? "down" : "both ways"; };
    faults.push_back(at + ": the stems of its two voices do not point apart: voice " +
                     std::to_string(voices[0].front().voice->GetNumber()) + " points " + way(firstLean) +
                     ", voice " + std::to_string(voices[1].front().voice->GetNumber()) + " " +
                     way(secondLean));
}

// The systems of a page stand one under the other, none reaching into the
// next and none past the paper; a part's stand from the top of the page,
// each a few line spaces under the one before.
void Reader::CheckSystemsOnPage(Page* page, PageLayout layout) {
    struct Band {
        int32_t top = INT32_MAX, bottom = INT32_MIN, lineSpace = 0;
    };
    std::vector<Band> bands;
    for (System* system : Children<PageSystemRel>(page)) {
        Band band;
        for (Staff* staff : SystemStaffIterator(system)) {
            band.top = std::min(band.top, system->GetTop() + staff->GetTop());
            band.bottom = std::max(band.bottom, system->GetTop() + staff->GetBottom());
            band.lineSpace = std::max(band.lineSpace, staff->GetLineSpace());
        }
        if (band.top <= band.bottom) bands.push_back(band);
    }
    const std::string name = "page " + std::to_string(page->GetNumber()) + ", system ";
    for (size_t i = 0; i + 1 < bands.size(); ++i)
        if (bands[i].bottom >= bands[i + 1].top)
            faults.push_back(name + std::to_string(i + 1) +
                             " reaches into the system under it (its lowest line at " +
                             std::to_string(bands[i].bottom) + ", the next system's top line at " +
                             std::to_string(bands[i + 1].top) + ")");
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i].top < 0 || bands[i].bottom > Document::_pageHeight)
            faults.push_back(name + std::to_string(i + 1) + " leaves its page (its staves from " +
                             std::to_string(bands[i].top) + " to " + std::to_string(bands[i].bottom) +
                             " on a page " + std::to_string(Document::_pageHeight) + " high)");
    if (layout != PageLayout::kPart || bands.empty()) return;
    int32_t above = page->GetTopMargin();
    for (size_t i = 0; i < bands.size(); ++i) {
        const int32_t gap = bands[i].top - above;
        if (gap > kPartGapInLineSpaces * bands[i].lineSpace)
            faults.push_back(name + std::to_string(i + 1) + " of the part stands " + std::to_string(gap) +
                             (i == 0 ? " below the page's top margin" : " below the system over it") +
                             ", not from the top of the page as a part's systems stand (" +
                             std::to_string(kPartGapInLineSpaces) + " line spaces at most)");
        above = bands[i].bottom;
    }
}

void Reader::Read(PageLayout layout) {
    MapMeasures();
    size_t index = 0;
    for (Page* page : Children<DocumentPageRel>(_document)) {
        if (index >= _drawn.size()) break;
        const DrawnObjects& drawn = _drawn[index++];
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                ReadMeasure(page, system, measure, drawn);
        ReadEndings(page, drawn);
        CheckSystemsOnPage(page, layout);
    }
    for (auto& [docStaff, staffBars] : bars)
        for (size_t bar = 0; bar < staffBars.size(); ++bar)
            if (auto found = _endingsRead.find(int(bar) + 1); found != _endingsRead.end())
                staffBars[bar].endings = found->second;
    if (layout != PageLayout::kUserSet) CheckPageUse();
}

DocStaff* NthStaff(Document* document, int staff) {
    int number = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        if (++number == staff) return docStaff;
    return nullptr;
}

} // namespace

SymbolPlaces PlacesOf(Document* document) {
    SymbolPlaces places;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (int32_t place = 0; StoredPlace(symbol, place)) places[symbol] = place;
    return places;
}

std::vector<std::string> ReadBackFaults(GraphicPort* port, Document* document,
                                        const std::vector<DrawnObjects>& drawn, PageLayout layout,
                                        const SymbolPlaces& placedByHand, bool stemsByHand) {
    Reader reader(port, document, drawn, &placedByHand, stemsByHand);
    reader.Read(layout);
    return reader.faults;
}

std::vector<StaffBar> ReadStaffBars(GraphicPort* port, Document* document,
                                    const std::vector<DrawnObjects>& drawn, int staff) {
    Reader reader(port, document, drawn);
    reader.Read();
    return reader.bars[NthStaff(document, staff)];
}

std::vector<StaffBar> ScoreStaffBars(Document* document, int staff) {
    DocStaff* docStaff = NthStaff(document, staff);
    std::vector<StaffBar> result;
    if (!docStaff) return result;
    std::map<int, std::set<std::string>> endings;
    int bar = 1;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                const int count = BarsOf(measure);
                for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                    if (auto* anchor = dynamic_cast<MarkEndings*>(symbol))
                        if (Endings* ending = EndingsMarkEndingsRel::GetEndings(anchor))
                            for (int each = bar; each < bar + count; ++each)
                                endings[each].insert(std::string(ending->GetTextView()));
                MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
                StaffBar staffBar;
                staffBar.meter =
                    std::to_string(measure->GetBeats()) + "/" + std::to_string(measure->GetBeatUnit());
                staffBar.key = KeyInForce(measure, docStaff);
                staffBar.clef = FindClefInForceAt(cell, INT32_MIN);
                Rhythm rhythm;
                if (cell)
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                        double at = 0;
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                            if (dynamic_cast<GraceChord*>(symbol)) continue;
                            const double length = SymbolDuration(symbol);
                            if (dynamic_cast<Chords*>(symbol))
                                rhythm.emplace_back(MomentKey(at), MomentKey(length));
                            at += length;
                        }
                    }
                staffBar.rhythm = RhythmText(std::move(rhythm));
                for (int each = 0; each < count; ++each) {
                    staffBar.where = "bar " + std::to_string(bar + each);
                    result.push_back(staffBar);
                }
                bar += count;
            }
    for (size_t each = 0; each < result.size(); ++each)
        if (auto found = endings.find(int(each) + 1); found != endings.end())
            result[each].endings = found->second;
    return result;
}

std::vector<std::string> CompareBars(const std::vector<StaffBar>& read, const std::vector<StaffBar>& score) {
    std::vector<std::string> faults;
    if (read.size() != score.size())
        faults.push_back("the part reads " + std::to_string(read.size()) + " bars, the score's staff has " +
                         std::to_string(score.size()));
    const auto labels = [](const std::set<std::string>& set) {
        std::string text;
        for (const std::string& label : set)
            text += "\"" + label + "\" ";
        return text.empty() ? std::string("none") : text.substr(0, text.size() - 1);
    };
    for (size_t bar = 0; bar < std::min(read.size(), score.size()); ++bar) {
        const StaffBar& a = read[bar];
        const StaffBar& b = score[bar];
        const std::string at = a.where + " (bar " + std::to_string(bar + 1) + " of the score)";
        if (!a.meter.empty() && a.meter != b.meter)
            faults.push_back(at + ": shows the meter " + a.meter + ", the score's bar is in " + b.meter);
        if (a.clef != kUnread && a.clef != b.clef)
            faults.push_back(at + ": starts under the clef " + std::to_string(a.clef) +
                             ", the score's under " + std::to_string(b.clef));
        if (a.key != b.key)
            faults.push_back(at + ": shows the key " + std::to_string(a.key) + ", the score's " +
                             std::to_string(b.key));
        if (a.endings != b.endings)
            faults.push_back(at + ": stands under the endings " + labels(a.endings) +
                             ", the score's bar under " + labels(b.endings));
        if (a.rhythm != b.rhythm)
            faults.push_back(at + ": reads the chords " + (a.rhythm.empty() ? "none " : a.rhythm) +
                             "where the score plays " + (b.rhythm.empty() ? "none" : b.rhythm));
    }
    return faults;
}

} // namespace page_reading
