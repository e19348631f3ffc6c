// An instrument silent over bars of two meters, imported by "Importer MIDI":
// bars 1-2 in 4/4, 3-4 in 3/4, 5-6 in 4/4, one instrument playing quarters
// throughout, the other silent over the change (after playing, from the
// start, or up to a beat inside the 3/4 bars). Every bar plays its meter's
// beats (a whole rest alone in its voice standing for the bar in 3/4 too),
// every other voice fills its measure exactly, "Exporter MIDI" strikes every
// note of both instruments where the file struck it, and a fresh reading of
// each bar's length agrees with the recorder, the transport bar, the velocity
// ramp and the play cursor.
#include "ExportedMidi.h"
#include "ShellFixture.h"
#include "support/DerivedState.h"

#include "app/TaskImport.h"
#include "display/WindowZuna.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportTranscription.h"
#include "midi/PlayedBeats.h"
#include "midi/SmfBytes.h"
#include "midi/TimelineCheck.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace smf;

namespace {

constexpr uint32_t kDivisionOfSilenceTest = 480;
constexpr uint32_t kQuarterOfSilenceTest = kDivisionOfSilenceTest;
constexpr int kBarsOfSilenceTest = 6;
constexpr uint8_t kFirstPlayer = 0;
constexpr uint8_t kSecondPlayer = 1;
constexpr uint8_t kNoteOnStatusOfSilenceTest = 0x90;
constexpr uint8_t kStatusKindOfSilenceTest = 0xF0;
constexpr uint8_t kChannelBitsOfSilenceTest = 0x0F;
constexpr double kSameDurationOfSilenceTest = 0.0001;

int BeatsOfBar(int bar) {
    return bar == 3 || bar == 4 ? 3 : 4;
}

uint32_t StartOfBar(int bar) {
    uint32_t start = 0;
    for (int b = 1; b < bar; ++b)
        start += uint32_t(BeatsOfBar(b)) * kQuarterOfSilenceTest;
    return start;
}

// Quarters on the channel from beat `firstBeat` (counted from 0) of bar
// `first` to the end of bar `last`.
void Quarters(std::vector<TimedNote>& notes, uint8_t channel, int first, int firstBeat, int last) {
    for (int bar = first; bar <= last; ++bar)
        for (int beat = bar == first ? firstBeat : 0; beat < BeatsOfBar(bar); ++beat)
            notes.push_back({StartOfBar(bar) + uint32_t(beat) * kQuarterOfSilenceTest,
                             uint8_t(60 + (bar * 4 + beat) % 12 + channel * 12), kQuarterOfSilenceTest - 20,
                             channel});
}

// The note-on instants of each channel, in quarters from the start.
using OnsetsByChannel = std::map<int, std::multiset<double>>;

OnsetsByChannel OnsetsOf(const std::vector<TimedNote>& notes) {
    OnsetsByChannel onsets;
    for (const TimedNote& note : notes)
        onsets[note.channel].insert(double(note.start) / kQuarterOfSilenceTest);
    return onsets;
}

OnsetsByChannel OnsetsOf(const MidiFileData& data) {
    OnsetsByChannel onsets;
    for (const MidiFileTrack& track : data.tracks)
        for (const MidiFileEvent& event : track.events)
            if ((event.status & kStatusKindOfSilenceTest) == kNoteOnStatusOfSilenceTest && event.data2 != 0)
                onsets[event.status & kChannelBitsOfSilenceTest].insert(double(event.tick) / data.division);
    return onsets;
}

// A voice of a whole rest alone stands for its whole measure, whatever the meter.
bool HoldsOnlyAWholeRest(Voice* voice) {
    int symbols = 0;
    bool wholeRest = false;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        ++symbols;
        auto* rest = dynamic_cast<Pause*>(symbol);
        wholeRest = rest && rest->GetValueCode() == NoteValue::kWhole;
    }
    return symbols == 1 && wholeRest;
}

class SilenceOverMeterChangeImportTest : public ShellFixture {
protected:
    QString Write(const std::string& name, const Bytes& bytes) {
        const QString path = folder.filePath(QString::fromStdString(name) + ".mid");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(SilenceOverMeterChangeImportTest, EveryBarPlaysItsMeterAndEveryNoteKeepsItsPlace) {
    const Bytes conductor = [] {
        Bytes events = Meter(0, 4, 2);
        Append(events, Meter(StartOfBar(3), 3, 2));
        Append(events, Meter(StartOfBar(5) - StartOfBar(3), 4, 2));
        return events;
    }();
    struct Case {
        const char* name;
        int secondFrom;     // the bar the second player comes in again
        int secondFromBeat; // and its beat, from 0
        bool secondOpens;   // whether it plays bar 1 first
    };
    const Case cases[] = {
        {"silencieux-sur-le-changement", 6, 0, true},
        {"silencieux-des-le-debut", 6, 0, false},
        {"silence-finissant-en-trois-quatre", 4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        std::vector<TimedNote> first, second;
        Quarters(first, kFirstPlayer, 1, 0, kBarsOfSilenceTest);
        if (c.secondOpens) Quarters(second, kSecondPlayer, 1, 0, 1);
        Quarters(second, kSecondPlayer, c.secondFrom, c.secondFromBeat, kBarsOfSilenceTest);
        ASSERT_TRUE(
            TaskImport::ImportPath(Write(c.name, File(conductor, {Performed(first), Performed(second)},
                                                      uint16_t(kDivisionOfSilenceTest))),
                                   ImportSettings{}));
        Document* score = WindowZuna::instance->GetDocument();
        const std::vector<Measure*> measures = DocumentMeasures(score);
        ASSERT_EQ(int(measures.size()), kBarsOfSilenceTest);
        for (int bar = 1; bar <= kBarsOfSilenceTest; ++bar) {
            Measure* measure = measures[size_t(bar - 1)];
            EXPECT_EQ(measure->GetBeats(), BeatsOfBar(bar)) << "bar " << bar;
            EXPECT_EQ(PlayedBeats::Of(measure), BeatsOfBar(bar)) << "the beats bar " << bar << " plays";
            for (MeasureStaff* cell : LinkedChildrenOf<MeasureMeasureStaffRel>(measure))
                for (Voice* voice : LinkedChildrenOf<MeasureStaffVoiceRel>(cell)) {
                    if (HoldsOnlyAWholeRest(voice)) continue;
                    double total = 0.0;
                    VoiceExceedsMeter(voice, total);
                    EXPECT_NEAR(total, MeterLength(measure), kSameDurationOfSilenceTest)
                        << "a voice of bar " << bar;
                }
        }
        EXPECT_TRUE(TimelineCheck::Faults(score).empty());
        // The derived-state reading, which works each bar's length out afresh,
        // finds the same beats as every consumer of the bar.
        const std::vector<std::string> derived =
            DerivedState::Read(score, true, WindowZuna::instance).Faults();
        EXPECT_TRUE(derived.empty()) << (derived.empty() ? "" : derived.front());
        std::vector<TimedNote> all = first;
        all.insert(all.end(), second.begin(), second.end());
        const MidiFileData exported =
            ExportedThroughTheCommand(*app, folder.filePath(QString(c.name) + "-export.mid"));
        EXPECT_EQ(OnsetsOf(exported), OnsetsOf(all));
        EXPECT_TRUE(messages.empty());
    }
}

} // namespace
