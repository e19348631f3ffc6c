#include "support/DerivedState.h"

#include "app/TransportBar.h"
#include "display/WindowZuna.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ExportMidi.h"
#include "midi/MIDIUtility.h"
#include "midi/MidiFileReader.h"
#include "midi/PlayCursor.h"
#include "midi/RecordEntry.h"
#include "midi/VelocityRamp.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GraceChord.h"
#include "model/notes/MarkUp.h"
#include "model/notes/MultiPause.h"
#include "model/notes/NoteOn.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/DocStaffVoiceSlot.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// Durations within this many whole notes are one.
constexpr double kSameLength = 1e-4;
// An exported time may be rounded to the nearest tick either way.
constexpr int64_t kTickSlack = 1;
// The exported notes named at most per fault, so that a shifted score says
// where it starts.
constexpr size_t kMostNamedNotes = 3;

// The largest power of two at or below the beat unit (a quarter below 1).
int PowerOfTwoUnit(int unit) {
    if (unit < 1) return 4;
    int power = 1;
    while (power * 2 <= unit)
        power *= 2;
    return power;
}

// The length in whole notes that a measure plays: its meter, or the whole
// beats its longest voice takes when that is more. A voice that holds a
// whole rest alone (grace chords aside) rests through the bar, whatever its
// meter, as engravers write a bar's silence: in 3/4 it lasts three beats.
double PlayedWholes(Measure* measure) {
    const int unit = PowerOfTwoUnit(measure->GetBeatUnit());
    const double meter = std::max(0, int(measure->GetBeats())) / double(unit);
    double longest = 0.0;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            double total = 0.0;
            int symbols = 0;
            bool wholeRest = false;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                if (dynamic_cast<GraceChord*>(symbol)) continue;
                total += SymbolDuration(symbol);
                ++symbols;
                auto* rest = dynamic_cast<Pause*>(symbol);
                wholeRest = rest && rest->GetValueCode() == NoteValue::kWhole;
            }
            if (symbols == 1 && wholeRest) continue;
            longest = std::max(longest, total);
        }
    if (longest <= meter + kSameLength) return meter;
    return std::ceil(longest * unit - kSameLength) / unit;
}

// The beats a measure plays, in its meter's unit (a power of two), every bar
// of a multi-measure rest counted.
int PlayedBeatCount(Measure* measure) {
    return int(std::lround(PlayedWholes(measure) * PowerOfTwoUnit(measure->GetBeatUnit()))) *
           std::max(1, int(MultiMeasure::MeasuresStoodFor(measure)));
}

// The clock units of a quarter that the recorder is asked to lay measures out at.
constexpr int32_t kRecordDivision = 480;
constexpr int32_t kQuartersPerWhole = 4;
// Weights within this share of each other are one.
constexpr double kSameWeight = 1e-9;

// The velocity a dynamics mark gives, or -1 for a kind that sets none.
int MarkVelocity(const AuxNotePref* preferences, Dinamiche* mark) {
    FontSymbol* glyph = mark->GetGlyph();
    const int entry = glyph ? DynamicsKinds::VelocityEntry(DynamicsKinds::KindOfGlyph(glyph->GetName())) : 0;
    return entry && preferences ? preferences->GetVelocityEntry(entry) : -1;
}

std::string TempoText(const Tempo* tempo) {
    if (!tempo) return "none";
    std::ostringstream text;
    text << tempo->GetTempo() << " a 1/" << tempo->GetBeatUnit();
    for (int dot = 0; dot < tempo->GetDots(); ++dot)
        text << ".";
    if (tempo->GetRatioLeft() != tempo->GetRatioRight())
        text << " (" << tempo->GetRatioLeft() << ":" << tempo->GetRatioRight() << ")";
    return text.str();
}

// The clock units of a beat of a sound event's time.
constexpr double kClocksPerBeat = 32000.0;
// The voice slots a staff sounds through.
constexpr int kFirstVoiceSlot = 1;
constexpr int kLastVoiceSlot = 8;
constexpr int32_t kLowestKey = 0;
constexpr int32_t kHighestKey = 127;

