/*
 * Records the marks that hang on a document's chords, notes, measure staves and pages, and judges
 * from two such readings whether an edit, or the extraction of a part, lost or displaced any. The
 * reader's constructor does the whole walk: staff keys and settings first, then the pages cell by
 * cell, and last the spanning symbols, whose cells are known only when the pages are done. Entries
 * are keyed by a symbol's address and a point number, so readings before and after an edit meet on
 * the same key. The comparing methods work on the recorded values, and an empty list means no
 * fault.
 */
#include "support/AttachedSymbols.h"

#include "edit/notes/MeasureMoments.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "model/graphics/GraphicObj.h"
#include "model/graphics/Linea.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/marks/TieValue.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "port/ScreenMeasuringPort.h"
#include "support/PagePlaces.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A point of a symbol when it has one, or the symbol itself.
constexpr int kWhole = 0;
// Used for an arpeggio's lower point. The ends and points of spanning symbols also count from 1,
// so that 0 is left for the symbol as a whole.
constexpr int kSecondEnd = 1;

// Quotes a text for a message and turns its carriage returns into slashes, so that a text of
// several lines stays on one line of the report.
std::string Words(std::string_view text) {
    std::string words(text);
    std::replace(words.begin(), words.end(), '\r', '/');
    return "\"" + words + "\"";
}

// A chord's or rest's place in thousandths of its measure's usable width;
// false for another voice symbol.
bool PlaceOfSymbolInAttachedSymbols(VoiceSymbol* symbol, int32_t& place) {
    // A chord has no place of its own here: the x of its ChordSymbol is taken. Without one the
    // result is false and `place` is left as it was.
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* holder = ChordSymbolChordRel::GetChordSymbol(chord);
        if (!holder) return false;
        place = holder->GetX();
        return true;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        place = rest->GetOffset().h;
        return true;
    }
    return false;
}

} // namespace

// The walk over a document that fills a reading.
class AttachedSymbolsReader {
public:
    // The order of the steps matters. Staff numbers and keys go into the texts and keys of the
    // entries, so they are read before any cell. Spanning symbols come last, because their ends
    // are placed among the columns of cells that may lie on later pages.
    AttachedSymbolsReader(AttachedSymbols& reading, Document* document) : _reading(reading) {
        int staff = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            _staffNumbers[docStaff] = ++staff;
        ReadStaffKeys(document);
        ReadExtractionSettings(document);
        int pageNumber = 0;
        for (Page* page : Children<DocumentPageRel>(document)) {
            ++pageNumber;
            _reading._alive.insert(page);
            // The tops of all staves of the page are noted with the system's top added, so that a
            // later comparison can tell how far a staff moved even when only its system did.
            for (System* system : Children<PageSystemRel>(page))
                for (Staff* staff : SystemStaffIterator(system))
                    _reading._staffPlaces[staff] = {page, system->GetTop() + staff->GetTop()};
            ReadPageTexts(page, pageNumber);
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        ReadCell(cell, measure,
                                 "page " + std::to_string(pageNumber) + " measure " +
                                     std::to_string(measure->GetNumber()) + " staff " +
                                     std::to_string(_staffNumbers[DocMeasureStaffRel::GetDocStaff(cell)]));
        }
        ReadSpanners();
    }

private:
    using Entry = AttachedSymbols::Entry;
    using Columns = std::vector<std::pair<int32_t, const void*>>;

    // A second entry under the same symbol and point replaces the first.
    void Add(const void* symbol, int point, Entry entry) {
        _reading._entries[{symbol, point}] = std::move(entry);
    }

    // Each staff by its group's name and its rank in the group, read from the
    // staves of the first system, top down.
    void ReadStaffKeys(Document* document) {
        // A document without a system gets no keys, and its measure staves then count as "an
        // unnamed staff".
        System* system = PageSystemRel::FirstSystem(document);
        if (!system) return;
        std::vector<MultiStaff*> entries;
        for (MultiStaff* entry : Children<SystemStaffRel>(system))
            entries.push_back(entry);
        // The group names are counted before any key is made, because a name borne by two groups
        // gives the same key twice. Two groups "Violin" of one staff each both yield "Violin" 1,
        // which goes to the shared keys; a single "Piano" of two staves yields "Piano" 1 and
        // "Piano" 2.
        std::map<std::string, int> groupsNamed;
        for (MultiStaff* entry : entries)
            if (AllStaff* group = entry->GetAllStaff()) ++groupsNamed[std::string(group->GetName())];
        size_t next = 0;
        MultiStaff* entry = nullptr;
        int rank = 0;
        for (Staff* line : SystemStaffIterator(system)) {
            // The entries and the staves run in step: reaching the first staff of the next entry
            // opens that entry and restarts the rank. Staves before the first entry have no group
            // and get no key.
            if (next < entries.size() && entries[next]->FirstStaff() == line) {
                entry = entries[next++];
                rank = 0;
            }
            AllStaff* group = entry ? entry->GetAllStaff() : nullptr;
            DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(line);
            // Skipped before the rank is raised, so a staff without a DocStaff leaves no gap in
            // the numbers of its group.
            if (!group || !docStaff) continue;
            const std::string name(group->GetName());
            const std::string key = "\"" + name + "\" " + std::to_string(++rank);
            _staffKeys[docStaff] = key;
            (groupsNamed[name] > 1 ? _reading._sharedStaffKeys : _reading._staffKeys).insert(key);
        }
    }

