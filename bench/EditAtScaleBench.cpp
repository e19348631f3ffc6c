// The editor's work on a long score, as the user meets it: a piano score of
// 100 pages of five systems of four measures (2,000 measures), music in every
// measure, saved once to a file. Measured in one run:
//  - opening the file as the document opens it (read, checked, shown) and
//    drawing its first page, with the resident memory once it is open;
//  - a quarter note entered by a click on a page in the middle of the score,
//    from the click to the dirty cells repainted on the window's surface;
//  - the same for a click of the eraser on a note;
//  - a note dragged up a third with the arrow: one mouse move of the ghost
//    repainted, and the release (the pitch changed with all that follows it)
//    repainted;
//  - the score exported as a Standard MIDI File, its sound events made first;
//  - a minute of the score played from page 50, metronome on, through a port
//    that records what it is sent: how late each message comes against the
//    start of the clock unit it is due in, and the clock thread's processor
//    time per second of music.
// Each edit is undone after its iteration, outside the timing, so that every
// iteration meets the same measure.
#include "PlaybackLateness.h"
#include "app/TaskLoad.h"
#include "display/AnchorSheetHook.h"
#include "display/DocumentFonts.h"
#include "display/WindowSheet.h"
#include "display/handles/MeasureCP.h"
#include "edit/SymbolAtPoint.h"
#include "edit/ToolbarState.h"
#include "edit/notes/VoiceRespacing.h"
#include "midi/ExportMidi.h"
#include "midi/ExportMidiClock.h"
#include "midi/TimelineCheck.h"
#include "midi/VelocityRamp.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/ClickWindow.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/Dragger.h"
#include "tools/drag/ZunaDrag.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kSystemsPerPage = 5;
constexpr int kMeasuresPerSystem = 4;
constexpr int kMeasures = kPages * kSystemsPerPage * kMeasuresPerSystem;
constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr uint8_t kBassClef = 2;
constexpr uint8_t kQuarter = 4;
constexpr uint8_t kHalf = 2;
constexpr uint8_t kEighth = 8;
constexpr uint8_t kStemDown = 0;
constexpr uint8_t kStemUp = 1;
// The usable width of a new document's page between the builder's margins.
constexpr int32_t kSystemWidth = 10865;
// The name placements of the page layout: first system, first page.
constexpr int16_t kFirstSystemOnly = 2;
constexpr int16_t kFirstPageOnly = 4;
// The systems spread down each page.
constexpr int32_t kFirstTop = 700;
constexpr int32_t kSystemPitch = 3300;
// The page edited: one in the middle of the score, its first system's second measure.
constexpr int16_t kEditedPage = kPages / 2;
// The quarter-note item of the note palette.
constexpr int16_t kQuarterItem = 7;
// The clicked note: A4 on the treble staff, a little before the measure's right end.
constexpr int16_t kClickedStep = 4;
constexpr int32_t kBeforeRightEnd = 60;
constexpr double kBytesPerMebibyte = 1024.0 * 1024.0;

// The store as the program sets it up, the application and its music fonts.
struct Store : ScoreFixture {
    void TestBody() override {}
};

// Resident memory of this process, in bytes (the second field of statm, in pages).
double ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

