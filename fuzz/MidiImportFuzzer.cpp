// libFuzzer target for the whole Standard MIDI File import, as the import
// command runs it: the reader, the conductor track's measures, the
// transcription of every track into chords, rests, ties, dots and tuplets,
// the writing of the score, its spacing, beaming and page layout, then the
// drawing of every page. A refused file leaves nothing; an imported score
// keeps the structural rules of a document and its sound events match its
// notation.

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
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "model/notes/NoteSymbolKeys.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "platform/MusicFonts.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

#include <QApplication>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int32_t kImportSheetCells = 10;
constexpr int kImportSurfaceWidth = 170;
constexpr int kImportSurfaceHeight = 240;
constexpr int kMeasuringSide = 64;

MemoryManager& ImportManager() {
    return *MemoryManager::Instance();
}

// The program's start-up, as far as an import needs it.
void StartImportFuzzing() {
    static int argc = 1;
    static char name[] = "midi-import-fuzzer";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    QString missing;
    LoadMusicFonts(&missing);
    MemoryManager::Instance();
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
    TimelineHooks::Install();
}

// The settings the import dialog can give, chosen by the sum of the file's
// bytes, so that the fuzzer reaches every quantisation and tuplet path (the
// corpus replay test chooses them alike).
ImportSettings SettingsOf(const uint8_t* data, size_t size) {
    uint8_t choice = 0;
    for (size_t i = 0; i < size; ++i)
        choice = uint8_t(choice + data[i]);
    ImportSettings settings;
    settings.grid = int16_t(choice & 0x07);
    settings.tupletsOn = (choice & 0x08) != 0;
    settings.tupletKind = int16_t(1 + (choice >> 4) % 5);
    settings.tupletFinest = int16_t(2 << ((choice >> 5) % 7));
    return settings;
}

void DrawEveryPage(Document* document, WinPort& port) {
    QImage image(kImportSurfaceWidth, kImportSurfaceHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    gdi::DeviceContext dc(&image);
    port.SetHDC(&dc);
    for (Page* page : Children<DocumentPageRel>(document)) {
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, kImportSheetCells,
                          kImportSheetCells);
        sheet.SetPage(page);
        SetDrawContext(&port, document, page, &sheet);
        DrawPage();
    }
    SetDrawContext(nullptr, nullptr, nullptr, nullptr);
    port.SetHDC(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        StartImportFuzzing();
        return true;
    }();
    (void)started;
    MidiFileData file;
    int failedTrack = 0;
    const MidiFileReader::Error error = MidiFileReader::Read(data, size, file, &failedTrack);
    if (error != MidiFileReader::Error::None) {
        if (!file.tracks.empty() || MidiFileReader::Message(error, failedTrack).empty()) __builtin_trap();
        return 0;
    }
    NewMemoryPool* pool = ImportManager().NewPool(0);
    ImportManager().SetCurrentPool(pool);
    auto window = std::make_unique<WindowZuna>(pool);
    QImage measuring(kMeasuringSide, kMeasuringSide, QImage::Format_RGB32);
    gdi::DeviceContext measuringDc(&measuring);
    window->GetPort()->SetHDC(&measuringDc);
    ImportMidi importer(window.get(), SettingsOf(data, size));
    std::string message;
    const bool built = importer.Run(file, message);
    Document* document = importer.GetDocument();
    if (built) {
        if (!document || !DocumentCheck::IsSound(*pool)) __builtin_trap();
        if (!TimelineCheck::Faults(document).empty()) __builtin_trap();
        DrawEveryPage(document, *window->GetPort());
    } else if (message.empty() || document) {
        // A refusal says why and happens before the first score object is made.
        __builtin_trap();
    }
    window->GetPort()->SetHDC(nullptr);
    window.reset(); // takes its pool with it
    MemoryManager::ResumeRecording();
    return 0;
}