    void ReadExtractionSettings(Document* document) {
        auto* settings = dynamic_cast<ExtractionPref*>(
            DocumentPreferencesRel::FindPreferences(document, ExtractionPref::Record.Name()));
        // Without stored settings nothing is marked as left out, and the part is expected to hold
        // each kind that can be compared.
        if (!settings) return;
        uint8_t flags[ExtractionPref::kFlags];
        settings->GetFlags(flags);
        // A flag of zero means that the kind is left out of parts. The strings must be spelled
        // exactly like the kinds given to the entries, since PartSymbolFaults looks them up by
        // entry kind.
        if (!flags[ExtractionPref::kSlurFlag]) _reading._leftOutOfParts.insert("slur");
        if (!flags[ExtractionPref::kOttavaFlag]) _reading._leftOutOfParts.insert("octave line");
        if (!flags[ExtractionPref::kSymbolFlag])
            for (const char* kind : {"dynamics mark", "sign", "arpeggio"})
                _reading._leftOutOfParts.insert(kind);
    }

    // The staff of a measure staff as a part knows it.
    std::string StaffKeyOf(const void* cell) {
        // The cast from void cannot be checked, so the pointer must have come from a MeasureStaff.
        const auto* measureStaff = static_cast<const MeasureStaff*>(cell);
        const auto found =
            _staffKeys.find(DocMeasureStaffRel::GetDocStaff(const_cast<MeasureStaff*>(measureStaff)));
        return found == _staffKeys.end() ? std::string("an unnamed staff") : found->second;
    }
    // The measure number and staff of a mark in a measure staff.
    void PlaceInPart(Entry& entry, MeasureStaff* cell, Measure* measure) {
        // A missing measure is recorded as 0. This can happen for a slur point in a cell where no
        // spanner anchor was read, as only such cells are entered in _measures.
        entry.measure = measure ? measure->GetNumber() : 0;
        entry.staves.insert(StaffKeyOf(cell));
    }

    // A page text stands on its page, a title where it was put; one by the
    // music (PageTextsByTheMusic) goes with its system's staff nearest it (a
    // text under the system with its last staff): `second` holds the page
    // place of its first baseline, which keeps its distance from the
    // staff's top line.
    void ReadPageTexts(Page* page, int number) {
        ScreenMeasuringPort port;
        for (PageText* text : Children<PagePageTextRel>(page)) {
            Entry entry;
            entry.kind = "page text";
            entry.where = Words(text->GetText()) + " on page " + std::to_string(number);
            entry.anchor = page;
            entry.secondAnchor = PageTextsByTheMusic::StaffOf(&port, text);
            Point at{0, 0};
            text->GetPosition(at);
            entry.x = at.h;
            entry.y = at.v;
            // `y` keeps the text's own coordinate for texts that stand on the page; `second` adds
            // the top margin, to be set against the staff places of the page.
            entry.second = Point{at.h, at.v + page->GetTopMargin()};
            const Rect ink = text->PageRect(&port);
            // Remembered because a text pushed against the paper's bottom edge may stand closer to
            // its staff than before without being a fault. An empty ink rectangle is not at the
            // edge.
            entry.atPaperEdge = !ink.EmptyRect() && ink.bottom >= Document::_pageHeight;
            Add(text, kWhole, entry);
        }
    }