// Whether the note-on goes into the exported file: its event sounds through
// one of its staff's voice slots, and its key, transposed as that slot says,
// is one MIDI can carry.
bool Exported(NoteOn* on, DocStaff* staff) {
    if (!staff) return false;
    for (int slot = kFirstVoiceSlot; slot <= kLastVoiceSlot; ++slot)
        if (staff->GetVoiceSlot(slot) == on->GetVoiceSlot()) {
            const int32_t key = on->GetPitch() + staff->GetTransposition(slot);
            return key >= kLowestKey && key <= kHighestKey;
        }
    return false;
}

} // namespace

// The walk over a document that fills a reading.
class DerivedStateReader {
public:
    DerivedStateReader(DerivedState& reading, Document* document, bool alone, WindowZuna* window)
        : _reading(reading), _document(document) {
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    _measures.push_back(measure);
        int staff = 0;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            _staffNumbers[docStaff] = ++staff;
        ReadTempi();
        ReadVelocities();
        if (!alone) return;
        ReadSolo();
        ReadRestSigns();
        ReadExportedTimes();
        ReadMeasureLengths(window);
    }

private:
    void Fault(const std::string& fault) { _reading._faults.push_back(fault); }

    std::string Where(Measure* measure, MeasureStaff* cell = nullptr) {
        std::string where = "measure " + std::to_string(measure->GetNumber());
        if (cell) where += " staff " + std::to_string(_staffNumbers[DocMeasureStaffRel::GetDocStaff(cell)]);
        return where;
    }

    void ReadSolo() {
        std::vector<int> soloed;
        for (const auto& [staff, number] : _staffNumbers)
            if (static_cast<const DocStaff*>(staff)->GetSolo() != 0) soloed.push_back(number);
        const bool flag = _document->GetSoloFlag() != 0;
        if (flag && soloed.empty()) Fault("the score is in solo mode, but no staff is soloed");
        if (!flag && !soloed.empty())
            Fault("staff " + std::to_string(soloed.front()) +
                  " is soloed, but the score is not in solo mode");
    }

