// Imported scores laid out on their pages as a musician prints them: an
// orchestral file of twelve tracks, and dense music of one, two and four
// staves, imported with "Double-croche". The systems fill their pages, the
// measures fill their systems, and what a musician reads off the page (whole
// measures of rest, the clefs of the instruments) is what the file plays.
#include "EngravedScore.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DBattutePerSistema.h"
#include "dialogs/commands/LayoutCountFields.h"
#include "dialogs/options/DOpzNomiStrumenti.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageList.h"
#include "midi/ImportMidi.h"
#include "midi/ImportTranscription.h"
#include "midi/MIDIUtility.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "support/GeneratedMidiFile.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using generated_midi::Bytes;
using generated_midi::kDivision;

constexpr uint8_t kImportedNoteOn = 0x90;
constexpr uint8_t kImportedNoteOff = 0x80;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPlayedVelocity = 80;
constexpr uint32_t kPlayedQuarter = kDivision;
constexpr uint32_t kPlayedEighth = kDivision / 2;
constexpr uint32_t kPlayedSixteenth = kDivision / 4;
// The import's quantisation to sixteenths ("Double-croche").
constexpr int16_t kDoubleCrocheGrid = 4;

// A note as a player plays it: its channel, key, start and length in ticks.
struct PlayedNote {
    uint8_t channel;
    uint8_t key;
    uint32_t start;
    uint32_t length;
};

// One track: its name, the program of each of its channels, its notes.
struct PlayedTrack {
    std::string name;
    std::vector<std::pair<uint8_t, uint8_t>> programs; // channel, program (0-based)
    std::vector<PlayedNote> notes;
};

// A meter change of the conductor track, at a tick.
struct MeterAt {
    uint32_t tick;
    uint8_t beats;
    uint8_t unitPower = 2; // the beat unit as a power of two: a quarter
};

Bytes TrackChunkBody(const PlayedTrack& track) {
    Bytes body;
    const auto meta = [&body](uint8_t type, const std::string& text) {
        body.insert(body.end(), {0x00, 0xFF, type});
        generated_midi::PutVlq(body, uint32_t(text.size()));
        body.insert(body.end(), text.begin(), text.end());
    };
    meta(0x03, track.name);
    for (const auto& [channel, program] : track.programs)
        body.insert(body.end(), {0x00, uint8_t(kProgramChange | channel), program});
    std::vector<generated_midi::TimedEvent> events;
    for (const PlayedNote& note : track.notes) {
        events.push_back({note.start, uint8_t(kImportedNoteOn | note.channel), note.key, kPlayedVelocity});
        events.push_back({note.start + note.length, uint8_t(kImportedNoteOff | note.channel), note.key, 0});
    }
    // The note-offs of a tick before its note-ons, as sequencers write them.
    std::stable_sort(events.begin(), events.end(),
                     [](const generated_midi::TimedEvent& a, const generated_midi::TimedEvent& b) {
                         return a.tick < b.tick ||
                                (a.tick == b.tick && (a.status & 0xF0) == kImportedNoteOff &&
                                 (b.status & 0xF0) != kImportedNoteOff);
                     });
    const Bytes notes = generated_midi::TrackBody(events);
    body.insert(body.end(), notes.begin(), notes.end());
    return body;
}

// A format-1 file: a conductor track of the meters (in quarters) and one
// tempo, then the tracks.
Bytes PlayedFile(const std::vector<MeterAt>& meters, const std::vector<PlayedTrack>& tracks) {
    Bytes file{'M',
               'T',
               'h',
               'd',
               0,
               0,
               0,
               6,
               0,
               1,
               0,
               uint8_t(tracks.size() + 1),
               kDivision >> 8,
               kDivision & 0xFF};
    Bytes conductor{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}; // 120 quarters a minute
    uint32_t last = 0;
    for (const MeterAt& meter : meters) {
        generated_midi::PutVlq(conductor, meter.tick - last);
        conductor.insert(conductor.end(), {0xFF, 0x58, 0x04, meter.beats, meter.unitPower, 24, 8});
        last = meter.tick;
    }
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
    generated_midi::PutChunk(file, "MTrk", conductor);
    for (const PlayedTrack& track : tracks)
        generated_midi::PutChunk(file, "MTrk", TrackChunkBody(track));
    return file;
}

// The same random numbers for the same seed.
class PlayerDice {
public:
    explicit PlayerDice(uint32_t seed) : _seed(seed) {}
    int Roll(int range) {
        _seed = _seed * 1103515245u + 12345u;
        return int((_seed >> 16) % uint32_t(range));
    }
    // A player's few ticks early or late.
    uint32_t Played(uint32_t tick) { return uint32_t(std::max<int>(0, int(tick) + Roll(7) - 3)); }

private:
    uint32_t _seed;
};

// The orchestral file: 16 measures of 3/4, then 24 of 4/4, twelve tracks.
constexpr int kOrchestralThreeFour = 16;
constexpr int kOrchestralFourFour = 24;
constexpr uint32_t kThreeFourTicks = 3 * kPlayedQuarter;
constexpr uint32_t kFourFourTicks = 4 * kPlayedQuarter;

uint32_t MeasureStart(int measure) {
    return measure < kOrchestralThreeFour ? uint32_t(measure) * kThreeFourTicks
                                          : kOrchestralThreeFour * kThreeFourTicks +
                                                uint32_t(measure - kOrchestralThreeFour) * kFourFourTicks;
}
uint32_t MeasureTicks(int measure) {
    return measure < kOrchestralThreeFour ? kThreeFourTicks : kFourFourTicks;
}
constexpr int kOrchestralMeasures = kOrchestralThreeFour + kOrchestralFourFour;

// Each measure of a part played in notes of `step` ticks (legato when
// `held`), the keys wandering over `low`..`high`; `silent` tells the
// measures the part rests through.
PlayedTrack OrchestralPart(const std::string& name, uint8_t channel, uint8_t program, uint32_t step, int low,
                           int high, uint32_t seed, bool held, const std::function<bool(int)>& silent) {
    PlayedTrack track{name, {{channel, program}}, {}};
    PlayerDice dice(seed);
    int key = (low + high) / 2;
    for (int m = 0; m < kOrchestralMeasures; ++m) {
        if (silent(m)) continue;
        for (uint32_t at = 0; at < MeasureTicks(m); at += step) {
            key = std::clamp(key + dice.Roll(7) - 3, low, high);
            const uint32_t start = dice.Played(MeasureStart(m) + at);
            track.notes.push_back({channel, uint8_t(key), start, held ? step - 2 : step * 3 / 4});
        }
    }
    return track;
}