// Music in every measure of 3/4: in the right hand a quarter and two beamed
// eighths, leaving the last beat free for the clicked quarter; in the left a
// half and a quarter, the quarter the eraser's target.
void BuildScore(ScoreBuilder& score, GraphicPort* port) {
    score.SystemWidth(kSystemWidth).Pages({}).AllPreferences(port);
    for (int page = 0; page < kPages; ++page)
        score.Pages({kSystemsPerPage});
    score.PianoStaves(port).Measures(kMeasuresPerSystem);
    Document* document = score.GetDocument();
    // The instrument's name on the first system only, as a piano piece prints it.
    PagePref* layout = DocumentPreferencesRel::Get<PagePref>(document);
    layout->SetNamePlacement(kFirstSystemOnly);
    layout->SetNamePages(kFirstPageOnly);
    ApplyAllPreferences(document);
    for (int page = 0; page < kPages; ++page)
        for (int i = 0; i < kSystemsPerPage; ++i)
            score.SystemAt(page, i)->SetTop(kFirstTop + i * kSystemPitch);
    std::vector<Measure*> measures;
    for (size_t s = 0; s < score.Systems().size(); ++s) {
        const std::vector<Measure*>& row = score.MeasuresOf(static_cast<int>(s));
        score.Clef(port, row.front(), kTreble, ClafKinds::kTreble);
        score.Clef(port, row.front(), kBass, kBassClef);
        measures.insert(measures.end(), row.begin(), row.end());
    }
    score.IndentFirstSystems(port);
    score.Time(port, measures.front(), kTreble, 3, 4);
    score.Time(port, measures.front(), kBass, 3, 4);
    struct Placed {
        int docStaff;
        int32_t x;
        uint8_t value;
        int16_t step;
        uint8_t direction;
    };
    // B4 quarter, C5 D5 eighths; G3 half, D3 quarter.
    const Placed placed[] = {{kTreble, 60, kQuarter, 5, kStemDown},
                             {kTreble, 340, kEighth, 6, kStemDown},
                             {kTreble, 480, kEighth, 7, kStemDown},
                             {kBass, 60, kHalf, 8, kStemDown},
                             {kBass, 620, kQuarter, 4, kStemUp}};
    std::vector<std::vector<BeamSymbol*>> groups;
    for (Measure* measure : measures) {
        groups.emplace_back();
        for (const Placed& p : placed) {
            ChordSpec spec;
            spec.docStaff = p.docStaff;
            spec.x = p.x;
            spec.value = p.value;
            spec.steps = {p.step};
            spec.direction = p.direction;
            ChordSymbol* chord = score.Chord(port, measure, spec);
            if (p.value == kEighth) groups.back().push_back(chord->FirstStem());
        }
    }
    RespaceMeasureRange(document, port, nullptr, 1, 1, kMeasures);
    BeamSpec beam;
    beam.steepest = ScoreBuilder::kLineSpace;
    for (const std::vector<BeamSymbol*>& group : groups)
        score.BeamOver(port, group, beam);
}

// The score written once to a file in a temporary folder, in a pool of its own
// that is deleted afterwards; the window that has it open (opened by the open
// benchmark, edited by the others).
struct Bench {
    Store store;
    QTemporaryDir folder;
    std::string path;
    Surface surface{700, 900};
    std::unique_ptr<ClickWindowTest::Window> window;
    // Resident memory once the application and its fonts are up, before any
    // score: what the program and its libraries cost without a document.
    double residentAtStart = 0;

    Bench() {
        store.SetUp();
        // The rest of the program's start-up that opening and drawing read:
        // the walk over a document's fonts and the sheet the anchors ask.
        InstallDocumentFonts();
        InstallAnchorSheetQuery();
        TestApplication();
        residentAtStart = ResidentBytes();
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
        MemoryManager* manager = MemoryManager::Instance();
        NewMemoryPool* pool = manager->CurrentPool();
        {
            Surface built(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&built.dc);
            ScoreBuilder score;
            BuildScore(score, &port);
        }
        path = QDir(folder.path()).filePath("long.zun").toStdString();
        ObjectFile file(path.c_str(), File::kWrite);
        if (manager->Save(file) != SaveResult::Saved) std::abort();
        manager->DeletePool(pool);
    }

    // A new score window that opens the file and draws its first page; false when it did not open.
    bool Open() {
        window = std::make_unique<ClickWindowTest::Window>();
        window->GetPort()->SetHDC(&surface.dc);
        if (!TaskLoad::Load(QString::fromStdString(path))) return false;
        window->Redraw();
        return true;
    }

