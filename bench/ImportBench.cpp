// The import of generated Standard MIDI Files of 16 tracks (chords, triplets,
// humanised timings, tempo changes) through the reader, the transcription and
// the score's layout: a dense one of about 45,000 notes to its first page
// drawn, sparse ones of 32 to 148 pages, and the printing of the sparse ones
// to PDF. The resident memory after an import is reported as a counter.
// The whole path of a score the size of the longest real ones (about 400
// pages), read, imported, laid out and printed, with the processor time of
// each stage, at 100, 200 and 400 pages, so that the cost per page shows
// whether any stage grows faster than the pages.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/PrintPageDrawing.h"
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
#include "platform/gdi/Printer.h"
#include "platform/gdi/Region.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "store/DocumentFileSave.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"
#include "support/GeneratedMidiFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace {

using generated_midi::Bytes;
using generated_midi::GeneratedMidiFile;

constexpr int kTracks = 16;
// The dense file: 45,120 notes, 128 pages.
constexpr int kNotesPerTrack = 2820;
// Files like the largest real ones: 22,000 notes over 16 tracks, the parts
// resting between their phrases, about 150 pages; the smaller ones keep the
// same density, so that their pages and notes grow together.
constexpr int kSparseNotesPerTrack = 1375;
constexpr int kSparseRestBeats = 9;
constexpr int kSparsePages = 148;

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

// Writes the imported score's document file to `path`, outside the timing
// (the thread's processor time of the stage goes on, so a run that saves is
// for comparing the scores two builds make, not for its figures).
void SaveImportedScore(const QString& path) {
    ObjectFile file;
    if (SaveDocumentFile(file) != SaveResult::Saved) return;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(reinterpret_cast<const char*>(file.Bytes().data()), qint64(file.Bytes().size()));
}