    void ReadCell(MeasureStaff* cell, Measure* measure, const std::string& where) {
        _reading._alive.insert(cell);
        // The method runs for each staff of a measure, but the insertion succeeds only the first
        // time, so the moments are worked out once for the whole measure.
        if (_timed.insert(measure).second) {
            const MeasureMoments moments(measure);
            for (const MeasureMoments::Start& start : moments.Starts())
                _reading._moments[start.symbol] = start.time;
        }
        Staff* staff = cell->GetStaff();
        const int32_t staffTop = staff ? staff->GetTop() : 0;
        Columns columns;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            int order = 0;
            int count = 0;
            // The symbols are counted ahead of the reading, since whether a rest is alone in its
            // voice must be known when the rest is reached.
            for ([[maybe_unused]] VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                ++count;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                ++order;
                ReadVoiceSymbol(symbol, cell, measure, voice, order, staffTop, where);
                int32_t place = 0;
                if (!PlaceOfSymbolInAttachedSymbols(symbol, place)) continue;
                // The place is recorded even for a lone rest, which is left out only of the
                // columns among which marks are placed.
                _reading._places[symbol] = {cell, place};
                // A rest alone in its voice fills the measure: it stands for no moment.
                if (count == 1 && dynamic_cast<Pause*>(symbol)) continue;
                columns.emplace_back(place, symbol);
            }
        }
        // Staff symbols wait until all voices are read, because a mark may stand at or beside a
        // chord of any voice.
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            ReadStaffSymbol(symbol, cell, measure, columns, where);
        // The columns are kept for ReadSpanners, and moved only now that the last mark of the cell
        // has been placed.
        _columns[cell] = std::move(columns);
        _where[cell] = where;
    }

    void ReadVoiceSymbol(VoiceSymbol* symbol, MeasureStaff* cell, Measure* measure, Voice* voice, int order,
                         int32_t staffTop, const std::string& where) {
        _reading._alive.insert(symbol);
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
                Entry entry;
                entry.kind = "lyric";
                entry.where = Words(lyric->GetText()) + " at " + where + " voice " +
                              std::to_string(voice->GetNumber()) + " symbol " + std::to_string(order);
                entry.anchor = symbol;
                entry.cell = cell;
                entry.x = lyric->GetOffset().h;
                // Taken from the staff's top line, so that moving the staff does not count as
                // moving the lyric: an offset of 80 with the staff's top at 50 gives 30.
                entry.y = lyric->GetOffset().v - staffTop;
                // This key leaves out page and staff, which differ between a score and its part.
                // PartLyricFaults matches the lyrics of the two by it.
                entry.lyricKey = Words(lyric->GetText()) + " measure " +
                                 std::to_string(measure->GetNumber()) + " voice " +
                                 std::to_string(voice->GetNumber()) + " symbol " + std::to_string(order);
                Add(lyric, kWhole, entry);
            }
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) return;
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            _reading._alive.insert(note);
            auto* plain = dynamic_cast<Note*>(note);
            if (plain) _reading._steps[note] = plain->GetStep();
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
                auto* end = dynamic_cast<MarkValue*>(attribute);
                // A tie is met twice, once from each of its notes. The first meeting makes the
                // entry with one anchor and one step; the second adds the other anchor, step and
                // staff. A tie whose other end is never met keeps a single step, by which
                // EntryFaults knows it as incomplete.
                TieValue* tie = end ? TieValueMarkValueRel::GetTieValue(end) : nullptr;
                if (!tie) continue;
                const AttachedSymbols::Key key{tie, kWhole};
                auto found = _reading._entries.find(key);
                if (found == _reading._entries.end()) {
                    Entry entry;
                    entry.kind = "tie";
                    entry.where = "from " + where;
                    entry.anchor = note;
                    // A note that is not a plain Note gets step 0 here but no entry in _steps, so
                    // its step never matches later and the loss of such a tie is not reported.
                    entry.steps.push_back(plain ? plain->GetStep() : 0);
                    PlaceInPart(entry, cell, measure);
                    Add(tie, kWhole, entry);
                } else if (!found->second.secondAnchor) {
                    found->second.secondAnchor = note;
                    found->second.steps.push_back(plain ? plain->GetStep() : 0);
                    found->second.where += " to " + where;
                    found->second.staves.insert(StaffKeyOf(cell));
                }
            }
        }
    }

    // A mark at x of the cell, placed among the columns.
    Entry Placed(const std::string& kind, const std::string& where, MeasureStaff* cell, int32_t x,
                 const Columns& columns, Measure* measure) {
        // Finds the nearest column on either side of x, then gathers all symbols standing there,
        // since several voices may share a place. With columns at 100, 300, 300 and 500, a mark at
        // 400 gets both symbols at 300 as its left and the one at 500 as its right. A mark at 300
        // has them in `at`, with 100 and 500 as neighbours.
        Entry entry;
        entry.kind = kind;
        entry.where = where + " x " + std::to_string(x);
        entry.anchor = cell;
        entry.cell = cell;
        entry.x = x;
        entry.bars = MultiMeasure::MeasuresStoodFor(measure);
        PlaceInPart(entry, cell, measure);
        // The extreme values stand for "no neighbour": when no column lies on a side, no place
        // equals them and that set stays empty.
        int32_t left = INT32_MIN, right = INT32_MAX;
        for (const auto& [place, symbol] : columns) {
            if (place == x) entry.at.insert(symbol);
            if (place < x) left = std::max(left, place);
            if (place > x) right = std::min(right, place);
        }
        for (const auto& [place, symbol] : columns) {
            if (place == left) entry.left.insert(symbol);
            if (place == right) entry.right.insert(symbol);
        }
        return entry;
    }

    void ReadStaffSymbol(StaffMeasureSymbol* symbol, MeasureStaff* cell, Measure* measure,
                         const Columns& columns, const std::string& where) {
        Point at{0, 0};
        if (auto* arpeggio = dynamic_cast<Arpeggio*>(symbol)) {
            // The two points are judged apart, as each has its own x. Both kinds must begin with
            // "arpeggio", because PlacedFaults tells them by that prefix.
            Add(symbol, kWhole, Placed("arpeggio", where, cell, arpeggio->GetTopPoint().h, columns, measure));
            Add(symbol, kSecondEnd,
                Placed("arpeggio's end", where, cell, arpeggio->GetBottomPoint().h, columns, measure));
        } else if (dynamic_cast<Dinamiche*>(symbol) || dynamic_cast<MeasureStaffText*>(symbol) ||
                   dynamic_cast<SimboliVari*>(symbol) || dynamic_cast<MovingClaf*>(symbol)) {
            symbol->GetOffset(at);
            const char* kind = dynamic_cast<Dinamiche*>(symbol)          ? "dynamics mark"
                               : dynamic_cast<MeasureStaffText*>(symbol) ? "staff text"
                               : dynamic_cast<SimboliVari*>(symbol)      ? "sign"
                                                                         : "clef change";
            Add(symbol, kWhole, Placed(kind, where, cell, at.h, columns, measure));
        } else if (auto* graphic = dynamic_cast<GraphicObj*>(symbol); graphic && graphic->HasPoints()) {
            // Free graphics are not tied to chords: both points are recorded as they are, with no
            // columns, and later compared for equality.
            Entry entry;
            entry.kind = dynamic_cast<Linea*>(symbol) ? "graphic line" : "graphic object";
            entry.where = where;
            entry.anchor = cell;
            entry.cell = cell;
            entry.x = graphic->GetFirst().h;
            entry.y = graphic->GetFirst().v;
            entry.second = graphic->GetSecond();
            entry.bars = MultiMeasure::MeasuresStoodFor(measure);
            PlaceInPart(entry, cell, measure);
            Add(symbol, kWhole, entry);
        } else if (auto* anchor = dynamic_cast<StaffSpannerMark*>(symbol)) {
            if (Spanner* spanner = anchor->GetSpanner()) {
                std::vector<MeasureStaff*>& cells = _spanners[spanner];
                // The cells are collected in the order of the walk, by page, system, measure and
                // staff, each once. ReadSpanners relies on this order when it takes the front as
                // the start of a line and the back as its end.
                if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
                _measures[cell] = measure;
            }
        }
    }

    // Each spanning symbol whole, and each of its ends or points as a placed mark.
    void ReadSpanners() {
        for (const auto& [spanner, cells] : _spanners) {
            // The whole carries no single cell, only the list of those it spans. EntryFaults
            // therefore checks that it is still there, and leaves its position to the entries of
            // its ends.
            Entry whole;
            whole.where = _where[cells.front()];
            whole.spanCells.assign(cells.begin(), cells.end());
            PlaceInPart(whole, cells.front(), _measures[cells.front()]);
            for (MeasureStaff* cell : cells)
                whole.staves.insert(StaffKeyOf(cell));
            // An end with no cell, or in a cell that the walk did not read, gets no entry, for
            // there are no columns to place it among. The others are marked as ends, which keeps
            // them out of the part comparison and from being reported as removed beside their
            // whole.
            const auto end = [&](int point, const char* kind, MeasureStaff* cell, int32_t x) {
                if (!cell || !_columns.count(cell)) return;
                Entry entry = Placed(kind, _where[cell], cell, x, _columns[cell], _measures[cell]);
                entry.spanCells.assign(cells.begin(), cells.end());
                entry.endOfSpan = true;
                Add(spanner, point, entry);
            };
            if (auto* slur = dynamic_cast<Slur*>(spanner)) {
                whole.kind = "slur";
                for (int k = 0; k < Slur::kPoints; ++k) {
                    // Point k is stored as k + 1, because 0 is the key of the whole slur.
                    end(k + 1, "slur point", slur->GetAnchor(k), slur->GetOffset(k).h);
                    // A slur hangs on the staves of its points too.
                    if (slur->GetAnchor(k)) whole.staves.insert(StaffKeyOf(slur->GetAnchor(k)));
                }
            } else if (auto* hairpin = dynamic_cast<Hairpin*>(spanner)) {
                whole.kind = "hairpin";
                // The apex lies at the first cell of a crescendo and at the last cell otherwise.
                // The offsets follow the shape and not the order: GetOffset belongs to the apex
                // and GetEndOffset to the open end in both cases.
                MeasureStaff* apex = hairpin->GetKind() == Hairpin::kCrescendo ? cells.front() : cells.back();
                MeasureStaff* legs = hairpin->GetKind() == Hairpin::kCrescendo ? cells.back() : cells.front();
                end(1, "hairpin's apex", apex, hairpin->GetOffset().h);
                end(2, "hairpin's open end", legs, hairpin->GetEndOffset().h);
            } else if (auto* ottava = dynamic_cast<Ottava*>(spanner)) {
                whole.kind = "octave line";
                end(1, "octave line's start", cells.front(), ottava->GetOffset().h);
                end(2, "octave line's end", cells.back(), ottava->GetEndOffset().h);
            } else if (auto* pedale = dynamic_cast<Pedale*>(spanner)) {
                whole.kind = "pedal line";
                end(1, "pedal line's start", cells.front(), pedale->GetOffset().h);
                end(2, "pedal line's end", cells.back(), pedale->GetEndOffset().h);
            } else if (auto* trillo = dynamic_cast<Trillo*>(spanner)) {
                whole.kind = "trill line";
                end(1, "trill line's start", cells.front(), trillo->GetOffset().h);
                end(2, "trill line's end", cells.back(), trillo->GetEndOffset().h);
            } else {
                // A spanner of another class leaves no entry at all, so it is neither counted nor
                // compared.
                continue;
            }
            Add(spanner, kWhole, whole);
        }
    }

    AttachedSymbols& _reading;
    std::map<const void*, int> _staffNumbers;
    std::map<Spanner*, std::vector<MeasureStaff*>> _spanners;
    // Columns of all cells read, not just those with spanners, since a slur point may be anchored
    // in a cell that holds none of the slur's anchors.
    std::map<MeasureStaff*, Columns> _columns;
    std::map<MeasureStaff*, Measure*> _measures;
    std::map<MeasureStaff*, std::string> _where;
    std::set<Measure*> _timed; // the measures whose moments were read
    std::map<const DocStaff*, std::string> _staffKeys;
};