    // The open score (opened first when needed) with the sound events of all
    // its notes made; null when it did not open.
    Document* OpenWithSoundEvents() {
        if (!window && !Open()) return nullptr;
        Document* document = window->GetDocument();
        MemoryManager::Instance()->BeginEdit();
        TimelineCheck::Rebuild(document);
        MemoryManager::Instance()->EndEdit();
        return document;
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

// The edited page shown in the window, and the measure edited on it.
struct Target {
    Page* page = nullptr;
    System* system = nullptr;
    Measure* measure = nullptr;
    Voice* treble = nullptr;
    Voice* bass = nullptr;
    Staff* trebleStaff = nullptr;
};

Voice* VoiceOn(Measure* measure, Staff* staff) {
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        if (cell->GetStaff() == staff) return Children<MeasureStaffVoiceRel>(cell).Next();
    return nullptr;
}

Target ShowEditedPage(WindowZuna& window) {
    Target target;
    target.page = DocumentPageRel::FindPage(window.GetDocument(), kEditedPage);
    target.system = Children<PageSystemRel>(target.page).Next();
    TypedCursor<RelationWalk<SystemMeasureRel>> measures(target.system);
    measures.Next();
    target.measure = measures.Next();
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(target.system))
        staves.push_back(staff);
    target.trebleStaff = staves.at(kTreble);
    target.treble = VoiceOn(target.measure, staves.at(kTreble));
    target.bass = VoiceOn(target.measure, staves.at(kBass));
    window.SetPage(target.page);
    window.Redraw();
    return target;
}

// A page point on the chord's head, by the sheet's own hit test: of the points
// ten units apart in its bounds at which the sheet reports the chord, the one
// nearest the head's middle (0, 0 when none).
Point PointOnHead(WindowZuna& window, System* system, ChordSymbol* chordSymbol) {
    GenericNoteCrd head(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    head.SetGenericNote(chordSymbol->FirstStem()->FirstNote());
    head.SetSystem(system);
    const int32_t headY = NoteHeadY(head);
    RectList rects;
    chordSymbol->AddBoundsToRegion(window.GetPort(), window.GetPage(), rects, window.GetSheet());
    Point best{0, 0};
    int32_t bestDistance = INT32_MAX;
    for (const Rect& r : rects)
        for (int32_t v = r.top + 5; v < r.bottom; v += 10)
            for (int32_t h = r.left + 5; h < r.right; h += 10)
                if (window.GetSheet()->HitTest(h, v, nullptr) == chordSymbol &&
                    std::abs(v - headY) < bestDistance) {
                    bestDistance = std::abs(v - headY);
                    best = Point{h, v};
                }
    return best;
}

int SymbolCount(Voice* voice) {
    int count = 0;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        count += symbol != nullptr;
    return count;
}

// One click through the dispatcher, the dirty cells repainted, and the edit
// undone outside the timing (its repaint too). Every click must change the
// voice's symbols by `change` and the undo must bring them back.
void ClickAndUndo(benchmark::State& state, WindowZuna& window, Point at, Voice* voice, int change) {
    const int before = SymbolCount(voice);
    for (auto _ : state) {
        window.ClearUndo();
        ClickDispatcher::Instance()->DispatchPageClick(at.h, at.v, window.GetPort());
        window.Update();
        state.PauseTiming();
        if (!window.CanUndo() || SymbolCount(voice) != before + change) {
            state.SkipWithError("the click did not make its edit");
            break;
        }
        window.Undo();
        window.Update();
        if (SymbolCount(voice) != before) {
            state.SkipWithError("the undo did not take the edit back");
            break;
        }
        state.ResumeTiming();
    }
}

void OpenAndDrawFirstPage(benchmark::State& state) {
    Bench& bench = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        bench.window.reset();
        state.ResumeTiming();
        if (!bench.Open()) {
            state.SkipWithError("the score did not open");
            break;
        }
    }
    state.counters["resident_MiB"] = ResidentBytes() / kBytesPerMebibyte;
    state.counters["resident_at_start_MiB"] = bench.residentAtStart / kBytesPerMebibyte;
    state.counters["file_MiB"] = double(QFile(QString::fromStdString(bench.path)).size()) / kBytesPerMebibyte;
    state.SetLabel("100 pages, 2000 measures");
}
BENCHMARK(OpenAndDrawFirstPage)->Unit(benchmark::kMillisecond);

void ClickQuarterNote(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.window && !bench.Open()) return state.SkipWithError("the score did not open");
    WindowZuna& window = *bench.window;
    ToolbarState::Install(
        {[] { return int32_t(ToolbarState::kInsertMode); }, [] { return int16_t(1); }, [] { return true; }});
    ResetPaletteToolState();
    ClickEntries::Reset();
    ClickDispatcher::Create();
    SetPaletteToolKind(kToolNotes);
    SetPaletteToolItem(kQuarterItem);
    const Target target = ShowEditedPage(window);
    const int32_t x = target.page->GetLeftMargin() + target.measure->GetLeft() - target.system->GetLeft() +
                      target.measure->GetWidth() - kBeforeRightEnd;
    const int32_t y = target.system->GetTop() + target.trebleStaff->GetBottom() -
                      (kClickedStep - 1) * target.trebleStaff->GetLineSpace() / 2;
    ClickAndUndo(state, window, Point{x, y}, target.treble, 1);
    state.counters["resident_MiB"] = ResidentBytes() / kBytesPerMebibyte;
    ClickDispatcher::Destroy();
    ClickEntries::Reset();
    ToolbarState::Install({});
    ResetPaletteToolState();
}
BENCHMARK(ClickQuarterNote)->Unit(benchmark::kMillisecond);

