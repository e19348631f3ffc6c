// The places of a measure are the moments of all its staves and voices:
// after "Espacement" every later moment stands right of the one before by at
// least a head's width, whatever the mix of values, so that no two moments
// read as one column.
#include "EngravedMeasure.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/CZunaWinView.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Note.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Measures that hold their moments clear of each other only when the
// durations alone do not place them.
constexpr int32_t kMomentColumnsSystemWidth = 7500;
constexpr int kMomentColumnsMeasuresPerSystem = 2;
constexpr double kMomentColumnsSameTime = 1e-6;
constexpr int16_t kTupletCount = 3;
constexpr int16_t kTupletSpan = 2;

// One voice of a rhythm: its staff (0 treble, 1 bass), its number and its
// values, a token each: the value code, "." after it for a dot, "t" after it
// for a member of a triplet (three in a row make one), "g" before it for a
// grace chord.
struct RhythmVoice {
    int staff = 0;
    uint16_t voice = 1;
    std::string values;
};

struct Rhythm {
    std::string name;
    std::vector<RhythmVoice> voices;
};

const std::vector<Rhythm>& Rhythms() {
    static const std::vector<Rhythm> rhythms{
        {"interleaved moments", {{0, 1, "16 16 16 16 16 2 16 16 16"}, {1, 1, "8 8 8 8 2"}}},
        {"triplets against sixteenths", {{0, 1, "8t 8t 8t 8t 8t 8t 2"}, {1, 1, "16 16 16 16 16 16 16 16 2"}}},
        {"grace notes", {{0, 1, "4 g8 g8 g8 4 2"}, {1, 1, "4. 8 2"}}},
        {"dotted values", {{0, 1, "8. 16 8. 16 8. 16 8. 16"}, {1, 1, "8 8 8 8 8 8 8 8"}}},
        {"voices of one staff", {{0, 1, "16 16 16 16 16 2 16 16 16"}, {0, 2, "8 8 8 8 2"}, {1, 1, "1"}}},
    };
    return rhythms;
}

// The voice's chords, as the tool bar would write them, one after another.
void WriteRhythmVoice(ScoreBuilder& score, GraphicPort* port, Measure* measure, const RhythmVoice& voice) {
    const bool lower = voice.voice > 1;
    std::istringstream tokens(voice.values);
    std::string token;
    std::vector<VoiceSymbol*> triplet;
    int16_t step = lower ? 2 : 4;
    while (tokens >> token) {
        ChordSpec spec;
        spec.docStaff = voice.staff;
        spec.voice = voice.voice;
        spec.direction = lower ? 0 : 1;
        spec.grace = token.front() == 'g';
        if (spec.grace) token.erase(0, 1);
        spec.value = static_cast<uint8_t>(std::stoi(token));
        spec.steps = {step};
        spec.x = 999; // anywhere: "Espacement" lays them out
        step = static_cast<int16_t>(lower ? 2 + (step - 1) % 3 : 4 + (step - 3) % 4);
        VoiceSymbol* chord = ScoreBuilder::ChordOf(score.Chord(port, measure, spec));
        if (token.back() == '.') score.Dots(port, chord, 1);
        if (token.back() != 't') continue;
        triplet.push_back(chord);
        if (triplet.size() < size_t(kTupletCount)) continue;
        Irregular* tuplet = Irregular::Create(kTupletCount, kTupletSpan);
        for (VoiceSymbol* member : triplet) {
            auto* mark = new MarkIrreg(member, measure);
            MarkIrregIrregRel::Link(tuplet, mark);
            VoiceSymbolAttributeRel::Link(member, mark);
        }
        triplet.clear();
    }
}

class MomentColumnsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("columns.zun");
        // One system a rhythm, in each of its measures: none of them has
        // room to give the others.
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(kMomentColumnsSystemWidth).Pages({}).AllPreferences(port);
            score.Pages({int(Rhythms().size())}).PianoStaves(port).Measures(kMomentColumnsMeasuresPerSystem);
            for (size_t row = 0; row < Rhythms().size(); ++row)
                for (Measure* measure : score.MeasuresOf(int(row)))
                    for (const RhythmVoice& voice : Rhythms()[row].voices)
                        WriteRhythmVoice(score, port, measure, voice);
        }));
    }

    // The stored places of each staff's chords, in the voices' order.
    static std::string PlacesOf(GraphicPort* port, Measure* measure) {
        std::map<int, std::string> staves;
        for (const engraved::Drawn& drawn : engraved::DrawnIn(port, measure))
            if (drawn.rank == 0) staves[drawn.staff] += " " + std::to_string(drawn.place);
        std::string text;
        for (const auto& [staff, places] : staves)
            text += "staff " + std::to_string(staff + 1) + ":" + places + "; ";
        return text;
    }

    // Every pair of consecutive moments whose chords stand less than a head's
    // width apart on the page, across all staves and voices.
    static std::string ColumnFaults(GraphicPort* port, Measure* measure) {
        struct Column {
            double time = 0.0;
            int32_t left = INT32_MAX; // the leftmost head's edge
            int32_t head = 0;         // the widest head
        };
        std::vector<Column> columns;
        int staff = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            const int32_t lineSpace = cell->GetStaff()->GetLineSpace();
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                double time = 0.0;
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                    if (dynamic_cast<GraceChord*>(symbol)) continue;
                    auto* chord = dynamic_cast<Chords*>(symbol);
                    if (chord) {
                        auto at = std::find_if(columns.begin(), columns.end(), [&](const Column& column) {
                            return std::abs(column.time - time) < kMomentColumnsSameTime;
                        });
                        if (at == columns.end()) at = columns.insert(columns.end(), Column{time});
                        at->left = std::min(at->left, chord->GetInkBounds(port).left);
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (auto* head = dynamic_cast<Note*>(note))
                                at->head = std::max(at->head, head->GetDrawnHeadWidth(port, lineSpace));
                    }
                    time += SymbolDuration(symbol);
                }
            }
            ++staff;
        }
        std::sort(columns.begin(), columns.end(),
                  [](const Column& a, const Column& b) { return a.time < b.time; });
        std::string faults;
        for (size_t i = 1; i < columns.size(); ++i)
            if (columns[i].left - columns[i - 1].left < std::max(columns[i - 1].head, columns[i].head))
                faults += "moments " + std::to_string(columns[i - 1].time) + " and " +
                          std::to_string(columns[i].time) + " at x " + std::to_string(columns[i - 1].left) +
                          " and " + std::to_string(columns[i].left) + ", heads " +
                          std::to_string(std::max(columns[i - 1].head, columns[i].head)) + " wide\n";
        return faults;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(MomentColumnsTest, EveryLaterMomentStandsAHeadRightOfTheOneBeforeOnEveryStaff) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    std::vector<std::vector<Measure*>> rows;
    for (System* system : Children<PageSystemRel>(view->GetPage())) {
        rows.emplace_back();
        for (Measure* measure : Children<SystemMeasureRel>(system))
            rows.back().push_back(measure);
    }
    ASSERT_EQ(rows.size(), Rhythms().size());

    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, int16_t(Rhythms().size() * kMomentColumnsMeasuresPerSystem)));
    view->UpdateNow();
    QCoreApplication::processEvents();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/moment-columns.png"));

    GraphicPort* port = view->GetPort();
    for (size_t row = 0; row < Rhythms().size(); ++row)
        for (Measure* measure : rows[row]) {
            SCOPED_TRACE(Rhythms()[row].name + ", measure " + std::to_string(measure->GetNumber()) + ": " +
                         PlacesOf(port, measure));
            EXPECT_EQ(ColumnFaults(port, measure), "");
            EXPECT_EQ(engraved::Faults(port, view->GetPage(), measure), "");
        }
}