AttachedSymbols AttachedSymbols::Read(Document* document) {
    AttachedSymbols reading;
    if (!document) return reading;
    // The temporary does its work in its constructor, and its helper maps go with it at the end of
    // the statement; only the reading is kept.
    AttachedSymbolsReader(reading, document);
    reading._identities = ChordIdentities::Read(document);
    return reading;
}

std::map<std::string, int> AttachedSymbols::Counts() const {
    std::map<std::string, int> counts;
    // Ends and points are passed over, so a slur or an arpeggio counts once.
    for (const auto& [key, entry] : _entries)
        if (key.second == kWhole) ++counts[entry.kind];
    return counts;
}

std::vector<std::string> AttachedSymbols::FaultsAfter(const AttachedSymbols& after, const Edit& edit) const {
    std::vector<std::string> faults;
    // Only what the earlier reading held is looked for; symbols added by the edit are no fault.
    for (const auto& [key, was] : _entries) {
        const auto found = after._entries.find(key);
        const Entry* now = found == after._entries.end() ? nullptr : &found->second;
        // An address can come to hold another symbol after the first is deleted. An entry that
        // fails the test is treated as if the old symbol were gone.
        if (now && !SameSymbol(was, *now, after)) now = nullptr;
        for (std::string& fault : EntryFaults(was, now, after, edit))
            faults.push_back(std::move(fault));
    }
    return faults;
}