    void ReadRestSigns() {
        for (Measure* measure : _measures) {
            const bool rest = dynamic_cast<MultiMeasure*>(measure) != nullptr;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                int signs = 0;
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    signs += dynamic_cast<MultiPause*>(symbol) != nullptr;
                if (rest && signs != 1)
                    Fault(Where(measure, cell) + ", a multi-measure rest of " +
                          std::to_string(MultiMeasure::MeasuresStoodFor(measure)) + " bars, shows " +
                          std::to_string(signs) + " rest signs");
                if (!rest && signs != 0) Fault(Where(measure, cell) + " shows a multi-measure rest sign");
            }
        }
    }

    void ReadTempi() {
        const Tempo* carried = nullptr;
        for (Measure* measure : _measures) {
            const Tempo* start = carried;
            for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
                if (auto* tempo = dynamic_cast<Tempo*>(element)) {
                    if (tempo->GetBeat() <= 1 && tempo->GetClock() == 0) start = tempo;
                    carried = tempo;
                }
            _reading._startTempi[measure] = {measure->GetNumber(), TempoText(start)};
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                auto* mark = dynamic_cast<Time*>(symbol);
                if (!mark) continue;
                Tempo* element = mark->GetTempoElement();
                if (!element || element->GetTime() != mark)
                    Fault(Where(measure) + ": the tempo mark " + std::to_string(mark->GetTempo()) +
                          " holds no tempo element that plays it");
                else if (MeasureTimeElementRel::GetMeasure(element) != measure ||
                         element->GetBeat() != mark->GetBeat())
                    Fault(Where(measure) + ": the tempo mark " + std::to_string(mark->GetTempo()) +
                          " at beat " + std::to_string(mark->GetBeat()) + " plays elsewhere");
            }
        }
    }

    void ReadVelocities() {
        _reading._identities = ChordIdentities::Read(_document);
        const std::map<const Chords*, DerivedState::MarkInForce> inForce =
            DerivedState::MarksInForce(_document);
        for (Measure* measure : _measures)
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                        const auto mark = inForce.find(dynamic_cast<Chords*>(symbol));
                        if (mark == inForce.end()) continue;
                        for (GenericNote* note : Children<ChordNoteRel>(const_cast<Chords*>(mark->first)))
                            if (NoteOn* on = NoteOnOf(note))
                                _reading._velocities[note] = {
                                    on->GetVelocity(), mark->second.velocity, on->GetPitch(),
                                    Where(measure, cell) + " voice " + std::to_string(voice->GetNumber()) +
                                        " (its mark at " + mark->second.place + ")"};
                    }
    }

    // Each consumer's length of each measure against the beats it plays.
    void ReadMeasureLengths(WindowZuna* window) {
        const TransportBar::Bounds bounds = TransportBar::BoundsOf(_document);
        const bool madeHere = PlayCursor::Existing() == nullptr;
        PlayCursor* cursor = ShownCursor(window);
        for (Measure* measure : _measures) {
            const int beats = PlayedBeatCount(measure);
            const std::string plays = ", but it plays " + std::to_string(beats) + " beats of 1/" +
                                      std::to_string(PowerOfTwoUnit(measure->GetBeatUnit()));
            const int64_t ticks = std::llround(PlayedWholes(measure) * kQuartersPerWhole * kRecordDivision *
                                               std::max(1, int(MultiMeasure::MeasuresStoodFor(measure))));
            const int32_t recorded = RecordEntry::MeasureTicks(measure, kRecordDivision);
            if (std::llabs(recorded - ticks) > kTickSlack)
                Fault(Where(measure) + ": the recorder lays it over " + std::to_string(recorded) +
                      " ticks of " + std::to_string(ticks) + plays);
            // A bar of a multi-measure rest has the beats of one of its bars.
            const int bar = std::max(1, beats / std::max(1, int(MultiMeasure::MeasuresStoodFor(measure))));
            if (FindMeasureByNumber(_document, measure->GetNumber()) == measure &&
                bounds.beats(measure->GetNumber()) != bar)
                Fault(Where(measure) + ": the transport bar gives a bar of it " +
                      std::to_string(bounds.beats(measure->GetNumber())) + " beats, not " +
                      std::to_string(bar) + plays);
            const double ramp = MeasureTimeWeight(_document, measure);
            if (std::abs(MeasureTimeWeight(_document, measure, beats) - ramp) > kSameWeight * ramp)
                Fault(Where(measure) + ": the velocity ramp weighs it otherwise than its beats" + plays);
            if (cursor) ReadCursorBars(cursor, measure, beats, plays);
        }
        if (cursor && madeHere) PlayCursor::Destroy();
    }

    // The play cursor of the window: the playing one when it draws there,
    // else one made for the reading (and gone after it); null while another
    // window plays, or when the cursor does not follow the playback.
    static PlayCursor* ShownCursor(WindowZuna* window) {
        if (!window) return nullptr;
        if (PlayCursor* playing = PlayCursor::Existing()) return playing->DrawsIn(window) ? playing : nullptr;
        return PlayCursor::Instance(window);
    }

    // The cursor steps over a measure's beats in equal steps from after its
    // header: past its last beat it stands at the measure's right edge, less
    // what the steps' rounding left.
    void ReadCursorBars(PlayCursor* cursor, Measure* measure, int beats, const std::string& plays) {
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
        if (!page || beats < 1) return;
        const int32_t right =
            measure->GetLeft() + measure->GetWidth() - system->GetLeft() + page->GetLeftMargin();
        const int32_t first = cursor->BarAt(measure, 0).x;
        const int32_t past = cursor->BarAt(measure, int16_t(beats)).x;
        // A measure narrower than its beats' rounding says nothing.
        if (right - first < beats * beats) return;
        if (past > right || past <= right - beats)
            Fault(Where(measure) + ": the play cursor steps past its last beat to x " + std::to_string(past) +
                  ", its right edge at " + std::to_string(right) + plays);
    }

    // Where each note that sounds on its own chord's start is struck, in
    // ticks of the exported file, with where it stands.
    struct Strike {
        int64_t tick;
        std::string where;
    };

    // Each note is struck where its note-on stands in its measure (the
    // timeline check holds that place to the notation), the measure starting
    // where the measures before it, laid end to end, end.
    std::vector<Strike> ExpectedStrikes(int64_t ticksPerWhole) {
        std::vector<Strike> strikes;
        double start = 0.0;
        for (Measure* measure : _measures) {
            const double unit = ReducedBeatUnit(measure);
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                DocStaff* staff = DocMeasureStaffRel::GetDocStaff(cell);
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                        auto* chord = dynamic_cast<Chords*>(symbol);
                        if (!chord) continue;
                        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                            NoteOn* on = NoteOnOf(note);
                            MarkUp* mark = on ? MarkUpSoundEventRel::GetMarkUp(on) : nullptr;
                            if (!mark || !Exported(on, staff)) continue;
                            const double at =
                                (mark->GetBeat() - 1 + mark->GetClock() / kClocksPerBeat) / unit;
                            strikes.push_back({std::llround((start + at) * double(ticksPerWhole)),
                                               Where(measure, cell) + " voice " +
                                                   std::to_string(voice->GetNumber()) + " at beat " +
                                                   std::to_string(mark->GetBeat())});
                        }
                    }
            }
            start += PlayedWholes(measure) * MultiMeasure::MeasuresStoodFor(measure);
        }
        return strikes;
    }

    void ReadExportedTimes() {
        ExportMidi writer(_document, ExportMidi::kDivision);
        writer.BeginFile();
        writer.WritePartTracks();
        MidiFileData file;
        if (MidiFileReader::Read(writer.Bytes(), file) != MidiFileError::None) {
            Fault("the exported file cannot be read back");
            return;
        }
        std::vector<int64_t> struck;
        for (const MidiFileTrack& track : file.tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & 0xF0) == 0x90 && event.data2 > 0) struck.push_back(event.tick);
        std::sort(struck.begin(), struck.end());
        std::vector<bool> used(struck.size(), false);
        std::vector<Strike> expected = ExpectedStrikes(int64_t(4) * file.division);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Strike& a, const Strike& b) { return a.tick < b.tick; });
        size_t named = 0;
        for (const Strike& strike : expected) {
            auto at = std::lower_bound(struck.begin(), struck.end(), strike.tick - kTickSlack);
            bool found = false;
            for (; at != struck.end() && *at <= strike.tick + kTickSlack; ++at)
                if (!used[size_t(at - struck.begin())]) {
                    used[size_t(at - struck.begin())] = true;
                    found = true;
                    break;
                }
            if (found || named++ >= kMostNamedNotes) continue;
            const auto near = std::lower_bound(struck.begin(), struck.end(), strike.tick);
            Fault("a note of " + strike.where + " sounds at tick " + std::to_string(strike.tick) +
                  ", but the exported file strikes nothing there" +
                  (near != struck.end() ? " (the next at " + std::to_string(*near) + ")" : ""));
        }
    }

    DerivedState& _reading;
    Document* _document;
    std::vector<Measure*> _measures;
    std::map<const void*, int> _staffNumbers;
};