void EraseNote(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.window && !bench.Open()) return state.SkipWithError("the score did not open");
    WindowZuna& window = *bench.window;
    ToolbarState::Install(
        {[] { return int32_t(ToolbarState::kEraserMode); }, [] { return int16_t(1); }, [] { return true; }});
    window.GetSheet()->SetCurrentVoice(0);
    ClickEntries::Reset();
    ClickDispatcher::Create();
    const Target target = ShowEditedPage(window);
    // The left hand's quarter, the voice's last symbol.
    VoiceSymbol* last = nullptr;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(target.bass))
        last = symbol;
    auto* chord = dynamic_cast<Chords*>(last);
    if (!chord) return state.SkipWithError("no chord to erase");
    const Point at = PointOnHead(window, target.system, ChordSymbolChordRel::GetChordSymbol(chord));
    ClickAndUndo(state, window, at, target.bass, -1);
    ClickDispatcher::Destroy();
    ClickEntries::Reset();
    ToolbarState::Install({});
}
BENCHMARK(EraseNote)->Unit(benchmark::kMillisecond);

// The right hand's first quarter of the edited measure, and a point on its head.
struct DraggedNote {
    ChordSymbol* chordSymbol = nullptr;
    Point head{0, 0};
    int32_t third = 0; // two staff steps, page units
};

DraggedNote FindDraggedNote(WindowZuna& window, const Target& target) {
    DraggedNote dragged;
    auto* chord = dynamic_cast<Chords*>(Children<VoiceVoiceSymbolRel>(target.treble).Next());
    if (!chord) return dragged;
    dragged.chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
    dragged.head = PointOnHead(window, target.system, dragged.chordSymbol);
    dragged.third = target.trebleStaff->GetLineSpace();
    return dragged;
}

// The press on the note and the first move that locks the drag vertically.
bool PressAndLock(WindowZuna& window, const DraggedNote& note) {
    SystemCrd crd(window.GetDocument(), window.GetPage(), nullptr);
    if (!StartSymbolDragAtPoint(window.GetPort(), &window, crd, note.chordSymbol, note.head.h, note.head.v))
        return false;
    DragSession::Active()->PointerMoved(note.head.h, note.head.v - note.third / 2);
    return true;
}

void DragNoteGhostMove(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.window && !bench.Open()) return state.SkipWithError("the score did not open");
    WindowZuna& window = *bench.window;
    const Target target = ShowEditedPage(window);
    const DraggedNote note = FindDraggedNote(window, target);
    if (!note.chordSymbol || !PressAndLock(window, note)) return state.SkipWithError("no note to drag");
    bool up = true;
    for (auto _ : state) {
        // One move of the ghost a step up or down, redrawn on the window.
        DragSession::Active()->PointerMoved(note.head.h, note.head.v - (up ? note.third : note.third / 2));
        up = !up;
    }
    DragSession::Cancel();
    state.SetLabel("page 50 of 100");
}
BENCHMARK(DragNoteGhostMove)->Unit(benchmark::kMillisecond);

void DragNoteRelease(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.window && !bench.Open()) return state.SkipWithError("the score did not open");
    WindowZuna& window = *bench.window;
    const Target target = ShowEditedPage(window);
    const DraggedNote note = FindDraggedNote(window, target);
    if (!note.chordSymbol) return state.SkipWithError("no note to drag");
    Note* dragged = note.chordSymbol->FirstStem()->FirstNote();
    const int16_t step = dragged->GetStep();
    for (auto _ : state) {
        state.PauseTiming();
        window.ClearUndo();
        if (!PressAndLock(window, note)) {
            state.SkipWithError("the drag did not start");
            break;
        }
        DragSession::Active()->PointerMoved(note.head.h, note.head.v - note.third);
        state.ResumeTiming();
        DragSession::Release();
        state.PauseTiming();
        if (dragged->GetStep() != step + 2 || !window.CanUndo()) {
            state.SkipWithError("the release did not move the note a third up");
            break;
        }
        window.Undo();
        state.ResumeTiming();
    }
    state.SetLabel("page 50 of 100");
}
BENCHMARK(DragNoteRelease)->Unit(benchmark::kMillisecond);

void DragBarLineHandleMove(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.window && !bench.Open()) return state.SkipWithError("the score did not open");
    WindowZuna& window = *bench.window;
    const Target target = ShowEditedPage(window);
    ShowMeasureControlPoints(&window, PageCrd(window.GetDocument(), window.GetPage()));
    // The bar line between the edited system's first and second measures.
    MeasureCP* handle = FindMeasureCP(&window, target.measure);
    if (!handle) {
        HideControlPoints(HandleKind::BarLines, &window);
        return state.SkipWithError("no bar-line handle");
    }
    handle->SetSelected(true, &window);
    StartSymbolDrag(window.GetPort(), &window, handle, GraphicPort::kNoArrow, false);
    if (!DragSession::Active()) {
        HideControlPoints(HandleKind::BarLines, &window);
        return state.SkipWithError("the drag did not start");
    }
    const int32_t x = DragSession::Active()->GetDragger()->LastX();
    const int32_t y = DragSession::Active()->GetDragger()->LastY();
    bool right = true;
    for (auto _ : state) {
        // One move of the bar line, the two measures respaced and repainted.
        DragSession::Active()->PointerMoved(x + (right ? 40 : 0), y);
        right = !right;
    }
    const bool moved = DragSession::Active()->GetDragger()->HasMoved();
    DragSession::Cancel();
    HideControlPoints(HandleKind::BarLines, &window);
    if (!moved) return state.SkipWithError("the bar line did not move");
    state.SetLabel("page 50 of 100");
}
BENCHMARK(DragBarLineHandleMove)->Unit(benchmark::kMillisecond);

