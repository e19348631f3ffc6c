// The import of a generated Standard MIDI File of 16 tracks and about 45,000
// notes (chords, triplets, humanised timings, tempo changes) through the
// reader, the transcription, the score's layout and the drawing of its first
// page; the resident memory after it is reported as a counter.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/SystemStartRefresh.h"
#include "edit/structure/SystemStartSymbols.h"
#include "midi/ImportMidi.h"
#include "midi/MidiFileReader.h"
#include "midi/TimelineHooks.h"
#include "model/notes/NoteSymbolKeys.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/MusicFonts.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kTracks = 16;
constexpr int kNotesPerTrack = 2820;
constexpr uint16_t kDivision = 480;

void Put32(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(uint8_t(v >> shift));
}

void PutVlq(Bytes& b, uint32_t v) {
    uint8_t tmp[5];
    int n = 0;
    tmp[n++] = uint8_t(v & 0x7F);
    while (v >>= 7)
        tmp[n++] = uint8_t(0x80 | (v & 0x7F));
    while (n)
        b.push_back(tmp[--n]);
}

void PutChunk(Bytes& file, const char* tag, const Bytes& body) {
    file.insert(file.end(), tag, tag + 4);
    Put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

struct TimedEvent {
    uint32_t tick;
    uint8_t status, key, velocity;
};

Bytes TrackBody(std::vector<TimedEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.tick < b.tick; });
    Bytes body;
    uint32_t last = 0;
    uint8_t running = 0;
    for (const TimedEvent& e : events) {
        PutVlq(body, e.tick - last);
        last = e.tick;
        if (e.status != running) body.push_back(e.status); // running status where it can
        running = e.status;
        body.push_back(e.key);
        body.push_back(e.velocity);
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

// Eighths, quarters, three-note chords and triplet eighths, a few ticks early
// or late as a performer plays them, on one channel per track.
Bytes GeneratedFile(int& notes) {
    Bytes file{
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(kTracks + 1), kDivision >> 8, kDivision & 0xFF};
    Bytes conductor = {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8};
    uint32_t tempoTick = 0;
    for (int i = 0; i < 40; ++i) {
        const uint32_t micro = 400000 + uint32_t(i % 5) * 50000;
        PutVlq(conductor, i == 0 ? 0 : 8 * 4 * kDivision);
        conductor.insert(conductor.end(),
                         {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)});
        tempoTick += 8 * 4 * kDivision;
    }
    conductor.insert(conductor.end(), {0x00, 0xFF, 0x2F, 0x00});
    PutChunk(file, "MTrk", conductor);
    notes = 0;
    uint32_t seed = 12345;
    auto random = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int t = 0; t < kTracks; ++t) {
        std::vector<TimedEvent> events;
        const uint8_t channel = uint8_t(t % 16 == 9 ? 0 : t % 16);
        const uint8_t on = uint8_t(0x90 | channel);
        const int base = 36 + (t * 5) % 40;
        uint32_t tick = 0;
        int made = 0;
        for (int step = 0; made < kNotesPerTrack; ++step) {
            const int shape = step % 8;
            auto note = [&](uint32_t at, uint32_t length, int key) {
                const int jitter = int(random(9)) - 4;
                const uint32_t start = uint32_t(std::max<int>(0, int(at) + jitter));
                events.push_back({start, on, uint8_t(key), 90});
                events.push_back({start + length - 10, on, uint8_t(key), 0});
                ++made;
            };
            const int key = base + int(random(12));
            if (shape < 3) { // eighths
                note(tick, 240, key);
                tick += 240;
            } else if (shape == 3) { // a chord of three quarters
                for (int k : {0, 4, 7})
                    note(tick, 480, key + k);
                tick += 480;
            } else if (shape == 4) { // triplet eighths
                for (int i = 0; i < 3; ++i)
                    note(tick + uint32_t(i) * 160, 160, key + i);
                tick += 480;
            } else { // quarters
                note(tick, 480, key);
                tick += 480;
            }
        }
        notes += made;
        PutChunk(file, "MTrk", TrackBody(std::move(events)));
    }
    return file;
}

void StartStore() {
    MemoryManager::Shutdown();
    RegisterPersistentClasses();
    PointerHooks::Install();
    InstallMeasureHeaderWidth();
    InstallNoteSymbolKeys();
    InstallTupletSpaceReader();
    InstallStaffRemoval();
    InstallSystemStartSymbolsRefresher(&RefreshSystemStartsInDrawContext);
    SetDrawContext(nullptr, nullptr, nullptr, nullptr);
    SetProgramSettingsDefaults();
    ApplyPreferenceGlobals();
    ForgetPublishedFonts();
    TimelineHooks::Install();
}

QApplication& Application() {
    static int argc = 1;
    static char name[] = "zuna-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = [] {
        auto* app = new QApplication(argc, argv);
        LoadMusicFonts();
        return app;
    }();
    return *application;
}

double ResidentMegabytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) std::sscanf(line + 6, "%ld", &kilobytes);
    std::fclose(status);
    return double(kilobytes) / 1024.0;
}

void BM_ImportGeneratedFileToFirstPage(benchmark::State& state) {
    Application();
    int notes = 0;
    const Bytes file = GeneratedFile(notes);
    int pages = 0;
    for (auto _ : state) {
        StartStore();
        NewMemoryPool* pool = MemoryManager::Instance()->NewPool(0);
        MemoryManager::Instance()->SetCurrentPool(pool);
        auto window = std::make_unique<WindowZuna>(pool);
        QImage measuring(64, 64, QImage::Format_RGB32);
        gdi::DeviceContext measuringDc(&measuring);
        window->GetPort()->SetHDC(&measuringDc);
        MidiFileData data;
        if (MidiFileReader::Read(file, data) != MidiFileReader::Error::None) {
            state.SkipWithError("the generated file was refused");
            return;
        }
        // The seconds each stage of the import takes, as counters.
        std::vector<std::pair<std::string, double>> stages;
        auto started = std::chrono::steady_clock::now();
        ImportMidi::Progress progress;
        progress.setStage = [&](const char* stage) {
            const auto now = std::chrono::steady_clock::now();
            stages.emplace_back(stage, std::chrono::duration<double>(now - started).count());
        };
        ImportMidi importer(window.get(), ImportSettings{}, progress);
        std::string message;
        if (!importer.Run(data, message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        Document* document = importer.GetDocument();
        pages = document->GetPageCount();
        QImage picture(1200, 1700, QImage::Format_RGB32);
        picture.fill(0xFFFFFFFF);
        gdi::DeviceContext dc(&picture);
        WinPort* port = window->GetPort();
        port->SetHDC(&dc);
        Page* first = Children<DocumentPageRel>(document).Next();
        WindowSheet sheet(port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(first);
        SetDrawContext(port, document, first, &sheet);
        DrawPage();
        SetDrawContext(nullptr, nullptr, nullptr, nullptr);
        port->SetHDC(nullptr);
        state.counters["resident_MB"] = ResidentMegabytes();
        for (std::size_t i = 0; i < stages.size(); ++i) {
            const double end =
                i + 1 < stages.size()
                    ? stages[i + 1].second
                    : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            state.counters["s_" + std::to_string(i) + "_" + stages[i].first] = end - stages[i].second;
        }
        MemoryManager::ResumeRecording();
    }
    state.counters["notes"] = notes;
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_ImportGeneratedFileToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
