// A measure whose music outlasts its meter lasts as long as what is written
// in it, its rests as much as its notes: the minuet's second measure, a
// whole rest clicked after the dotted half of its bass staff without
// automatic spacing (as the palette lets the user do), holds three beats and
// then a whole rest, seven beats in all. The player (ticked by hand as the
// play command ticks it) and "Exporter MIDI" strike the third measure's
// downbeat ten quarters after the first: before, a rest made no sound event,
// so that the measure lasted only the three beats its notes reached and the
// next measure came four beats early in both.
#include "ExportedMidi.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "midi/PlayPosition.h"
#include "midi/TimelineCheck.h"
#include "midi/ZunaPlay.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundPort.h"
#include "model/notes/TimeElement.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kMeasuresLookedAfterRest = 3;
// Where the measures looked at start, in quarters from the first downbeat:
// the first lasts its meter's three beats, the second its dotted half and
// its whole rest.
constexpr double kMeasureStartsAfterRest[kMeasuresLookedAfterRest] = {0.0, 3.0, 10.0};
constexpr int32_t kLongestPlayAfterRest = 1000000; // clock units; the measures looked at last far less
constexpr uint8_t kNoteOnStatusAfterRest = 0x90;
constexpr uint8_t kStatusKindAfterRest = 0xF0;
// Instants within this many quarters of each other are one: the player's
// clock units are whole.
constexpr double kSameInstantAfterRest = 0.02;
// The click's x, in hundredths of the measure's width from its left edge:
// right of the dotted half, inside the bar line.
constexpr int32_t kClickAcrossAfterRest = 90;
constexpr int32_t kHundredthsAfterRest = 100;

// Every clock unit at which the player struck a key.
class StrikeTimesAfterRest : public SoundPort {
public:
    void SendNote(int16_t, uint8_t, uint8_t, uint8_t velocity) override {
        if (velocity != 0) times.insert(now);
    }
    int32_t now = 0;
    std::set<int32_t> times;
};

// The instants the measures looked at strike notes, in quarters from the
// first downbeat, as the music is written: each note-on at its beat and
// clock in its measure, the measure starting where the measures before it,
// as written, end.
std::vector<double> WrittenInstantsAfterRest(Document* score) {
    std::set<double> instants;
    for (const std::string& line : TimelineCheck::Dump(score)) {
        int measure = 0, beat = 0, clock = 0;
        char kind[4] = {};
        if (std::sscanf(line.c_str(), "measure %d beat %d clock %d %3s", &measure, &beat, &clock, kind) ==
                4 &&
            std::string(kind) == "on" && measure >= 1 && measure <= kMeasuresLookedAfterRest)
            instants.insert(kMeasureStartsAfterRest[measure - 1] + beat - 1 +
                            double(clock) / TimeElement::kClocksPerBeat);
    }
    return {instants.begin(), instants.end()};
}

std::string InstantsText(const std::vector<double>& instants) {
    std::string text;
    for (double instant : instants)
        text += std::to_string(instant).substr(0, 5) + " ";
    return text;
}

// Whether two lists of instants agree, each within kSameInstantAfterRest.
bool SameInstantsAfterRest(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > kSameInstantAfterRest) return false;
    return true;
}

class MeasureEndingInARestSoundTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        ResetPaletteToolState();
        TaskExport::SetPathChooser(nullptr);
        ShellFixture::TearDown();
    }

    // The minuet without automatic spacing, a whole rest clicked at the
    // right end of its second measure on the bass staff.
    void OpenWithARestAfterTheSecondMeasuresBass() {
        const QString minuet = folder.filePath("minuet.zun");
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), minuet));
        view = OpenShownScore(minuet);
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        ASSERT_TRUE(RunCommand(kCmdAutoSpacing));
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        view->UpdateNow();
        QCoreApplication::processEvents();

        Page* page = view->GetPage();
        System* system = Children<PageSystemRel>(page).Next();
        TypedCursor<RelationWalk<SystemMeasureRel>> measures(system);
        measures.Next();
        Measure* second = measures.Next();
        ASSERT_NE(second, nullptr);
        std::vector<MeasureStaff*> cells;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(second))
            cells.push_back(cell);
        ASSERT_EQ(cells.size(), 2u);
        Staff* bass = cells[1]->GetStaff();
        Voice* voice = Children<MeasureStaffVoiceRel>(cells[1]).Next();
        ASSERT_NE(voice, nullptr);

        const int32_t x = page->GetLeftMargin() + second->GetLeft() - system->GetLeft() +
                          second->GetWidth() * kClickAcrossAfterRest / kHundredthsAfterRest;
        const int32_t y = system->GetTop() + bass->GetBottom() - 2 * bass->GetLineSpace();
        ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kNotes), kCmdToolWholeRest));
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, x, y)));
        view->UpdateNow();
        QCoreApplication::processEvents();

        std::vector<VoiceSymbol*> symbols;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            symbols.push_back(symbol);
        ASSERT_EQ(symbols.size(), 2u) << "the dotted half and the whole rest";
        auto* rest = dynamic_cast<Pause*>(symbols.back());
        ASSERT_NE(rest, nullptr);
        ASSERT_EQ(rest->GetValueCode(), NoteValue::kWhole);
    }

    // The instants the player strikes, in quarters from its first strike,
    // until it has struck as many instants as `count`; a quarter lasts what
    // the first measure's three beats last, a third of them.
    std::vector<double> Played(size_t count) {
        SetPrefMetronomeOn(0);
        StrikeTimesAfterRest port;
        ZunaPlay player;
        player.Prepare(score, &port, nullptr, ZunaPlay::kResolution);
        player.Start(0, nullptr);
        const size_t secondDownbeat = CountBefore(kMeasureStartsAfterRest[1]);
        for (int32_t time = 1;
             time < kLongestPlayAfterRest && !player.Finished() && port.times.size() < count; ++time) {
            port.now = time;
            player.Tick(time);
        }
        PlayPosition::Clear();
        const std::vector<int32_t> times(port.times.begin(), port.times.end());
        if (times.size() <= secondDownbeat) return {};
        const double quarter = double(times[secondDownbeat] - times.front()) / kMeasureStartsAfterRest[1];
        std::vector<double> instants;
        for (int32_t time : times)
            instants.push_back((time - times.front()) / quarter);
        return instants;
    }

    // The first `count` instants "Exporter MIDI" strikes, in quarters from the file's start.
    std::vector<double> Exported(size_t count) {
        const MidiFileData data = ExportedThroughTheCommand(*app, folder.filePath("minuet.mid"));
        std::set<int64_t> ticks;
        for (const MidiFileTrack& track : data.tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & kStatusKindAfterRest) == kNoteOnStatusAfterRest && event.data2 != 0)
                    ticks.insert(event.tick);
        std::vector<double> instants;
        for (int64_t tick : ticks)
            if (instants.size() < count) instants.push_back(double(tick) / data.division);
        return instants;
    }

    // The written instants before the given one.
    size_t CountBefore(double instant) const {
        size_t count = 0;
        for (double each : written)
            count += each < instant - kSameInstantAfterRest;
        return count;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    std::vector<double> written;
};

} // namespace

TEST_F(MeasureEndingInARestSoundTest, TheNextMeasureStartsAfterTheRest) {
    OpenWithARestAfterTheSecondMeasuresBass();
    written = WrittenInstantsAfterRest(score);
    ASSERT_GT(CountBefore(kMeasureStartsAfterRest[2]), 0u);
    ASSERT_GT(written.size(), CountBefore(kMeasureStartsAfterRest[2])) << "measure 3 strikes its downbeat";
    const std::vector<double> played = Played(written.size());
    EXPECT_TRUE(SameInstantsAfterRest(played, written))
        << "the player strikes at " << InstantsText(played) << "\nwritten at " << InstantsText(written);
    const std::vector<double> exported = Exported(written.size());
    EXPECT_TRUE(SameInstantsAfterRest(exported, written))
        << "the exported file strikes at " << InstantsText(exported) << "\nwritten at "
        << InstantsText(written);
}