// The whole export of the score with a note-on and a note-off for each of its
// 10,000 notes: header, conductor, the part tracks in memory and the file put
// on disk whole. Runs last: it gives the open score its sound events.
void ExportMidiFile(benchmark::State& state) {
    Bench& bench = Shared();
    Document* document = bench.OpenWithSoundEvents();
    if (!document) return state.SkipWithError("the score did not open");
    const std::string path = QDir(bench.folder.path()).filePath("long.mid").toStdString();
    size_t bytes = 0;
    for (auto _ : state) {
        ExportMidi writer(document, ExportMidi::kDivision);
        writer.BeginFile();
        ExportMidiClock(writer).Tick(0, 0);
        if (!writer.Commit(path)) {
            state.SkipWithError("the file was not written");
            break;
        }
        bytes = writer.Bytes().size();
    }
    state.counters["file_KiB"] = double(bytes) / 1024.0;
    state.SetLabel("100 pages, 2000 measures");
}
BENCHMARK(ExportMidiFile)->Unit(benchmark::kMillisecond);

// The note-velocity command's ramp over every note of the score, as a
// select-all gives it: the 2,000 measures' notes in score order. Each
// iteration is one edit step, undone outside the timing.
void VelocityRampOverTheScore(benchmark::State& state) {
    Bench& bench = Shared();
    Document* document = bench.OpenWithSoundEvents();
    if (!document) return state.SkipWithError("the score did not open");
    std::vector<GenericNote*> notes;
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            notes.push_back(note);
    MemoryManager* manager = MemoryManager::Instance();
    for (auto _ : state) {
        manager->BeginEdit();
        ApplyVelocityRamp(document, notes, 30, 120);
        manager->EndEdit();
        state.PauseTiming();
        manager->Undo();
        state.ResumeTiming();
    }
    state.counters["notes"] = double(notes.size());
    state.SetLabel("2000 measures, every note");
}
BENCHMARK(VelocityRampOverTheScore)->Unit(benchmark::kMillisecond);

// A minute of music (the first argument, in seconds) from the first measure
// of page 50, at the tempo of the second argument (quarters a minute, set by
// a tempo mark at that measure for the run), with the metronome's clicks, on
// the real clock thread. One iteration: the figures are the counters.
void PlaybackLateness(benchmark::State& state) {
    Bench& bench = Shared();
    Document* document = bench.OpenWithSoundEvents();
    if (!document) return state.SkipWithError("the score did not open");
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    SetPrefCountInMeasures(0);
    Measure* start = Children<SystemMeasureRel>(
                         Children<PageSystemRel>(DocumentPageRel::FindPage(document, kEditedPage)).Next())
                         .Next();
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    MeasureTimeElementRel::AcquireTempo(start, 1, 0)->SetTempo(int16_t(state.range(1)));
    manager->EndEdit();
    playback_lateness::Result result;
    for (auto _ : state)
        result = playback_lateness::Play(document, start, int(state.range(0)));
    manager->Undo();
    SetPrefMetronomeOn(0);
    if (result.messages == 0) return state.SkipWithError("nothing was played");
    state.counters["messages"] = double(result.messages);
    state.counters["unmatched"] = double(result.unmatched);
    state.counters["late_median_ms"] = result.medianMs;
    state.counters["abs_median_ms"] = result.medianAbsMs;
    state.counters["late_p99_ms"] = result.p99Ms;
    state.counters["late_max_ms"] = result.maxMs;
    state.counters["drift_ms"] = result.driftMs;
    state.counters["clock_cpu_ms_per_s"] = result.cpuMsPerSecond;
    state.counters["ticks_per_s"] = result.ticksPerSecond;
    state.counters["start_ms"] = result.startMs;
    state.counters["realtime_priority"] = result.realTime ? 1 : 0;
    state.SetLabel("page 50 of 100, metronome on");
}
BENCHMARK(PlaybackLateness)
    ->Args({60, 60})
    ->Args({60, 88})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
