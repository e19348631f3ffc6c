// A part's pages laid out from the ink its systems hold, through
// "Extraction de parties" in the started program: the minuet's piano part
// printed "Menuet" across its treble staff and its subtitle over the bass
// staff (the part's first system stood at the top margin, under titles the
// score had made room for); the part of an imported score with low and high
// notes let the ledger lines of one system meet the next; the tuba part of an
// imported brass quintet set "= 84", its slower tempo marks and its measure
// numbers on the ledger-line notes of the system above. Every page of the
// part is read back: no system's ink meets another's, no title meets a
// system, nothing is off the paper.
#include "PartExtractingShell.h"
#include "PartInkReading.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"
#include "support/GeneratedMidiFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <string>
#include <vector>

namespace part_room_from_ink {

using generated_midi::Bytes;

// A MIDI event at its tick: its bytes after the delta time.
struct RawEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};

Bytes RawTrack(std::vector<RawEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });
    Bytes body;
    uint32_t last = 0;
    for (const RawEvent& event : events) {
        generated_midi::PutVlq(body, event.tick - last);
        last = event.tick;
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

RawEvent MetaText(uint32_t tick, uint8_t kind, const std::string& text) {
    RawEvent event{tick, {0xFF, kind, uint8_t(text.size())}};
    event.bytes.insert(event.bytes.end(), text.begin(), text.end());
    return event;
}

RawEvent Tempo(uint32_t tick, int beatsPerMinute) {
    const uint32_t micro = 60000000u / uint32_t(beatsPerMinute);
    return {tick, {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)}};
}

RawEvent Meter(uint32_t tick, uint8_t beats) {
    return {tick, {0xFF, 0x58, 0x04, beats, 2, 24, 8}};
}

// One player: name, channel, program and notes (tick, length, key).
struct Player {
    std::string name;
    uint8_t channel;
    uint8_t program;
    std::vector<std::array<uint32_t, 3>> notes;
};

Bytes PlayerTrack(const Player& player) {
    std::vector<RawEvent> events{MetaText(0, 0x03, player.name),
                                 {0, {uint8_t(0xC0 | player.channel), player.program}}};
    for (const auto& [tick, length, key] : player.notes) {
        events.push_back({tick, {uint8_t(0x90 | player.channel), uint8_t(key), 80}});
        events.push_back({tick + length - 10, {uint8_t(0x80 | player.channel), uint8_t(key), 0}});
    }
    return RawTrack(events);
}

constexpr uint32_t kQuarter = generated_midi::kDivision;

// Bars 1-5 in 4/4, 6-8 in 3/4, 9-12 in 4/4.
uint32_t BarStart(int bar) {
    const uint32_t before = uint32_t(bar - 1);
    if (before <= 5) return before * 4 * kQuarter;
    if (before <= 8) return 5 * 4 * kQuarter + (before - 5) * 3 * kQuarter;
    return 5 * 4 * kQuarter + 3 * 3 * kQuarter + (before - 8) * 4 * kQuarter;
}
uint32_t BeatsIn(int bar) {
    return bar >= 6 && bar <= 8 ? 3 : 4;
}

void Quarters(Player& player, int first, int last, const std::vector<uint32_t>& keys) {
    size_t next = 0;
    for (int bar = first; bar <= last; ++bar)
        for (uint32_t beat = 0; beat < BeatsIn(bar); ++beat)
            player.notes.push_back({BarStart(bar) + beat * kQuarter, kQuarter, keys[next++ % keys.size()]});
}

// A brass quintet of twelve bars: a meter change, triplets in the first
// trumpet, the horn resting in bars 4 to 8, the tuba down to the E an octave
// and a sixth under the bass staff; tempo 84, slower from the last beats of
// bars 2, 5 and 8 (each mark raised over the next bar's number, under the
// tuba's low notes of the system above), faster from the third beat of bar 10.
Bytes BrassQuintetFile() {
    Player trumpet1{"Trompette 1", 0, 56, {}}, trumpet2{"Trompette 2", 1, 56, {}}, horn{"Cor", 2, 60, {}},
        trombone{"Trombone", 3, 57, {}}, tuba{"Tuba", 4, 58, {}};
    Quarters(trumpet1, 1, 2, {72, 74, 76, 79, 81, 79, 77, 76});
    for (uint32_t third = 0; third < 6; ++third)
        trumpet1.notes.push_back({BarStart(3) + third * kQuarter / 3, kQuarter / 3, 74u + third});
    trumpet1.notes.push_back({BarStart(3) + 2 * kQuarter, 2 * kQuarter, 81});
    Quarters(trumpet1, 4, 12, {76, 77, 79, 81, 84, 81, 79, 77});
    Quarters(trumpet2, 1, 12, {67, 69, 72, 71, 69, 67, 65, 64});
    Quarters(horn, 1, 3, {60, 62, 64, 65});
    Quarters(horn, 9, 12, {64, 62, 60, 59});
    Quarters(trombone, 1, 12, {48, 50, 52, 53, 55, 53, 52, 50});
    for (int bar = 1; bar <= 12; ++bar)
        tuba.notes.push_back({BarStart(bar), BeatsIn(bar) * kQuarter, bar % 2 ? 28u : 31u});
    const std::vector<RawEvent> conductor{MetaText(0, 0x03, "Quintette"),
                                          Meter(0, 4),
                                          Tempo(0, 84),
                                          Tempo(BarStart(2) + 3 * kQuarter, 72),
                                          Tempo(BarStart(5) + 3 * kQuarter, 66),
                                          Meter(BarStart(6), 3),
                                          Tempo(BarStart(8) + 2 * kQuarter, 60),
                                          Meter(BarStart(9), 4),
                                          Tempo(BarStart(10) + 2 * kQuarter, 96)};
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 6, kQuarter >> 8, kQuarter & 0xFF};
    generated_midi::PutChunk(file, "MTrk", RawTrack(conductor));
    for (const Player* player : {&trumpet1, &trumpet2, &horn, &trombone, &tuba})
        generated_midi::PutChunk(file, "MTrk", PlayerTrack(*player));
    return file;
}