DerivedState DerivedState::Read(Document* document, bool alone, WindowZuna* window) {
    DerivedState reading;
    if (document) DerivedStateReader(reading, document, alone, window);
    return reading;
}

namespace {

// The staff group of a staff of a two-staff instrument (a piano's); null for any other staff.
StaffCustom* TwoStaffGroup(MeasureStaff* cell) {
    auto* sub = dynamic_cast<StaffBot*>(cell->GetStaff());
    StaffCustom* group = sub ? StaffCustomStaffBotRel::GetStaffCustom(sub) : nullptr;
    return group && group->GetStaffCount() == 2 ? group : nullptr;
}

// Whether the mark of `home` stands in the gap between the two staves of its
// instrument, `home`'s and `other`'s: below the upper one's bottom line and
// above the lower one's top line, as the page draws them.
bool StandsBetweenTheStaves(Dinamiche* mark, MeasureStaff* home, MeasureStaff* other) {
    const Staff* own = home->GetStaff();
    const Staff* partner = other->GetStaff();
    Point at{0, 0};
    mark->GetOffset(at);
    const int64_t y = own->GetTop() + int64_t(at.v) * own->GetLineSpace() / 1000;
    const Staff* upper = own->GetTop() < partner->GetTop() ? own : partner;
    const Staff* lower = upper == own ? partner : own;
    return y > upper->GetBottom() && y < lower->GetTop();
}

} // namespace