Bytes OrchestralFile() {
    std::vector<PlayedTrack> tracks;
    const auto never = [](int) { return false; };
    // Flutes 1 and 2 on one staff: the first plays around C5, the second
    // rests through measures 5-8 (3/4) and the first half of each 4/4
    // measure from 29 on, where the first holds C5.
    {
        PlayedTrack flutes{"Flûtes", {{0, 73}, {1, 73}}, {}};
        PlayerDice dice(11);
        for (int m = 0; m < kOrchestralMeasures; ++m) {
            for (uint32_t at = 0; at < MeasureTicks(m); at += kPlayedQuarter) {
                const uint8_t key = m >= 28 && at < 2 * kPlayedQuarter ? 72 : uint8_t(72 + dice.Roll(8));
                flutes.notes.push_back({0, key, dice.Played(MeasureStart(m) + at), kPlayedQuarter - 20});
            }
            if (m >= 4 && m < 8) continue;
            if (m >= 28) {
                flutes.notes.push_back(
                    {1, 67, MeasureStart(m) + 2 * kPlayedQuarter, 2 * kPlayedQuarter - 10});
                continue;
            }
            for (uint32_t at = 0; at < MeasureTicks(m); at += kPlayedQuarter)
                flutes.notes.push_back(
                    {1, uint8_t(64 + dice.Roll(5)), dice.Played(MeasureStart(m) + at), kPlayedQuarter - 20});
        }
        tracks.push_back(flutes);
    }
    tracks.push_back(OrchestralPart("Hautbois", 2, 68, kPlayedQuarter, 67, 79, 21, false,
                                    [](int m) { return m % 6 == 5; }));
    tracks.push_back(OrchestralPart("Clarinettes", 3, 71, kPlayedEighth, 58, 74, 31, false, never));
    tracks.push_back(OrchestralPart("Bassons", 4, 70, 2 * kPlayedQuarter, 41, 55, 41, true, never));
    // Horns hold a chord of two notes through two measures at a time.
    {
        PlayedTrack horns{"Cors", {{5, 60}}, {}};
        for (int m = 0; m + 1 < kOrchestralMeasures; m += 2) {
            const uint32_t length = MeasureTicks(m) + MeasureTicks(m + 1) - 10;
            for (uint8_t key : {uint8_t(60 + m % 5), uint8_t(64 + m % 5)})
                horns.notes.push_back({5, key, MeasureStart(m), length});
        }
        tracks.push_back(horns);
    }
    tracks.push_back(OrchestralPart("Trompettes", 6, 56, kPlayedQuarter, 60, 72, 61, false,
                                    [](int m) { return m % 4 != 3; }));
    tracks.push_back(OrchestralPart("Timbales", 7, 47, kPlayedSixteenth, 45, 50, 71, false,
                                    [](int m) { return m % 8 != 7; }));
    tracks.push_back(OrchestralPart("Violons I", 8, 40, kPlayedSixteenth, 67, 88, 81, false, never));
    tracks.push_back(OrchestralPart("Violons II", 10, 40, kPlayedEighth, 60, 76, 91, false, never));
    tracks.push_back(OrchestralPart("Altos", 11, 41, kPlayedEighth, 55, 69, 101, false, never));
    tracks.push_back(OrchestralPart("Violoncelles", 12, 42, kPlayedQuarter, 36, 57, 111, false, never));
    tracks.push_back(OrchestralPart("Contrebasses", 13, 43, 2 * kPlayedQuarter, 28, 43, 121, true, never));
    return PlayedFile({{0, 3}, {MeasureStart(kOrchestralThreeFour), 4}}, tracks);
}

// A choir of four voices, each a track of its own named for its voice
// ("Soprano", "Alto", "Ténor", "Basse", "Choir Aahs"), 24 measures of 4/4 in
// half notes and quarters, each phrase of four measures ending on a whole
// note.
Bytes ChoirFile() {
    const struct {
        const char* name;
        int low, high;
    } voices[] = {{"Soprano", 64, 79}, {"Alto", 57, 72}, {"T\xC3\xA9nor", 50, 67}, {"Basse", 40, 57}};
    std::vector<PlayedTrack> tracks;
    for (size_t v = 0; v < std::size(voices); ++v) {
        const auto channel = uint8_t(v);
        PlayedTrack track{voices[v].name, {{channel, 52}}, {}};
        PlayerDice dice(uint32_t(200 + v));
        int key = (voices[v].low + voices[v].high) / 2;
        for (int m = 0; m < 24; ++m) {
            const uint32_t start = uint32_t(m) * kFourFourTicks;
            const auto next = [&] {
                key = std::clamp(key + dice.Roll(5) - 2, voices[v].low, voices[v].high);
            };
            if (m % 4 == 3) {
                next();
                track.notes.push_back({channel, uint8_t(key), start, kFourFourTicks - 20});
                continue;
            }
            for (uint32_t at : {0u, 2 * kPlayedQuarter}) {
                next();
                track.notes.push_back({channel, uint8_t(key), start + at, kPlayedQuarter - 20});
                next();
                track.notes.push_back(
                    {channel, uint8_t(key), start + at + kPlayedQuarter, kPlayedQuarter - 20});
            }
        }
        tracks.push_back(track);
    }
    return PlayedFile({{0, 4}}, tracks);
}

// `staves` tracks of 12 measures of 4/4 in notes of `step` ticks, the keys
// leaping over `low`..`high`.
Bytes DenseFile(int staves, uint32_t step, int low, int high) {
    std::vector<PlayedTrack> tracks;
    PlayerDice dice(7);
    for (int s = 0; s < staves; ++s) {
        PlayedTrack track{"Partie " + std::to_string(s + 1), {{uint8_t(s), 0}}, {}};
        for (uint32_t at = 0; at < 12 * kFourFourTicks; at += step)
            track.notes.push_back(
                {uint8_t(s), uint8_t(low + dice.Roll(high - low + 1)), dice.Played(at), step - 10});
        tracks.push_back(track);
    }
    return PlayedFile({{0, 4}}, tracks);
}