// The dense file imported and its first page drawn. ZUNA_BENCH_SAVE_SCORE
// names a path to which the imported score ("dense.zun" appended) and the
// page drawn ("dense.png") are saved, so that two builds may be compared.
void BM_ImportGeneratedFileToFirstPage(benchmark::State& state) {
    Application();
    const int notes = kTracks * kNotesPerTrack;
    const Bytes file = GeneratedMidiFile(kTracks, kNotesPerTrack);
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
        if (const QByteArray saved = qgetenv("ZUNA_BENCH_SAVE_SCORE"); !saved.isEmpty()) {
            SaveImportedScore(QString::fromLocal8Bit(saved) + "dense.zun");
            picture.save(QString::fromLocal8Bit(saved) + "dense.png");
        }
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

// A score imported into a store started afresh, held by its window; the
// window's port measures text on a small image, as the import's does.
class ImportedScore {
public:
    ImportedScore() : _measuring(64, 64, QImage::Format_RGB32), _measuringDc(&_measuring) {}
    ~ImportedScore() {
        if (_window) _window->GetPort()->SetHDC(nullptr);
        _window.reset();
        MemoryManager::ResumeRecording();
    }
    ImportedScore(const ImportedScore&) = delete;
    ImportedScore& operator=(const ImportedScore&) = delete;

    // Reads and imports the file, its every page laid out; answers the
    // seconds it took, negative with `message` set when it failed.
    double Import(const Bytes& file, std::string& message) {
        StartStore();
        NewMemoryPool* pool = MemoryManager::Instance()->NewPool(0);
        MemoryManager::Instance()->SetCurrentPool(pool);
        _window = std::make_unique<WindowZuna>(pool);
        _window->GetPort()->SetHDC(&_measuringDc);
        const auto started = std::chrono::steady_clock::now();
        MidiFileData data;
        if (MidiFileReader::Read(file, data) != MidiFileReader::Error::None) {
            message = "the generated file was refused";
            return -1;
        }
        ImportMidi importer(_window.get(), ImportSettings{});
        if (!importer.Run(data, message)) return -1;
        _document = importer.GetDocument();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    Document* GetDocument() const { return _document; }

private:
    QImage _measuring;
    gdi::DeviceContext _measuringDc;
    std::unique_ptr<WindowZuna> _window;
    Document* _document = nullptr;
};

// The sparse file of about that many pages.
Bytes SparseFile(int pages, int& notes) {
    const int notesPerTrack = kSparseNotesPerTrack * pages / kSparsePages;
    notes = kTracks * notesPerTrack;
    // Twelve notes take six and a half beats and the rest after them; the
    // tempo changes every eight measures of that length.
    const int measures = notesPerTrack * (13 + 2 * kSparseRestBeats) / (12 * 2 * 4);
    return GeneratedMidiFile(kTracks, notesPerTrack, kSparseRestBeats, std::max(1, measures / 8));
}

// The import of a sparse file of 32, 64, 128 pages, and of the one like the
// largest real files (148 pages, 22,000 notes): the time per page shows
// whether the cost grows with the pages and notes alone.
void BM_ImportPages(benchmark::State& state) {
    Application();
    int notes = 0;
    const Bytes file = SparseFile(int(state.range(0)), notes);
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        ImportedScore score;
        std::string message;
        seconds = score.Import(file, message);
        if (seconds < 0) {
            state.SkipWithError(message.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        pages = score.GetDocument()->GetPageCount();
        state.counters["resident_MB"] = ResidentMegabytes();
    }
    state.counters["notes"] = notes;
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = pages ? 1000 * seconds / pages : 0;
}

// Printing a whole imported score of 32, 64 and 128 pages to a PDF file, as
// the print command does when no printer is installed: each page drawn on the
// printer's port, then the file written.
void BM_PrintToPdf(benchmark::State& state) {
    Application();
    int notes = 0;
    const Bytes file = SparseFile(int(state.range(0)), notes);
    const QString path = QDir::temp().filePath(QStringLiteral("zuna-print-bench.pdf"));
    int pages = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        ImportedScore score;
        std::string message;
        if (score.Import(file, message) < 0) {
            state.SkipWithError(message.c_str());
            return;
        }
        Document* document = score.GetDocument();
        const auto started = std::chrono::steady_clock::now();
        const std::clock_t cpuStarted = std::clock();
        std::unique_ptr<gdi::Printer> printer = gdi::Printer::ToPdf(path);
        if (!printer->StartDoc(QStringLiteral("bench"))) {
            state.SkipWithError("the PDF file could not be started");
            return;
        }
        pages = 0;
        for (Page* page : Children<DocumentPageRel>(document)) {
            if (!printer->StartPage()) break;
            gdi::DeviceContext* dc = printer->Context();
            gdi::Region area(gdi::IntRect{0, 0, printer->HorzRes(), printer->VertRes()});
            dc->SelectClipRegion(&area);
            WinPrinter port(dc, WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                            printer->LogPixelsX(), printer->LogPixelsY());
            port.SetHDC(dc);
            SetPrintPageContext(&port, document, page);
            DrawPrintPage();
            SetPrintPageContext(nullptr, nullptr, nullptr);
            if (!printer->EndPage()) break;
            ++pages;
        }
        if (!printer->EndDoc() || pages != document->GetPageCount()) {
            state.SkipWithError("the pages were not all printed");
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        cpuSeconds = double(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
        state.SetIterationTime(seconds);
        state.counters["pdf_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    }
    QFile::remove(path);
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] = pages ? 1000 * seconds / pages : 0;
    // The processor time, which a loaded machine's waits do not swell.
    state.counters["cpu_ms_per_page"] = pages ? 1000 * cpuSeconds / pages : 0;
}

// The processor seconds this thread has used: the other threads of the
// process (Qt's, the timers') and a loaded machine's waits are left out.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Prints every page of the document to a PDF file at `path` as the print
// command does; answers the pages printed, -1 when the file was not written.
int PrintWholeScore(Document* document, const QString& path) {
    std::unique_ptr<gdi::Printer> printer = gdi::Printer::ToPdf(path);
    if (!printer->StartDoc(QStringLiteral("bench"))) return -1;
    int pages = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        if (!printer->StartPage()) return -1;
        gdi::DeviceContext* dc = printer->Context();
        gdi::Region area(gdi::IntRect{0, 0, printer->HorzRes(), printer->VertRes()});
        dc->SelectClipRegion(&area);
        WinPrinter port(dc, WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator,
                        printer->LogPixelsX(), printer->LogPixelsY());
        port.SetHDC(dc);
        SetPrintPageContext(&port, document, page);
        DrawPrintPage();
        SetPrintPageContext(nullptr, nullptr, nullptr);
        if (!printer->EndPage()) return -1;
        ++pages;
    }
    return printer->EndDoc() ? pages : -1;
}

// The measures of the played file that lay out on a page, on average.
constexpr double kPlayedMeasuresPerPage = 1.85;

// A file of 16 tracks that lays out on about `pages` pages, its sections as
// different as a played symphony's (PlayedMidiFile): their meters, their
// density, parts resting for whole sections, long notes tied over bar lines.
Bytes WholeScoreFile(int pages, int& notes) {
    const Bytes file = generated_midi::PlayedMidiFile(kTracks, int(pages * kPlayedMeasuresPerPage));
    MidiFileData data;
    notes = 0;
    if (MidiFileReader::Read(file, data) == MidiFileReader::Error::None)
        for (const MidiFileTrack& track : data.tracks)
            for (const MidiFileEvent& event : track.events)
                if ((event.status & 0xF0) == 0x90 && event.data2 > 0) ++notes;
    return file;
}

// The whole path of a long score: the file read, quantised and transcribed,
// the notes written, stemmed, spaced and beamed, the measures dealt to
// systems and the systems to pages, the notes spaced again, and every page
// printed to PDF. Each stage's processor seconds are a counter (s_...), and
// each stage's milliseconds a page (ms_page_...), which stay flat from 100
// to 400 pages where the stage is linear in the pages. ZUNA_BENCH_SAVE_SCORE
// names a path to which each imported score is saved (its page count and
// ".zun" appended), so that the scores of two builds may be compared.
void BM_WholeScore(benchmark::State& state) {
    Application();
    int notes = 0;
    const Bytes file = WholeScoreFile(int(state.range(0)), notes);
    const QString path = QDir::temp().filePath(QStringLiteral("zuna-whole-score-bench.pdf"));
    std::map<std::string, double> stages;
    int pages = 0;
    double total = 0;
    for (auto _ : state) {
        stages.clear();
        std::string current = "read";
        double entered = ThreadSeconds();
        const double started = entered;
        auto enter = [&](const char* next) {
            const double now = ThreadSeconds();
            stages[current] += now - entered;
            current = next;
            entered = now;
        };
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
        ImportMidi::Progress progress;
        progress.enterPhase = enter;
        ImportMidi importer(window.get(), ImportSettings{}, progress);
        std::string message;
        if (!importer.Run(data, message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        enter("print");
        Document* document = importer.GetDocument();
        if (const QByteArray saved = qgetenv("ZUNA_BENCH_SAVE_SCORE"); !saved.isEmpty())
            SaveImportedScore(QString::fromLocal8Bit(saved) + QString::number(state.range(0)) + ".zun");
        pages = PrintWholeScore(document, path);
        enter("");
        total = ThreadSeconds() - started;
        if (pages != document->GetPageCount()) pages = -1;
        window->GetPort()->SetHDC(nullptr);
        window.reset();
        MemoryManager::ResumeRecording();
        if (pages < 0) {
            state.SkipWithError("the pages were not all printed");
            return;
        }
        state.SetIterationTime(total);
    }
    if (!qEnvironmentVariableIsSet("ZUNA_BENCH_KEEP_PDF")) QFile::remove(path);
    state.counters["notes"] = notes;
    state.counters["pages"] = pages;
    state.counters["s_total"] = total;
    state.counters["ms_page_total"] = pages ? 1000 * total / pages : 0;
    for (const auto& [stage, seconds] : stages) {
        if (stage.empty()) continue;
        state.counters["s_" + stage] = seconds;
        state.counters["ms_page_" + stage] = pages ? 1000 * seconds / pages : 0;
    }
}

} // namespace

BENCHMARK(BM_ImportGeneratedFileToFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportPages)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Arg(kSparsePages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_WholeScore)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_PrintToPdf)
    ->Arg(32)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