std::map<const Chords*, DerivedState::MarkInForce> DerivedState::MarksInForce(Document* document) {
    std::map<const Chords*, MarkInForce> inForce;
    const auto* preferences = DocumentPreferencesRel::Get<AuxNotePref>(document);
    const MarkInForce none{nullptr, NoteOn::kScoreVelocity, "none"};
    std::map<DocStaff*, MarkInForce> carried;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                    DocStaff* staff = DocMeasureStaffRel::GetDocStaff(cell);
                    // The marks that set a velocity, in order of x, marks of one x in staff
                    // order: the staff's own, and those of the other staff of a two-staff
                    // instrument that stand between the two staves, which govern both.
                    StaffCustom* group = TwoStaffGroup(cell);
                    std::vector<std::pair<int32_t, MarkInForce>> marks;
                    std::set<const void*> ofOtherStaff;
                    for (MeasureStaff* home : Children<MeasureMeasureStaffRel>(measure)) {
                        if (home != cell && (!group || TwoStaffGroup(home) != group)) continue;
                        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(home))
                            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                                const int velocity = MarkVelocity(preferences, mark);
                                if (velocity < 0 ||
                                    (home != cell && !StandsBetweenTheStaves(mark, home, cell)))
                                    continue;
                                Point at{0, 0};
                                mark->GetOffset(at);
                                if (home != cell) ofOtherStaff.insert(mark);
                                marks.push_back(
                                    {at.h,
                                     {mark, velocity,
                                      "measure " + std::to_string(measure->GetNumber()) + " staff " +
                                          std::to_string(home->GetStaff()->GetNumber()) + " x " +
                                          std::to_string(at.h)}});
                            }
                    }
                    std::stable_sort(marks.begin(), marks.end(),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
                    const auto before = carried.emplace(staff, none).first->second;
                    // Where the program's rule reads each chord: one place for a moment's chords.
                    const std::map<Chords*, int32_t> places = DynamicMarkVelocities::ChordPlaces(cell);
                    // A mark of the other staff reads the two staves together.
                    const std::map<Chords*, int32_t> together =
                        DynamicMarkVelocities::ChordPlaces(cell, true);
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                            auto* chord = dynamic_cast<Chords*>(symbol);
                            ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
                            if (!chordSymbol) continue;
                            const auto place = places.find(chord);
                            const int32_t x = place == places.end() ? chordSymbol->GetX() : place->second;
                            const auto read = together.find(chord);
                            const int32_t xWithOther = read == together.end() ? x : read->second;
                            MarkInForce governing = before;
                            for (const auto& [markX, mark] : marks)
                                if (DynamicMarkVelocities::Governs(
                                        markX, ofOtherStaff.count(mark.mark) ? xWithOther : x))
                                    governing = mark;
                            inForce[chord] = governing;
                        }
                    if (!marks.empty()) carried[staff] = marks.back().second;
                }
    return inForce;
}

std::vector<std::string> DerivedState::FaultsAfter(const DerivedState& after, Edit edit) const {
    std::vector<std::string> faults;
    if (!edit.setsVelocities)
        for (const auto& [note, was] : _velocities) {
            const auto now = after._velocities.find(note);
            if (was.velocity != was.inForce || now == after._velocities.end() ||
                !_identities.StaysIn(note, after._identities) || now->second.key != was.key ||
                now->second.velocity == now->second.inForce)
                continue;
            const std::string fault =
                now->second.where + " sounds at " + std::to_string(now->second.velocity) + ", not the " +
                std::to_string(now->second.inForce) + " of its mark, though it followed its mark before";
            if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
        }
    if (edit.setsTempo) return faults;
    for (const auto& [measure, was] : _startTempi) {
        const auto now = after._startTempi.find(measure);
        if (now == after._startTempi.end() || now->second.tempo == was.tempo) continue;
        faults.push_back("measure " + std::to_string(was.number) + " (now " +
                         std::to_string(now->second.number) + ") started at " + was.tempo + ", now at " +
                         now->second.tempo);
    }
    return faults;
}
