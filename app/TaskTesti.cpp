/*
 * Stores what the text, lyrics and chord diagram dialogs return as the settings for later
 * insertions. Each command publishes the current score window in the static members, runs its
 * dialog with a file-level pointer to the facade, and has its apply routine read the results
 * through that pointer. The text and chord diagram commands write the same TextPref record, so the
 * one confirmed last replaces the other's font and text; lyrics have a record of their own.
 */
#include "app/TaskTesti.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/SymbolPalette.h"
#include "app/TaskModal.h"
#include "dialogs/commands/DFrets.h"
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

// Only the constructor writes these two, so they keep the last command's values after its dialog
// has closed.
Document* TaskTesti::_document = nullptr;
WindowZuna* TaskTesti::_window = nullptr;

namespace {

// The facade of each dialog while it runs.
Testo* gText = nullptr;
DLiriche* gLyrics = nullptr;
DFrets* gFrets = nullptr;

// The style code of a fret diagram's font: drawn plain, and kept apart from
// the text fonts of the same face and size.
constexpr int8_t kFretFontStyle = int8_t(0x90);

// Null when no window is published or it is not a CZunaWinView; the apply routines then return
// before an edit step begins.
CZunaWinView* CommandViewInTaskTesti() {
    return dynamic_cast<CZunaWinView*>(TaskTesti::GetWindow());
}

void RunForInTaskTesti(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // Constructing the object fills the static members, which has to happen before open() because
    // the routines behind it read the window and document from there.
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
    RunForInTaskTesti(&OpenText);
}

void TaskTesti::OpenText() {
    RunTaskModal<TaskTesti>(gText, &ApplyText);
}

void TaskTesti::ApplyText() {
    CZunaWinView* view = CommandViewInTaskTesti();
    if (!view || !gText) return;
    BorrowedDeviceContext bracket(*view);
    const std::string text = gText->GetText();
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The font is acquired between BeginEdit and EndEdit, so that its new reference and the record
    // that takes the font belong to the same step.
    ZunaFont* font = AcquireChosenFont(*view, *gText);
    auto* record = DocumentPreferencesRel::Get<TextPref>(_document);
    record->SetTextKind(gText->GetTextKind());
    record->SetFont(font);
    record->SetDefaultText(text.c_str());
    manager->EndEdit();
    // The tool is chosen after EndEdit, since it is palette state and not part of the document's
    // step.
    SetPaletteToolKind(kToolText);
}

void TaskTesti::RunLyrics() {
    RunForInTaskTesti(&OpenLyricsDialog);
}

void TaskTesti::OpenLyricsDialog() {
    RunTaskModal<TaskTesti>(gLyrics, &ApplyLyricsDialog);
}

// Works as ApplyText does, but stores no text kind and leaves the current palette tool as it is.
void TaskTesti::ApplyLyricsDialog() {
    CZunaWinView* view = CommandViewInTaskTesti();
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

void TaskTesti::RunFrets() {
    RunForInTaskTesti(&OpenFrets);
}

void TaskTesti::OpenFrets() {
    RunTaskModal<TaskTesti>(gFrets, &ApplyFrets);
}

void TaskTesti::ApplyFrets() {
    CZunaWinView* view = CommandViewInTaskTesti();
    if (!view || !gFrets) return;
    const std::string face = gFrets->GetFontName();
    const char text[] = {char(gFrets->GetGlyph()), '\0'};
    // A glyph code of 65 gives the text "A"; code 0 gives an empty one. Without a glyph or a face
    // the routine leaves here, so no step is opened and the record and tool stay unchanged.
    if (face.empty() || text[0] == '\0') return;
    BorrowedDeviceContext bracket(*view);
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // AcquireChosenFont is not used because the style is fixed here instead of being read from the
    // dialog.
    ZunaFont* font = DocumentFontRel::AcquireFont(view->GetPort(), _document, face.c_str(), gFrets->GetSize(),
                                                  kFretFontStyle);
    auto* record = DocumentPreferencesRel::Get<TextPref>(_document);
    // Only font and text are replaced; the record's text kind keeps its earlier value.
    record->SetFont(font);
    record->SetDefaultText(text);
    manager->EndEdit();
    SetPaletteToolKind(kToolText);
}

// The Run routines are registered rather than the Open ones, so that each double click publishes
// the window current at that moment.
void TaskTesti::Register(CMainFrame&) {
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::Text, &TaskTesti::RunText);
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::Lyrics, &TaskTesti::RunLyrics);
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::ChordDiagram, &TaskTesti::RunFrets);
}
