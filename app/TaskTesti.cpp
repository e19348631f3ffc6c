#include "app/TaskTesti.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/SymbolPalette.h"
#include "app/TaskModal.h"
#include "dialogs/commands/DLiriche.h"
#include "dialogs/commands/Testo.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "tools/insert/PaletteToolState.h"

#include <string>

Document* TaskTesti::_document = nullptr;
WindowZuna* TaskTesti::_window = nullptr;

namespace {

// The facade of each dialog while it runs.
Testo* gText = nullptr;
DLiriche* gLyrics = nullptr;

CZunaWinView* CommandView() {
    return dynamic_cast<CZunaWinView*>(TaskTesti::GetWindow());
}

void RunFor(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskTesti publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    open();
}

// The document's font of the face, size and style, with one more reference.
template <typename Facade> ZunaFont* AcquireChosenFont(CZunaWinView& view, Facade& facade) {
    const std::string face = facade.GetFontName();
    return DocumentFontRel::AcquireFont(view.GetPort(), TaskTesti::GetDocument(), face.c_str(),
                                        facade.GetSize(), int8_t(facade.GetStyle()));
}

} // namespace

TaskTesti::TaskTesti(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskTesti::RunText() {
    RunFor(&OpenText);
}

void TaskTesti::OpenText() {
    RunTaskModal<TaskTesti>(gText, &ApplyText);
}

void TaskTesti::ApplyText() {
    CZunaWinView* view = CommandView();
    if (!view || !gText) return;
    BorrowedDeviceContext bracket(*view);
    const std::string text = gText->GetText();
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    ZunaFont* font = AcquireChosenFont(*view, *gText);
    auto* record = DocumentPreferencesRel::Get<TextPref>(_document);
    record->SetTextKind(gText->GetTextKind());
    record->SetFont(font);
    record->SetDefaultText(text.c_str());
    manager->EndEdit();
    SetPaletteToolKind(kToolText);
}

void TaskTesti::RunLyrics() {
    RunFor(&OpenLyricsDialog);
}

void TaskTesti::OpenLyricsDialog() {
    RunTaskModal<TaskTesti>(gLyrics, &ApplyLyricsDialog);
}

void TaskTesti::ApplyLyricsDialog() {
    CZunaWinView* view = CommandView();
    if (!view || !gLyrics) return;
    BorrowedDeviceContext bracket(*view);
    const std::string text = gLyrics->GetText();
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    ZunaFont* font = AcquireChosenFont(*view, *gLyrics);
    auto* record = DocumentPreferencesRel::Get<LirichePref>(_document);
    record->SetFont(font);
    record->SetText(text.c_str());
    manager->EndEdit();
}

void TaskTesti::Register(CMainFrame&) {
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::Text, &TaskTesti::RunText);
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::Lyrics, &TaskTesti::RunLyrics);
}