bool AttachedSymbols::SameSymbol(const Entry& was, const Entry& now, const AttachedSymbols& after) const {
    if (now.kind != was.kind) return false;
    // A lyric is the one on its chord or rest; a tie the one on either of its notes.
    const auto stayed = [&](const void* wasAnchor, const void* nowAnchor) {
        // The same address is not enough: the anchor must also count as the same object in the
        // later reading. A null anchor never matches, so two ties that lack a second note are not
        // taken for one another.
        return wasAnchor && nowAnchor == wasAnchor && Stays(wasAnchor, after);
    };
    if (was.kind == "lyric") return stayed(was.anchor, now.anchor);
    if (was.kind == "tie")
        return stayed(was.anchor, now.anchor) || stayed(was.secondAnchor, now.secondAnchor);
    // For the other kinds, the same address and kind are enough.
    return true;
}

std::vector<std::string> AttachedSymbols::EntryFaults(const Entry& was, const Entry* now,
                                                      const AttachedSymbols& after, const Edit& edit) const {
    const std::string name = was.kind + " " + was.where;
    if (!now) {
        // Two separate permissions apply: `removes` excuses a text lost from a page that stays,
        // `dropsPages` one that went together with its page.
        if (was.kind == "page text") {
            if (after.Alive(was.anchor) && !edit.removes) return {name + " was removed, its page stays"};
            if (!after.Alive(was.anchor) && !edit.dropsPages)
                return {name + " was removed with its page, which the user did not ask to remove"};
            return {};
        }
        if (was.kind == "tie") {
            // A tie goes where a note went or changed its pitch.
            const auto step = [&](const void* note) {
                // A note that is gone, or has no recorded step, gives -1.
                const auto found = Stays(note, after) ? after._steps.find(note) : after._steps.end();
                return found == after._steps.end() ? int16_t(-1) : found->second;
            };
            // The loss is a fault only when both notes stay with their old steps. If a tie ran
            // from step 3 to step 3 and one note is now at 4, its removal is accepted, as it is
            // for a tie with only one end read.
            if (edit.removes || was.steps.size() != 2 || step(was.anchor) != was.steps[0] ||
                step(was.secondAnchor) != was.steps[1])
                return {};
            return {name + " was removed, its notes stay"};
        }
        if (!was.spanCells.empty()) {
            // A spanning symbol is judged whole; its ends go with it.
            const bool spanKept = std::all_of(was.spanCells.begin(), was.spanCells.end(),
                                              [&](const void* cell) { return after.Alive(cell); });
            if (spanKept && !edit.removes && !was.endOfSpan)
                return {name + " was removed, its measure staves stay"};
            return {};
        }
        if (Stays(was.anchor, after) && !edit.removes) return {name + " was removed, what it hangs on stays"};
        return {};
    }
    // An edit that moves things on purpose is still held to the checks for removal above, but no
    // positions are compared after this point.
    if (edit.moves) return {};
    std::vector<std::string> faults;
    if (was.kind == "lyric") {
        if (now->x != was.x)
            faults.push_back(name + ": its x offset " + std::to_string(was.x) + " became " +
                             std::to_string(now->x));
        if (now->y != was.y)
            faults.push_back(name + ": it hung " + std::to_string(was.y) +
                             " below its staff's top line, now " + std::to_string(now->y));
    } else if (was.kind == "page text" && was.secondAnchor && _staffPlaces.count(was.secondAnchor) &&
               after._staffPlaces.count(was.secondAnchor)) {
        // A text by the music goes with its staff, by as much as it moved.
        const int32_t wasTop = _staffPlaces.at(was.secondAnchor).second;
        const auto [nowPage, nowTop] = after._staffPlaces.at(was.secondAnchor);
        if (now->anchor != nowPage) faults.push_back(name + ": did not go with its system to another page");
        // Where its staff moved it down to the paper's bottom edge, it is
        // kept on the paper (PageText::KeepOnPaper), higher under its staff.
        else if (now->x != was.x || (now->second.v - nowTop != was.second.v - wasTop &&
                                     !(now->atPaperEdge && now->second.v - nowTop < was.second.v - wasTop)))
            faults.push_back(name + ": stood " + std::to_string(was.second.v - wasTop) +
                             " under its staff's top line, now " + std::to_string(now->second.v - nowTop));
    } else if (was.kind == "page text") {
        // Standing on another page is a fault only while the old page lives. When the old page is
        // gone the text had to go somewhere, and its new position is not judged.
        if (now->anchor != was.anchor && after.Alive(was.anchor))
            faults.push_back(name + ": moved to another page");
        else if (now->anchor == was.anchor && (now->x != was.x || now->y != was.y))
            faults.push_back(name + ": moved from (" + std::to_string(was.x) + ", " + std::to_string(was.y) +
                             ") to (" + std::to_string(now->x) + ", " + std::to_string(now->y) + ")");
    } else if (was.kind == "tie") {
        if (now->anchor != was.anchor || now->secondAnchor != was.secondAnchor || !Stays(was.anchor, after) ||
            (was.secondAnchor && !Stays(was.secondAnchor, after)))
            faults.push_back(name + ": now joins other notes");
    } else if (was.kind == "graphic line" || was.kind == "graphic object") {
        // If the old measure staff is gone, a change of cell is accepted, but the points must
        // still be the same.
        if (now->cell != was.cell && after.Alive(was.cell))
            faults.push_back(name + ": moved to another measure staff");
        else if (now->x != was.x || now->y != was.y || !(now->second == was.second))
            faults.push_back(name + ": its points moved");
        // Checked apart from the points, so one object can give two faults. A measure may stand
        // for several bars, and a graphic drawn over it would then cover a different stretch of
        // music.
        if (now->bars != was.bars)
            faults.push_back(name + ": its measure stood for " + std::to_string(was.bars) + " bars, now " +
                             std::to_string(now->bars));
    } else if (was.cell) {
        // Reached by the marks placed in a cell and by the ends of spanning symbols. A whole
        // spanning symbol has no cell and passes without a check.
        for (std::string& fault : PlacedFaults(was, *now, after))
            faults.push_back(std::move(fault));
    }
    return faults;
}