// A violin and piano score of one page of four systems, the piano's right
// hand on E6 and F6 and its left hand on C2 and B1 in every measure: ledger
// lines far over and under the piano's staves.
bool WriteLedgerLinePiano(const QString& path) {
    constexpr int kSystems = 4;
    constexpr int kMeasures = 4;
    constexpr int kTreble = 1, kBass = 2; // document staves
    constexpr int16_t kE6 = 15, kF6 = 16; // steps on the treble staff
    constexpr int16_t kC2 = -3, kB1 = -4; // steps on the bass staff
    return WriteBuilderScoreOnPort(path, 1, kSystems, kMeasures, [](ScoreBuilder& score, GraphicPort* port) {
        for (int system = 0; system < kSystems; ++system)
            for (Measure* measure : score.MeasuresOf(system)) {
                ChordSpec high;
                high.docStaff = kTreble, high.steps = {kE6, kF6}, high.direction = 0;
                score.Chord(port, measure, high);
                ChordSpec low;
                low.docStaff = kBass, low.steps = {kC2, kB1}, low.direction = 1;
                score.Chord(port, measure, low);
            }
    });
}

enum class Source { kOpened, kImported, kQuintet, kLedgerLinePiano };

struct PartCase {
    const char* name;
    Source source;
    const char* file; // under the source folder, or the test data's
    int line;         // of the extraction dialog's list
};

class PartRoomFromInkTest : public PartExtractingShell, public ::testing::WithParamInterface<PartCase> {
protected:
    CZunaWinView* LatestView() {
        auto* document = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        return document ? document->ScoreView() : nullptr;
    }

    // The score of the case in a shown window; null when it does not open.
    CZunaWinView* Score() {
        const PartCase& c = GetParam();
        switch (c.source) {
        case Source::kOpened:
            return OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/") + c.file, QSize(1300, 1700));
        case Source::kImported:
            if (!TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/") + c.file, ImportSettings{}))
                return nullptr;
            break;
        case Source::kLedgerLinePiano:
            if (!WriteLedgerLinePiano(folder.filePath(c.file))) return nullptr;
            return OpenShownScore(folder.filePath(c.file), QSize(1300, 1700));
        case Source::kQuintet: {
            const QString path = folder.filePath(c.file);
            const Bytes bytes = BrassQuintetFile();
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char*>(bytes.data()),
                                                             qint64(bytes.size())) != qint64(bytes.size()))
                return nullptr;
            out.close();
            if (!TaskImport::ImportPath(path, ImportSettings{})) return nullptr;
            break;
        }
        }
        CZunaWinView* view = LatestView();
        if (view) {
            view->resize(QSize(1300, 1700));
            view->UpdateNow();
            QCoreApplication::processEvents();
        }
        return view;
    }

    QTemporaryDir folder;
};

TEST_P(PartRoomFromInkTest, ThePartsPagesReadBackWithNoSystemTouchingAnother) {
    ASSERT_TRUE(folder.isValid());
    CZunaWinView* score = Score();
    ASSERT_NE(score, nullptr);
    ASSERT_TRUE(Extract(GetParam().line, folder.filePath("part.zun")));
    CZunaWinView* part = LatestView();
    ASSERT_NE(part, score);
    part->resize(QSize(1300, 1700));
    part->UpdateNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(part_ink::PartInkFaults(*part, std::string(GetParam().name) + ", "),
              std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PartRoomFromInkTest,
    ::testing::Values(PartCase{"MinuetPiano", Source::kOpened, "examples/minuet-in-g.zun", 0},
                      PartCase{"NineChannelsFirst", Source::kImported, "midi/import-corpus/nine-channels.mid",
                               0},
                      PartCase{"QuintetTuba", Source::kQuintet, "quintette.mid", 4},
                      PartCase{"LedgerLinePiano", Source::kLedgerLinePiano, "piano.zun", 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace part_room_from_ink
