#include "app/TaskNote.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/PageRangeCommand.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "display/PageDrawContext.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/notes/TupletInsertion.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

Document* TaskNote::_document = nullptr;
WindowZuna* TaskNote::_window = nullptr;
int16_t TaskNote::_voice = 1;

namespace {

// The facade of the tuplet command while its dialog runs.
GruppiIrregolari* gTuplets = nullptr;

CZunaWinView* CommandView() {
    return dynamic_cast<CZunaWinView*>(TaskNote::GetWindow());
}

} // namespace

TaskNote::TaskNote(Document* document, WindowZuna* window, int16_t voice) {
    _document = document;
    _window = window;
    _voice = voice;
}

void TaskNote::RunTuplets() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskNote publish(view->WindowZuna::GetDocument(), view, DefaultToolbar::GetCurrentVoice());
    (void)publish;
    OpenTuplets();
}

void TaskNote::OpenTuplets() {
    CZunaWinView* view = CommandView();
    if (!view) return;
    GruppiIrregolari facade(GetDocument(), view);
    gTuplets = &facade;
    if (facade.DoModal() == ui::kIdOk) ApplyTuplets();
    gTuplets = nullptr;
}

void TaskNote::ApplyTuplets() {
    CZunaWinView* view = CommandView();
    if (!view || !gTuplets) return;
    const auto n = static_cast<int16_t>(gTuplets->GetFirstNumber());
    const auto m = static_cast<int16_t>(gTuplets->GetSecondNumber());
    BorrowedDeviceContext bracket(*view);
    const PageRangeCommand::Range range = PageRangeCommand::PageRange(*view);
    SetEditRange(range.from, range.to, view);
    ClearRegionObjectCache();
    Document* document = view->WindowZuna::GetDocument();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The defaults change inside the step, so that Undo takes them back with the tuplets.
    if (auto* record = DocumentPreferencesRel::Get<IrregPref>(document)) {
        record->SetRatioNotes(n);
        record->SetRatioTime(m);
        record->Apply();
    }
    SetDrawContext(view->GetPort(), document, view->GetPage(), view->GetSheet());
    InsertTuplets(view->GetPort(), view->GetSheet(), document, GetVoice(), n, m);
    manager->EndEdit();
    view->Update();
}