// Pages that leave their music room unused: a page (the last excepted)
// whose systems reach over less than half its usable height while the
// first system of the next page would still fit below them.
std::vector<std::string> HalfEmptyPages(Document* document) {
    std::vector<std::vector<System*>> pages;
    std::vector<Page*> pageList;
    for (Page* page : Children<DocumentPageRel>(document)) {
        pageList.push_back(page);
        pages.emplace_back();
        for (System* system : Children<PageSystemRel>(page))
            pages.back().push_back(system);
    }
    std::vector<std::string> faults;
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
        if (pages[p].empty() || pages[p + 1].empty()) continue;
        Page* page = pageList[p];
        const int32_t usableTop = page->GetTopMargin();
        const int32_t usableBottom = Document::_pageHeight - page->GetBottomMargin();
        const int32_t usable = usableBottom - usableTop;
        const int32_t reach =
            pages[p].back()->GetTop() + pages[p].back()->GetHeight() - pages[p].front()->GetTop();
        const int32_t room = usableBottom - (pages[p].back()->GetTop() + pages[p].back()->GetHeight());
        if (2 * reach < usable && pages[p + 1].front()->GetHeight() <= room)
            faults.push_back("page " + std::to_string(p + 1) + ": " + std::to_string(pages[p].size()) +
                             " systems reach " + std::to_string(reach) + " of " + std::to_string(usable));
    }
    return faults;
}

std::string SystemsAndMeasuresOfPages(Document* document) {
    std::string text;
    for (Page* page : Children<DocumentPageRel>(document)) {
        text += text.empty() ? "" : ", ";
        text += std::to_string(PageSystemRel::CountSystems(page)) + " (";
        bool first = true;
        for (System* system : Children<PageSystemRel>(page)) {
            text += (first ? "" : " ") + std::to_string(SystemMeasureRel::CountMeasures(system));
            first = false;
        }
        text += ")";
    }
    return text;
}

// The imports whose layout on their pages is checked: the orchestral file,
// dense music of one, two, four and nine staves, and the choir; the orchestral and the
// nine-staff ones are those of many staves, one system to a page.
struct LaidOutImport {
    const char* name;
    Bytes bytes;
    bool manyStaves;
};

std::vector<LaidOutImport> LaidOutImports() {
    return {
        {"orchestre.mid", OrchestralFile(), true},
        {"seize-une.mid", DenseFile(1, kPlayedSixteenth, 60, 72), false},
        {"seize-quatre.mid", DenseFile(4, kPlayedSixteenth, 55, 79), false},
        {"croches-deux.mid", DenseFile(2, kPlayedEighth, 40, 96), false},
        {"croches-neuf.mid", DenseFile(9, kPlayedEighth, 64, 77), true},
        {"choeur.mid", ChoirFile(), false},
    };
}

// A brass quintet as a sequencer writes it: sixteen measures of 4/4 with two
// of 3/4 at measures 9 and 10. Each instrument plays figures that put an
// eighth's flag before an accidental or a half note (a dotted quarter and
// an eighth), triplets of eighths and of quarters, running eighths and
// seconds with sharps and flats; the horn rests through measures 3 to 6 and
// stops after measure 14.
constexpr int kQuintetMeasures = 16;
constexpr int kQuintetThreeFourFrom = 8; // from 0
constexpr int kQuintetThreeFourCount = 2;
constexpr int kQuintetHornSilentFrom = 2;
constexpr int kQuintetHornSilentTo = 6;
constexpr int kQuintetHornLastMeasures = 2;
constexpr uint8_t kHornProgram = 60;
constexpr uint32_t kQuintetGap = 10; // ticks between notes, as a player breathes
constexpr uint32_t kTripletEighth = kPlayedQuarter / 3;
constexpr uint32_t kTripletQuarter = 2 * kPlayedQuarter / 3;

uint32_t QuintetMeasureStart(int measure) {
    const int threeFour = std::clamp(measure - kQuintetThreeFourFrom, 0, kQuintetThreeFourCount);
    return uint32_t(measure - threeFour) * 4 * kPlayedQuarter + uint32_t(threeFour) * 3 * kPlayedQuarter;
}

// The notes of one measure from its start: a length and a step above the
// instrument's key each.
using QuintetFigure = std::vector<std::pair<uint32_t, int>>;

const std::vector<QuintetFigure>& QuintetFourFourFigures() {
    static const std::vector<QuintetFigure> figures = {
        {{3 * kPlayedEighth, 0}, {kPlayedEighth, 2}, {kPlayedQuarter, 6}, {kPlayedQuarter, 7}},
        {{3 * kPlayedEighth, 0}, {kPlayedEighth, 2}, {2 * kPlayedQuarter, 4}},
        {{kTripletEighth, 0},
         {kTripletEighth, 2},
         {kTripletEighth, 4},
         {kPlayedQuarter, 5},
         {kTripletEighth, 7},
         {kTripletEighth, 5},
         {kTripletEighth, 4},
         {kPlayedQuarter, 2}},
        {{kPlayedEighth, 0},
         {kPlayedEighth, 2},
         {kPlayedEighth, 4},
         {kPlayedEighth, 5},
         {kPlayedEighth, 7},
         {kPlayedEighth, 5},
         {kPlayedEighth, 4},
         {kPlayedEighth, 2}},
        {{2 * kPlayedQuarter, 0}, {kPlayedQuarter, 1}, {kPlayedQuarter, 3}},
    };
    return figures;
}

const std::vector<QuintetFigure>& QuintetThreeFourFigures() {
    static const std::vector<QuintetFigure> figures = {
        {{kPlayedQuarter, 0}, {kPlayedEighth, 1}, {kPlayedEighth, 3}, {kPlayedQuarter, 6}},
        {{kTripletQuarter, 0}, {kTripletQuarter, 2}, {kTripletQuarter, 4}, {kPlayedQuarter, 5}},
    };
    return figures;
}

bool QuintetHornRests(int measure) {
    return (measure >= kQuintetHornSilentFrom && measure < kQuintetHornSilentTo) ||
           measure >= kQuintetMeasures - kQuintetHornLastMeasures;
}