std::vector<std::string> AttachedSymbols::PlacedFaults(const Entry& was, const Entry& now,
                                                       const AttachedSymbols& after) const {
    const std::string name = was.kind + " " + was.where;
    // A mark found in another cell is a fault while its old cell lives; if that cell is gone,
    // nothing is left to measure against.
    if (now.cell != was.cell) {
        if (after.Alive(was.cell)) return {name + ": moved to " + now.where};
        return {};
    }
    // The chords and rests that stayed in the measure staff, at their places
    // now; with `timed`, only those that start at the moment they started at.
    const auto placesOf = [&](const std::set<const void*>& symbols, bool timed) {
        std::vector<int32_t> places;
        for (const void* symbol : symbols) {
            // Symbols that were removed or went to another cell say nothing about where the mark
            // belongs, so they drop out of the comparison.
            if (!Stays(symbol, after)) continue;
            const auto found = after._places.find(symbol);
            if (found == after._places.end() || found->second.first != was.cell) continue;
            const auto then = _moments.find(symbol), now = after._moments.find(symbol);
            if (timed && (then == _moments.end() || now == after._moments.end() ||
                          !MeasureMoments::Same(then->second, now->second)))
                continue;
            places.push_back(found->second.second);
        }
        return places;
    };
    // Those that kept their moments when any did, else all of them.
    const auto kept = [&](const std::set<const void*>& symbols) {
        // Example: of two chords the mark stood at, one was shifted in time and one was not; then
        // only the second is asked. If both were shifted, both are asked again without regard to
        // time.
        std::vector<int32_t> places = placesOf(symbols, true);
        return places.empty() ? placesOf(symbols, false) : places;
    };
    const std::vector<int32_t> at = kept(was.at);
    // A mark that stood at a chord is judged by that alone. One remaining chord within kInLine of
    // it is enough, and its neighbours no longer matter.
    if (!at.empty()) {
        if (std::none_of(at.begin(), at.end(),
                         [&](int32_t place) { return std::abs(place - now.x) <= kInLine; }))
            return {name + ": stood at its chord, now at " + std::to_string(now.x) + " where it stands at " +
                    std::to_string(*std::min_element(at.begin(), at.end()))};
        return {};
    }
    // Between every chord of the two neighbours where they stand apart; where
    // they meet, between those that kept their moments; where those meet too,
    // on its side of the nearer neighbour. An arpeggio leads to the chords
    // after it, before which it stands wherever they meet the others.
    const bool leads = was.kind.rfind("arpeggio", 0) == 0;
    // The sides meet when no whole number lies between them: 300 and 301 meet, as 300 + 1 >= 301,
    // while 300 and 302 leave room at 301. An empty side meets nothing.
    const auto meet = [](const std::vector<int32_t>& before, const std::vector<int32_t>& after) {
        return !before.empty() && !after.empty() &&
               *std::max_element(before.begin(), before.end()) + 1 >=
                   *std::min_element(after.begin(), after.end());
    };
    std::vector<int32_t> left = placesOf(was.left, false), right = placesOf(was.right, false);
    if (meet(left, right) && !leads) {
        left = kept(was.left);
        right = kept(was.right);
    }
    if (meet(left, right)) {
        // The distances are taken from the earlier reading, where the mark's first attachment
        // shows. A mark at 400 between chords at 100 and 500 was 100 from the right and 300 from
        // the left, so the left is dropped and it need only stand before the right. At equal
        // distances the left is kept.
        const auto stood = [&](const std::set<const void*>& symbols) {
            for (const void* symbol : symbols)
                if (const auto found = _places.find(symbol); found != _places.end())
                    return found->second.second;
            return was.x;
        };
        if (leads || stood(was.right) - was.x < was.x - stood(was.left))
            left.clear();
        else
            right.clear();
    }
    // It must stand strictly after each remaining chord on its left.
    for (int32_t place : left)
        if (now.x <= place)
            return {name + ": stood after its chord, now at " + std::to_string(now.x) + ", that chord at " +
                    std::to_string(place)};
    // A mark before a chord that now opens the measure stands at the measure's start with it.
    for (int32_t place : right)
        if (now.x > place || (now.x == place && place > 0))
            return {name + ": stood before its chord, now at " + std::to_string(now.x) + ", that chord at " +
                    std::to_string(place)};
    return {};
}

