// libFuzzer target for the editor's whole path through a document file: the
// program's own classes read it into a pool, the open command's checks judge
// it, and what they accept is walked, drawn on a screen surface, printed on a
// printer surface and saved, as the editor does with a file it opens. A refused
// file must leave the pool empty; an accepted one must save, and its saved
// file must be accepted again.

#include "app/TaskLoad.h"
#include "display/DocumentFonts.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/MusicFonts.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

#include <QApplication>
#include <QImage>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kSheetCells = 10;
constexpr int kSurfaceWidth = 170;
constexpr int kSurfaceHeight = 240;

MemoryManager& Manager() {
    return *MemoryManager::Instance();
}

// The program's start-up, as far as a document needs it.
void StartUp() {
    static int argc = 1;
    static char name[] = "document-fuzzer";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    QString missing;
    LoadMusicFonts(&missing); // without them the signs fall back to another font
    MemoryManager::Instance();
    RegisterPersistentClasses();
    PointerHooks::Install();
    InstallMeasureHeaderWidth();
    InstallDocumentFonts();
}

// The faces of a music-font symbol, as the open command collects them: a
// composite symbol through its members.
int SymbolFaces(FontSymbol* symbol) {
    int faces = 0;
    if (auto* composite = dynamic_cast<CompositeSymbol*>(symbol))
        for (FontSymbol* member : Children<CompositeSymbolFontSymbolRel>(composite))
            faces += SymbolFaces(member);
    else if (auto* simple = dynamic_cast<SimpleFont*>(symbol))
        faces += !simple->GetFace().empty();
    return faces;
}

// The walks that the editor's commands make: every relation of the score from
// both ends, the owner of each member asked for as the editing asks.
void Walk(Document* document) {
    for (ZunaFont* font : Children<DocumentFontRel>(document))
        (void)font->GetFace();
    for (FontSymbol* symbol : Children<DocumentFontSymbolRel>(document))
        (void)SymbolFaces(symbol);
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        for (Staff* staff : Children<DocStaffStaffRel>(docStaff))
            (void)staff->GetSystem();
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            (void)MeasureMeasureStaffRel::GetMeasure(cell);
    }
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page)) {
            (void)PageSystemRel::GetPage(system);
            for (Staff* staff : SystemStaffIterator(system))
                for (ConnStaff* end : Children<StaffConnStaffRel>(staff))
                    (void)StaffConnStaffRel::GetStaff(end);
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                (void)SystemMeasureRel::GetSystem(measure);
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                        (void)MeasureStaffVoiceRel::GetMeasureStaff(voice);
            }
            for (Connection* connection : Children<ConnSystemRel>(system)) {
                (void)ConnSystemRel::FindSystem(connection, page);
                for (ConnStaff* end : Children<ConnConnStaffRel>(connection))
                    (void)StaffConnStaffRel::GetStaff(end);
            }
        }
}

// Every page drawn through a window sheet, which also files each object by
// its bounds, as the score window and the printing draw it.
void DrawPages(Document* document, GraphicPort& port) {
    for (Page* page : Children<DocumentPageRel>(document)) {
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, kSheetCells, kSheetCells);
        sheet.SetPage(page);
        SetDrawContext(&port, document, page, &sheet);
        DrawPage();
    }
}

void DrawOnScreen(Document* document) {
    QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    gdi::DeviceContext dc(&image);
    WinPort port(nullptr, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetHDC(&dc);
    DrawPages(document, port);
}

void Print(Document* document) {
    QImage image(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    gdi::DeviceContext dc(&image);
    WinPrinter port(&dc, WinPrinter::kRatioDenominator, WinPrinter::kRatioDenominator, 72, 72);
    port.SetHDC(&dc);
    DrawPages(document, port);
}

// Loads the bytes into a new current pool and judges them as the open command
// does; the accepted document, or null with the pool gone.
Document* Open(std::vector<uint8_t> bytes) {
    NewMemoryPool* pool = Manager().NewPool(0);
    Manager().SetCurrentPool(pool);
    ObjectFile file(std::move(bytes));
    if (Manager().Load(file) != LoadResult::Loaded) {
        if (!pool->IsEmpty()) __builtin_trap();
        Manager().DeletePool(pool);
        return nullptr;
    }
    auto* document = static_cast<Document*>(pool->RootDocument());
    if (!TaskLoad::IsAcceptable(document)) {
        Manager().DeletePool(pool);
        return nullptr;
    }
    return document;
}

std::vector<uint8_t> Save() {
    ObjectFile file;
    if (Manager().Save(file) != SaveResult::Saved) __builtin_trap();
    return file.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        StartUp();
        return true;
    }();
    (void)started;
    Document* document = Open(std::vector<uint8_t>(data, data + size));
    if (!document) return 0;
    NewMemoryPool* pool = Manager().CurrentPool();
    ApplyAllPreferences(document);
    Walk(document);
    DrawOnScreen(document);
    Print(document);
    std::vector<uint8_t> saved = Save();
    Manager().DeletePool(pool);
    // What the editor saves it must open again.
    if (!Open(saved)) __builtin_trap();
    Manager().DeletePool(Manager().CurrentPool());
    return 0;
}