Bytes QuintetFile() {
    const struct {
        const char* name;
        uint8_t program;
        int key;
    } players[] = {{"Trumpet 1", 56, 72},
                   {"Trumpet 2", 56, 67},
                   {"Horn", kHornProgram, 60},
                   {"Trombone", 57, 50},
                   {"Tuba", 58, 38}};
    std::vector<PlayedTrack> tracks;
    uint8_t channel = 0;
    for (const auto& player : players) {
        PlayedTrack track{player.name, {{channel, player.program}}, {}};
        for (int measure = 0; measure < kQuintetMeasures; ++measure) {
            if (player.program == kHornProgram && QuintetHornRests(measure)) continue;
            const bool threeFour =
                measure >= kQuintetThreeFourFrom && measure < kQuintetThreeFourFrom + kQuintetThreeFourCount;
            const std::vector<QuintetFigure>& figures =
                threeFour ? QuintetThreeFourFigures() : QuintetFourFourFigures();
            const QuintetFigure& figure = figures[size_t(measure) % figures.size()];
            uint32_t at = QuintetMeasureStart(measure);
            for (const auto& [length, step] : figure) {
                track.notes.push_back({channel, uint8_t(player.key + step), at, length - kQuintetGap});
                at += length;
            }
        }
        tracks.push_back(std::move(track));
        ++channel;
    }
    return PlayedFile({{0, 4},
                       {QuintetMeasureStart(kQuintetThreeFourFrom), 3},
                       {QuintetMeasureStart(kQuintetThreeFourFrom + kQuintetThreeFourCount), 4}},
                      tracks);
}

class ImportedPagesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // The file imported with "Double-croche", its window shown; null when it failed.
    CZunaWinView* Imported(const std::string& name, const Bytes& bytes) {
        const QString path = folder.filePath(QString::fromStdString(name));
        if (!WriteFileBytes(path, bytes)) return nullptr;
        ImportSettings settings;
        settings.grid = kDoubleCrocheGrid;
        if (!TaskImport::ImportPath(path, settings)) return nullptr;
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        if (!view) return nullptr;
        view->resize(700, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        return view;
    }

    // The score printed through "Imprimer" into a PDF file kept in the
    // build's artifacts under `name`.
    void PrintIntoArtifacts(CZunaWinView* view, const char* name) {
        const QString pdf = folder.filePath(QString::fromLatin1(name));
        CZunaWinView::SetPrintPathChooser([pdf] { return pdf; });
        EXPECT_TRUE(view->PrintDocument(false));
        CZunaWinView::SetPrintPathChooser(nullptr);
        const QString kept = QString(ZUNA_TEST_ARTIFACTS) + "/" + QString::fromLatin1(name);
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(pdf, kept));
    }

    // What a musician reads off the pages of an import, and where its ink
    // meets ink.
    struct PageFaults {
        std::vector<std::string> reading;
        std::vector<std::string> engraving;
    };
    static PageFaults FaultsOfPages(CZunaWinView& view) {
        return {ScoreReadingFaults(view, ""), ScoreEngravingFaults(view.WindowZuna::GetDocument(), "")};
    }
    // The same for a file imported through Imported(), read once a run: the
    // cases that import the file alike read the same pages (the orchestral
    // file's take a few seconds to read under emulation).
    static const PageFaults& FaultsOfImport(CZunaWinView& view, const Bytes& bytes) {
        static std::map<Bytes, PageFaults> found;
        auto it = found.find(bytes);
        if (it == found.end()) it = found.emplace(bytes, FaultsOfPages(view)).first;
        return it->second;
    }
    // The faults of both kinds, each led by the label.
    static std::vector<std::string> AllFaults(const PageFaults& faults, const std::string& label = "") {
        std::vector<std::string> all;
        for (const std::vector<std::string>* kind : {&faults.reading, &faults.engraving})
            for (const std::string& fault : *kind)
                all.push_back(label + fault);
        return all;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ImportedPagesTest, ImportedSystemsFillTheirPages) {
    for (const LaidOutImport& c : LaidOutImports()) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = Imported(c.name, c.bytes);
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        const std::vector<std::string> faults = HalfEmptyPages(document);
        EXPECT_TRUE(faults.empty()) << SystemsAndMeasuresOfPages(document) << FaultLines(faults);
        // Read back as a musician reads it, and free of ink that meets ink.
        const std::vector<std::string> read =
            AllFaults(FaultsOfImport(*view, c.bytes), std::string(c.name) + ", ");
        EXPECT_TRUE(read.empty()) << FaultLines(read);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// Scores of many staves name their instruments where a musician turning the
// pages needs them: a score of one system a page, an orchestra's, on every
// page; one of several systems a page on the first system only, the systems
// after it starting at the page's margin with no room kept for names.
// Measures go onto systems by the room they need: no system of fewer than
// three measures has the room for the measure that begins the next one.
TEST_F(ImportedPagesTest, SystemsKeepRoomForNamesWhereTheyStandAndTakeTheMeasuresThatFit) {
    for (const LaidOutImport& c : LaidOutImports()) {
        if (!c.manyStaves) continue;
        SCOPED_TRACE(c.name);
        CZunaWinView* view = Imported(c.name, c.bytes);
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        SCOPED_TRACE(SystemsAndMeasuresOfPages(document));
        std::vector<System*> systems;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                systems.push_back(system);
        ASSERT_GT(systems.size(), 1u);
        const auto indent = [](System* system) {
            return Children<SystemStaffRel>(system).Next()->FirstStaff()->GetLeft() - system->GetLeft();
        };
        const auto need = [view](Measure* measure) {
            return MeasureSpacing::WidthNeeded(view->GetPort(), measure);
        };
        const bool systemAPage = std::all_of(systems.begin(), systems.end(), IsFirstSystemOfPage);
        const PagePref* names = DocumentPreferencesRel::Get<PagePref>(document);
        EXPECT_EQ(names->GetNamePages(),
                  systemAPage ? PageLayoutSettings::kNamesOnAllPages : PageLayoutSettings::kNamesOnFirstPage);
        EXPECT_GT(indent(systems.front()), 0);
        int shared = 0;
        for (std::size_t k = 1; k < systems.size(); ++k) {
            if (systemAPage)
                EXPECT_GT(indent(systems[k]), 0) << "system " << k + 1;
            else
                EXPECT_EQ(indent(systems[k]), 0) << "system " << k + 1;
            const int16_t count = SystemMeasureRel::CountMeasures(systems[k]);
            shared += count > 1;
            if (k + 1 == systems.size() || count >= ImportMidi::kMeasuresPerSystem) continue;
            int32_t needed = need(Children<SystemMeasureRel>(systems[k + 1]).Next());
            int32_t given = 0;
            for (Measure* measure : Children<SystemMeasureRel>(systems[k])) {
                needed += need(measure);
                given += measure->GetWidth();
            }
            EXPECT_GT(needed, given) << "system " << k + 1;
        }
        EXPECT_GT(shared, 0);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// The orchestral import printed through "Imprimer" into a PDF file kept in
// the build's artifacts (orchestra-import.pdf), to be looked at as a
// musician reads it; no rest is drawn on another voice's notes.
TEST_F(ImportedPagesTest, TheOrchestralImportPrintsItsRestsClearOfTheNotes) {
    const Bytes orchestral = OrchestralFile();
    CZunaWinView* view = Imported("orchestre.mid", orchestral);
    ASSERT_NE(view, nullptr);
    PrintIntoArtifacts(view, "orchestra-import.pdf");
    std::vector<std::string> restFaults;
    for (const std::string& fault : FaultsOfImport(*view, orchestral).engraving)
        if (fault.find("rest") != std::string::npos) restFaults.push_back(fault);
    EXPECT_TRUE(restFaults.empty()) << FaultLines(restFaults);
}

// A measure in which a part plays nothing shows one whole rest, whatever
// its meter: a musician reads a dotted half rest in 3/4 as three beats
// counted out, not as the whole measure at rest.
TEST_F(ImportedPagesTest, AMeasureOfRestIsAWholeRestInEveryMeter) {
    const struct {
        uint8_t beats;
        uint8_t unitPower;
    } meters[] = {{3, 2}, {2, 2}, {5, 2}, {6, 3}, {3, 3}, {4, 2}};
    for (const auto& meter : meters) {
        const std::string name =
            std::to_string(meter.beats) + "-" + std::to_string(1 << meter.unitPower) + ".mid";
        SCOPED_TRACE(name);
        const uint32_t measure = uint32_t(meter.beats) * 4 * kDivision >> meter.unitPower;
        // A note at the start of measures 1 and 3; measure 2 rests.
        PlayedTrack track{"Violon", {{0, 40}}, {}};
        for (uint32_t at : {0u, 2 * measure})
            track.notes.push_back({0, 72, at, kPlayedEighth});
        CZunaWinView* view = Imported(name, PlayedFile({{0, meter.beats, meter.unitPower}}, {track}));
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        std::vector<std::vector<VoiceSymbol*>> measures;
        for (MeasureStaff* cell :
             Children<DocMeasureStaffRel>(Children<DocumentDocStaffRel>(document).Next())) {
            measures.emplace_back();
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    measures.back().push_back(symbol);
        }
        ASSERT_GE(measures.size(), 3u);
        ASSERT_EQ(measures[1].size(), 1u);
        auto* rest = dynamic_cast<Pause*>(measures[1].front());
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->GetValueCode(), 1);
        bool dotted = false;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(measures[1].front()))
            dotted |= dynamic_cast<Dot*>(attribute) != nullptr;
        EXPECT_FALSE(dotted);
        // Measure 1 keeps the rests that count out the rest of its beats.
        EXPECT_GT(measures[0].size(), 1u);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// A viola part reads the alto clef, a violin part the treble clef and a
// cello part the bass clef, and every note sounds the key the file plays.
// A tenor voice reads the treble clef an octave lower, whether it sings
// mostly above middle C or below; a tenor saxophone keeps its treble clef.
// Before, a tenor was written in a plain treble clef or a bass clef.
TEST_F(ImportedPagesTest, EachPartReadsItsOwnClef) {
    const struct {
        const char* name;
        uint8_t channel, program;
        int low;
        uint8_t clefKind;
    } parts[] = {{"Violon", 0, 40, 67, 1},       {"Alto", 1, 41, 55, 8},   {"Violoncelle", 2, 42, 43, 2},
                 {"T\xC3\xA9nor", 3, 52, 50, 4}, {"Tenor 2", 4, 0, 55, 4}, {"Tenor Sax", 5, 66, 55, 1}};
    std::vector<PlayedTrack> tracks;
    for (const auto& part : parts) {
        PlayedTrack track{part.name, {{part.channel, part.program}}, {}};
        for (int i = 0; i < 8; ++i)
            track.notes.push_back(
                {part.channel, uint8_t(part.low + i * 2), uint32_t(i) * kPlayedQuarter, kPlayedQuarter - 10});
        tracks.push_back(track);
    }
    CZunaWinView* view = Imported("cordes.mid", PlayedFile({{0, 4}}, tracks));
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    size_t index = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        ASSERT_LT(index, std::size(parts));
        SCOPED_TRACE(parts[index].name);
        std::vector<int> keys;
        bool first = true;
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
            if (first)
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) {
                        EXPECT_EQ(clef->GetKind(), parts[index].clefKind);
                        break;
                    }
            first = false;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                            auto* plain = dynamic_cast<Note*>(note);
                            keys.push_back(GetNoteMidiPitch(view->GetPort(), note) +
                                           (plain && plain->GetAccidentalCode() == 1 ? 1 : 0));
                        }
        }
        std::vector<int> played;
        for (int i = 0; i < 8; ++i)
            played.push_back(parts[index].low + i * 2);
        EXPECT_EQ(keys, played);
        ++index;
    }
    EXPECT_EQ(index, std::size(parts));
}