std::vector<std::string> AttachedSymbols::PartLyricFaults(const AttachedSymbols& part) const {
    // Several lyrics can share a key, because the key names no staff: two staves may sing the same
    // word at the same symbol. The part's lyric needs to agree with just one of them.
    std::multimap<std::string, std::pair<int32_t, int32_t>> score;
    for (const auto& [key, entry] : _entries)
        if (entry.kind == "lyric") score.emplace(entry.lyricKey, std::make_pair(entry.x, entry.y));
    std::vector<std::string> faults;
    for (const auto& [key, entry] : part._entries) {
        if (entry.kind != "lyric") continue;
        const auto [first, last] = score.equal_range(entry.lyricKey);
        // A lyric whose key is not in the score is passed over, as there is no position to compare
        // it with.
        if (first == last) continue;
        const bool same = std::any_of(
            first, last, [&](const auto& lyric) { return lyric.second == std::make_pair(entry.x, entry.y); });
        if (!same)
            faults.push_back("lyric " + entry.where + " of the part hangs " + std::to_string(entry.y) +
                             " below its staff's top line, " + std::to_string(first->second.second) +
                             " in the score");
    }
    return faults;
}

// The same mark must give the same string in score and part, for example: slur in measure 5 on
// "Violin" 1. An empty string means that the entry takes no part in the comparison.
std::string AttachedSymbols::PartKey(const Entry& entry) {
    // A part takes no free graphic object of its staves: the part extraction
    // copies the staves' music and marks, not what was drawn over them.
    if (entry.kind == "lyric" || entry.kind == "page text" || entry.kind == "graphic line" ||
        entry.kind == "graphic object" || entry.endOfSpan || entry.staves.empty())
        return {};
    std::string key = entry.kind + " in measure " + std::to_string(entry.measure) + " on";
    for (const std::string& staff : entry.staves)
        key += " " + staff;
    return key;
}

