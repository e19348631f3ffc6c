#pragma once

#include "ExampleMinuet.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "store/ObjectFile.h"
#include "support/ClickWindow.h"
#include "support/MinuetScore.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QFile>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// One message that a port was given, with the clock time it came at.
struct TimedMessage {
    int32_t time;
    std::string text; // "note 1 74 50", "program 1 1", "volume 1 127"
};

// A port that records what it is sent, stamped with the time the test sets.
class RecordingPort : public SoundPort {
public:
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        Add("note", device, channel, key, velocity);
    }
    void SetVolume(int16_t device, uint8_t channel, int16_t volume) override {
        Add("volume", device, channel, volume);
    }
    void SetProgram(int16_t device, uint8_t channel, uint8_t program) override {
        Add("program", device, channel, program);
    }
    void Reset() override { messages.push_back({now, "reset"}); }

    int32_t now = 0;
    std::vector<TimedMessage> messages;

private:
    template <class... Values> void Add(const char* kind, Values... values) {
        std::ostringstream text;
        text << kind;
        ((text << ' ' << int(values)), ...);
        messages.push_back({now, text.str()});
    }
};

// The example minuet loaded with its sound events, the settings of a first
// start, and a player on a port that the test reads.
class MinuetPlayback : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        SetProgramSettingsDefaults();
        document = LoadExampleMinuet(window);
        ASSERT_NE(document, nullptr);
        ApplyAllPreferences(document);
        MemoryManager::ResumeRecording();
        window->GetPort()->_zoomRatio = 100;
        window->GetPort()->SetHDC(&surface.dc);
        window->SetDocument(document);
        window->SetPage(Children<DocumentPageRel>(document).Next());
        TimelineHooks::Install();
        InStep([&] { TimelineCheck::Rebuild(document); });
    }
    void TearDown() override {
        player.reset();
        EditRange::Reset();
        DrawnObjectCache::Flush();
        window.reset();
        PlaybackUpkeep::Install({});
        SetSplitTiedNoteEventsHook(nullptr);
        SetProgramSettingsDefaults();
        ScoreFixture::TearDown();
    }

    std::vector<Measure*> Measures() {
        std::vector<Measure*> measures;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    measures.push_back(measure);
        return measures;
    }

    // Prepares and starts a player at time 0 on the port, then ticks it once
    // per clock unit, as the clock would, until it has played everything or
    // the time limit comes; `each` runs before every tick.
    template <class Each> void Play(SoundPort& port, int32_t limit, Each each, Measure* start = nullptr) {
        player = std::make_unique<ZunaPlay>();
        player->Prepare(document, &port, nullptr, ZunaPlay::kResolution);
        player->Start(0, start);
        for (int32_t time = 1; time <= limit && !player->Finished(); ++time) {
            each(time);
            player->Tick(time);
        }
    }
    void Play(RecordingPort& port, int32_t limit, Measure* start = nullptr) {
        Play(
            port, limit, [&](int32_t time) { port.now = time; }, start);
    }

    Surface surface{700, 900};
    std::unique_ptr<ClickWindowTest::Window> window;
    Document* document = nullptr;
    std::unique_ptr<ZunaPlay> player;
};