// The two hands of a piano, recorded as two tracks ("Piano droite" over
// "Piano gauche"), are joined by a brace on every system; two flutes are not.
TEST_F(ImportedPagesTest, ThePianoHandsAreJoinedByABrace) {
    ImportSettings settings;
    settings.grid = kDoubleCrocheGrid;
    ASSERT_TRUE(
        TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/piano-human.mid"), settings));
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    int systems = 0;
    for (Page* page : Children<DocumentPageRel>(view->WindowZuna::GetDocument()))
        for (System* system : Children<PageSystemRel>(page)) {
            ++systems;
            int braces = 0;
            for (Connection* connection : Children<ConnSystemRel>(system))
                braces += connection->GetKind() == Connection::kBrace;
            EXPECT_EQ(braces, 1) << "system " << systems;
        }
    EXPECT_GT(systems, 0);
    view->Frame()->DestroyFrame();
    QCoreApplication::processEvents();

    CZunaWinView* strings = Imported("cordes.mid", OrchestralFile());
    ASSERT_NE(strings, nullptr);
    for (Page* page : Children<DocumentPageRel>(strings->WindowZuna::GetDocument()))
        for (System* system : Children<PageSystemRel>(page))
            for (Connection* connection : Children<ConnSystemRel>(system))
                EXPECT_NE(connection->GetKind(), Connection::kBrace);
}

// Flute 2 rests through the first half of measures 29 to 40 while flute 1
// plays C5 on the beat: its half rest stands below the C5 with at least half
// a line space of paper between them, so that it does not read as hanging
// from flute 1's note.
TEST_F(ImportedPagesTest, ASecondVoicesRestKeepsClearOfTheFirstVoicesNotes) {
    CZunaWinView* view = Imported("orchestre.mid", OrchestralFile());
    ASSERT_NE(view, nullptr);
    GraphicPort* port = view->GetPort();
    DocStaff* flutes = Children<DocumentDocStaffRel>(view->WindowZuna::GetDocument()).Next();
    int measure = 0;
    int checked = 0;
    for (MeasureStaff* cell : Children<DocMeasureStaffRel>(flutes)) {
        if (++measure < 29) continue;
        Staff* staff = cell->GetStaff();
        ASSERT_NE(staff, nullptr);
        const int32_t space = staff->GetLineSpace();
        Pause* rest = nullptr;
        Note* head = nullptr;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            VoiceSymbol* first = Children<VoiceVoiceSymbolRel>(voice).Next();
            if (voice->GetNumber() == 2) rest = dynamic_cast<Pause*>(first);
            if (auto* chord = voice->GetNumber() == 1 ? dynamic_cast<Chords*>(first) : nullptr)
                head = dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
        }
        ASSERT_TRUE(rest && head) << "measure " << measure;
        Rect restInk{}, headInk{};
        rest->GetGlyph()->GetBounds(restInk, port, space, 100);
        head->GetHead()->GetBounds(headInk, port, space, 100);
        const int32_t restTop = rest->GetOffset().v * space / 1000 + restInk.top;
        const int32_t headBottom = staff->GetHeight() - (head->GetStep() - 1) * space / 2 + headInk.bottom;
        EXPECT_GE(restTop - headBottom, space / 2) << "measure " << measure;
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

// A voice that rests through a measure while another voice of its staff
// plays shows one whole rest, on its own side of the other voice's notes
// (below them for the lower voice, above for the upper) and half a line
// space clear of them: flute 2 under flute 1 in 3/4, the second channel of
// an upbeat of 2/8 under the first channel's low C, and seven channels of a
// 6/8 cluster over the first channel's low chord.
TEST_F(ImportedPagesTest, AVoiceRestingWhileAnotherPlaysShowsOneWholeRestOnItsSide) {
    const struct {
        const char* name;
        std::vector<int> voices; // the voices that rest
        int firstMeasure, lastMeasure;
        bool below;
    } cases[] = {
        {"orchestre.mid", {2}, 5, 8, true},
        {"performed/odd-meter-78-div7.mid", {2}, 1, 1, true},
        {"import-corpus/nine-channels.mid", {2, 3, 4, 5, 6, 7, 8}, 5, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CZunaWinView* view = nullptr;
        const bool orchestral = c.name == std::string("orchestre.mid");
        if (orchestral)
            view = Imported(c.name, OrchestralFile());
        else
            ImportSpaced(*app, QStringLiteral(ZUNA_TEST_DATA "/midi/") + c.name, view);
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        GraphicPort* port = view->GetPort();
        int measure = 0;
        for (MeasureStaff* cell :
             Children<DocMeasureStaffRel>(Children<DocumentDocStaffRel>(document).Next())) {
            if (++measure < c.firstMeasure || measure > c.lastMeasure) continue;
            SCOPED_TRACE("measure " + std::to_string(measure));
            Staff* staff = cell->GetStaff();
            ASSERT_NE(staff, nullptr);
            const int32_t space = staff->GetLineSpace();
            // The heads of the voices that play, from the staff's top line.
            int32_t highest = INT32_MAX, lowest = INT32_MIN;
            std::vector<Pause*> rests;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                std::vector<VoiceSymbol*> symbols;
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    symbols.push_back(symbol);
                if (std::find(c.voices.begin(), c.voices.end(), voice->GetNumber()) != c.voices.end()) {
                    auto* rest = symbols.size() == 1 ? dynamic_cast<Pause*>(symbols.front()) : nullptr;
                    EXPECT_TRUE(rest && rest->GetValueCode() == 1 && rest->GetDotCount() == 0)
                        << "voice " << voice->GetNumber() << " holds " << symbols.size() << " symbols";
                    if (rest) rests.push_back(rest);
                    continue;
                }
                for (VoiceSymbol* symbol : symbols)
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* generic : Children<ChordNoteRel>(chord))
                            if (auto* note = dynamic_cast<Note*>(generic)) {
                                Rect ink{};
                                note->GetHead()->GetBounds(ink, port, space, 100);
                                const int32_t y = staff->GetHeight() - (note->GetStep() - 1) * space / 2;
                                highest = std::min(highest, y + ink.top);
                                lowest = std::max(lowest, y + ink.bottom);
                            }
            }
            ASSERT_EQ(rests.size(), c.voices.size());
            ASSERT_LE(highest, lowest) << "no voice plays";
            for (Pause* rest : rests) {
                Rect ink{};
                rest->GetGlyph()->GetBounds(ink, port, space, 100);
                const int32_t y = rest->GetOffset().v * space / 1000;
                if (c.below)
                    EXPECT_GE(y + ink.top - lowest, space / 2);
                else
                    EXPECT_GE(highest - (y + ink.bottom), space / 2);
            }
        }
        const PageFaults pages = orchestral ? FaultsOfImport(*view, OrchestralFile()) : FaultsOfPages(*view);
        std::vector<std::string> faults;
        for (const std::string& fault : pages.reading)
            if (fault.find(" rest") != std::string::npos) faults.push_back(fault);
        for (const std::string& fault : pages.engraving)
            if (fault.find("rest ") != std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// Rests one after another stand at least a head apart, as notes do: the
// eighth and quarter rests that end a phrase, and those between triplets.
TEST_F(ImportedPagesTest, RestsOneAfterAnotherStandAHeadApart) {
    for (const char* name : {"bench-like.mid", "triplets-ties.mid"}) {
        SCOPED_TRACE(name);
        CZunaWinView* view = nullptr;
        ImportSpaced(*app, QStringLiteral(ZUNA_TEST_DATA "/midi/import-corpus/") + name, view);
        ASSERT_NE(view, nullptr);
        std::vector<std::string> faults;
        for (const std::string& fault : ScoreReadingFaults(*view, ""))
            if (fault.find("does not stand a head right") != std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

// A chord takes the room of its ink, not the room kept beside its stem for
// clicks and redraws; two moments stand the wider of their own heads apart,
// not the widest head of the measure; and the dealing measures a measure
// within a system without the clef and key it shows at a system's start. So
// the orchestral import's 3/4 measures stand two or more to a system, and
// most of its dense 4/4 ones two to a system; the pages still read back as
// the file plays, free of ink that meets ink.
TEST_F(ImportedPagesTest, TheOrchestralImportSetsItsMeasuresTwoOrMoreToASystem) {
    const Bytes orchestral = OrchestralFile();
    CZunaWinView* view = Imported("orchestre.mid", orchestral);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    SCOPED_TRACE(SystemsAndMeasuresOfPages(document));
    const std::vector<System*> systems = DocumentSystems(document);
    int threeFour = 0, single = 0, shared = 0;
    for (std::size_t k = 0; k + 1 < systems.size(); ++k) {
        const int16_t count = SystemMeasureRel::CountMeasures(systems[k]);
        if (Children<SystemMeasureRel>(systems[k]).Next()->GetNumber() <= kOrchestralThreeFour) {
            ++threeFour;
            EXPECT_GE(count, 2) << "system " << k + 1;
        } else {
            (count > 1 ? shared : single) += 1;
        }
    }
    EXPECT_GT(threeFour, 0);
    EXPECT_GT(shared, single);
    const std::vector<std::string> faults = AllFaults(FaultsOfImport(*view, orchestral));
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// The drum part of the performed files, imported with the default settings:
// a measure of eighths, then one of seven eighths, a sixteenth and a
// sixteenth rest. "Ajout de mesures" puts an empty measure before the first
// into their system, which leaves each measure less room: the measure of
// sixteenths is laid out again in its new width, and its rest still stands a
// head clear of the sixteenth before it.
TEST_F(ImportedPagesTest, AMeasureAddedIntoTheSystemLeavesTheImportsNotesAHeadApart) {
    // Also nine-channels: the measures its system shares anew by what they
    // need are laid out in their new widths, so two voices set side by side
    // stay one column when their measure grows.
    struct Addition {
        const char* file;
        int count;
    };
    for (const Addition& addition :
         {Addition{"/midi/performed/drums.mid", 1}, Addition{"/midi/import-corpus/nine-channels.mid", 2}}) {
        SCOPED_TRACE(addition.file);
        ASSERT_TRUE(TaskImport::ImportPath(
            QStringLiteral(ZUNA_TEST_DATA) + QString::fromLatin1(addition.file), ImportSettings{}));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        view->resize(700, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(ScoreReadingFaults(*view, "").empty());
        Document* document = view->WindowZuna::GetDocument();
        const std::size_t before = DocumentMeasures(document).size();
        ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>(
            [&] { ASSERT_TRUE(RunCommand(kCmdAddMeasures)); },
            [&](DAggiungiBattuta& dialog) {
                dialog.SetItemInt(DAggiungiBattuta::kCountField, addition.count);
                dialog.SetItemInt(DAggiungiBattuta::kMeasureField, 1);
                ClickItem(dialog, DAggiungiBattuta::kBefore);
                ClickItem(dialog, ui::kIdOk);
            }));
        ASSERT_EQ(DocumentMeasures(document).size(), before + std::size_t(addition.count));
        const std::vector<std::string> faults = ScoreReadingFaults(*view, "");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

namespace {

// Names set before every system of every page ("Configuration nom
// d'instruments") indent every system: each measure left with less room than
// its music needs is laid out again, and the notes stay clear of each other.
TEST_F(ImportedPagesTest, NamesBeforeEverySystemLeaveTheImportsNotesClear) {
    for (const char* file :
         {"/midi/import-corpus/triplets-ties.mid", "/midi/performed/straight-eighths-div960.mid"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA) + QString::fromLatin1(file),
                                           ImportSettings{}));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        Document* document = view->WindowZuna::GetDocument();
        ASSERT_TRUE(ScoreEngravingFaults(document, "").empty());
        using T = DOpzNomiStrumenti;
        ASSERT_TRUE(DriveModalDialog<T>([&] { ASSERT_TRUE(RunCommand(kCmdInstrumentNameOptions)); },
                                        [](T& dialog) {
                                            for (const int list : {T::kSystemList, T::kPageList}) {
                                                auto* box =
                                                    static_cast<QComboBox*>(dialog.Item(list).Widget());
                                                box->setCurrentIndex(0); // every system; every page
                                                emit box->activated(0);
                                            }
                                            ClickItem(dialog, ui::kIdOk);
                                        }));
        ASSERT_EQ(DocumentPreferencesRel::Get<PagePref>(document)->GetNamePlacement(),
                  PageLayoutSettings::kNamesOnEverySystem);
        std::vector<std::string> faults = ScoreReadingFaults(*view, "");
        const std::vector<std::string> engraved = ScoreEngravingFaults(document, "");
        faults.insert(faults.end(), engraved.begin(), engraved.end());
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

} // namespace

namespace {

// The lowest staff line of a system and the top line of its first staff, on its page.
int32_t SystemTopLine(System* system) {
    return system->GetTop() + Children<SystemStaffRel>(system).Next()->FirstStaff()->GetTop();
}
int32_t SystemBottomLine(System* system) {
    int32_t bottom = system->GetTop();
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        bottom = std::max(bottom, system->GetTop() + entry->GetBottom());
    return bottom;
}
int32_t LineSpaceOf(System* system) {
    return Children<SystemStaffRel>(system).Next()->FirstStaff()->GetLineSpace();
}

// The choir's systems stand a readable distance apart: the bass's lowest
// notes reach a line space below its staff, and the next system's measure
// numbers stand four line spaces over its first staff, with air between
// them. Grown for the ledger lines between their staves, the systems stood
// four to a page five line spaces apart, the measure number of the next
// system on the bass's notes; the page now takes the systems that fit.
TEST_F(ImportedPagesTest, TheChoirsSystemsStandAReadableDistanceApart) {
    constexpr int32_t kReadableGapInLineSpaces = 7;
    CZunaWinView* view = Imported("choeur.mid", ChoirFile());
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    SCOPED_TRACE(SystemsAndMeasuresOfPages(document));
    for (Page* page : Children<DocumentPageRel>(document)) {
        System* above = nullptr;
        for (System* system : Children<PageSystemRel>(page)) {
            if (above)
                EXPECT_GE(SystemTopLine(system) - SystemBottomLine(above),
                          kReadableGapInLineSpaces * LineSpaceOf(system))
                    << "page " << page->GetNumber();
            above = system;
        }
    }
    const std::vector<std::string> faults = HalfEmptyPages(document);
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
    // Printed through "Imprimer" into the build's artifacts (choir-import.pdf),
    // to be looked at as a musician reads it.
    PrintIntoArtifacts(view, "choir-import.pdf");
}

// The orchestral score, one system of twelve staves a page, fills each
// page: its staves spread down to the room the last staff's ledger lines
// need over the bottom margin. Before, each page left 28-35 % of its height
// empty under its system.
TEST_F(ImportedPagesTest, TheOrchestralScoreFillsEachPageWithItsSystem) {
    // The most of a page's usable height left under its lowest staff line.
    constexpr double kMostEmptyShare = 0.12;
    const Bytes orchestral = OrchestralFile();
    CZunaWinView* view = Imported("orchestre.mid", orchestral);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    SCOPED_TRACE(SystemsAndMeasuresOfPages(document));
    for (Page* page : Children<DocumentPageRel>(document)) {
        ASSERT_EQ(PageSystemRel::CountSystems(page), 1);
        System* system = Children<PageSystemRel>(page).Next();
        const int32_t usable = Document::_pageHeight - page->GetTopMargin() - page->GetBottomMargin();
        const int32_t empty = Document::_pageHeight - page->GetBottomMargin() - SystemBottomLine(system);
        EXPECT_LE(empty, kMostEmptyShare * usable) << "page " << page->GetNumber();
        EXPECT_GE(empty, 0) << "page " << page->GetNumber();
    }
    const std::vector<std::string> faults = AllFaults(FaultsOfImport(*view, orchestral));
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// An imported score ends with a final bar line on its last measure, and
// no other measure has one: before, the score stopped on a plain bar line.
TEST_F(ImportedPagesTest, AnImportedScoreEndsWithAFinalBarLine) {
    constexpr uint8_t kFinal = 2;
    CZunaWinView* view = Imported("choeur.mid", ChoirFile());
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const std::vector<Measure*> measures = DocumentMeasures(document);
    ASSERT_FALSE(measures.empty());
    for (std::size_t m = 0; m + 1 < measures.size(); ++m)
        EXPECT_EQ(measures[m]->GetRightBarline(), 0) << "measure " << m + 1;
    EXPECT_EQ(measures.back()->GetRightBarline(), kFinal);
    const std::vector<std::string> faults = ScoreReadingFaults(*view, "");
    EXPECT_TRUE(faults.empty()) << FaultLines(faults);
}

// The quintet set four measures a system, as a brass player reads it:
// nothing meets, no eighth's flag touches the sign or note after it, and
// "Espacement" over the whole score keeps it so. The score is kept as
// build/artifacts/quintette.pdf and .zun for a musician to open.
TEST_F(ImportedPagesTest, TheQuintetAtFourMeasuresASystemKeepsEveryFlagClear) {
    CZunaWinView* view = Imported("quintette.mid", QuintetFile());
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    EXPECT_TRUE(
        DriveModalDialog<DBattutePerSistema>([this] { ASSERT_TRUE(RunCommand(kCmdMeasuresPerSystem)); },
                                             [](DBattutePerSistema& dialog) {
                                                 dialog.SetItemText(LayoutCountFields::kCountField, "4");
                                                 ClickItem(dialog, LayoutCountFields::kAll);
                                                 ClickItem(dialog, ui::kIdOk);
                                             }));
    view->UpdateNow();
    QCoreApplication::processEvents();
    // A system whose measures' ink needs more than its width gives its last
    // measures on to the next; none holds more than four.
    int fullSystems = 0;
    for (System* system : DocumentSystems(document)) {
        EXPECT_LE(SystemMeasureRel::CountMeasures(system), 4);
        fullSystems += SystemMeasureRel::CountMeasures(system) == 4;
    }
    EXPECT_GT(fullSystems, 0);
    EXPECT_EQ(FaultLines(ScoreEngravingFaults(document, "four a system, ")), "");
    EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "four a system, ")), "");
    SpaceEveryMeasure(*app, *view);
    EXPECT_EQ(FaultLines(ScoreEngravingFaults(document, "spaced, ")), "");
    EXPECT_EQ(FaultLines(ScoreReadingFaults(*view, "spaced, ")), "");
    PrintIntoArtifacts(view, "quintette.pdf");
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(WriteFileBytes(QString(ZUNA_TEST_ARTIFACTS) + "/quintette.zun", SavedBytes()));
}

// The quintet as the import lays it out with the dialog's defaults: the
// trumpets' and the horn's notes stay on their staves, so the gaps guessed
// from the notes' steps left the treble clefs of neighbouring staves running
// into each other on every system. The staves stand as far apart as their
// drawn signs need.
TEST_F(ImportedPagesTest, TheQuintetsStavesStandClearOfEachOthersClefs) {
    CZunaWinView* view = Imported("quintette.mid", QuintetFile());
    ASSERT_NE(view, nullptr);
    view->UpdateNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(FaultLines(ScoreInkFaults(view->WindowZuna::GetDocument(), "imported, ")), "");
}

} // namespace