std::vector<std::string> AttachedSymbols::PartSymbolFaults(const AttachedSymbols& part) const {
    // A mark is expected only when all of its staves are in the part, so a slur between two staves
    // is not missed in a part that holds one. Keys shared by several groups, and unnamed staves,
    // are in neither set of unique keys, and marks on them are left out as ambiguous.
    const auto inPart = [&](const Entry& entry) {
        return std::all_of(entry.staves.begin(), entry.staves.end(), [&](const std::string& staff) {
            return part._staffKeys.count(staff) && _staffKeys.count(staff);
        });
    };
    // Marks of one kind, measure and staff cannot be told apart by key, so their numbers are
    // compared instead of the marks themselves.
    std::map<std::string, int> expected, found;
    for (const auto& [key, entry] : _entries)
        if (key.second == kWhole && !_leftOutOfParts.count(entry.kind) && inPart(entry))
            if (const std::string partKey = PartKey(entry); !partKey.empty()) ++expected[partKey];
    for (const auto& [key, entry] : part._entries)
        if (key.second == kWhole)
            if (const std::string partKey = PartKey(entry); !partKey.empty()) ++found[partKey];
    std::vector<std::string> faults;
    // With two slurs under a key in the score and one in the part, one fault names both numbers.
    // More marks in the part than in the score are not reported. Looking up a key the part lacks
    // yields 0.
    for (const auto& [key, count] : expected)
        if (found[key] < count)
            faults.push_back("the part lacks the score's " + key + ": " + std::to_string(count) +
                             " in the score, " + std::to_string(found[key]) + " in the part");
    return faults;
}
