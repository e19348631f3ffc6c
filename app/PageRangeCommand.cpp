/*
 * Wraps an editing operation in the set-up and clean-up it asks for. Run takes the current view,
 * applies the requested steps, has PageRange build the range and hands it to the operation.
 * kUpdate and kKeepMarkedArea have an effect just together with kEditStep, because without it Run
 * returns right after the operation.
 */
#include "app/PageRangeCommand.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "model/structure/iterators/ChildIterators.h"
#include "platform/ui/WaitCursor.h"
#include "port/GraphicPort.h"
#include "port/WRegion.h"
#include "store/MemoryManager.h"

#include <memory>
#include <optional>

PageRangeCommand::Range PageRangeCommand::PageRange(CZunaWinView& window) {
    Document* document = window.WindowZuna::GetDocument();
    Page* page = window.GetPage();
    System* first = nullptr;
    System* last = nullptr;
    if (page)
        for (System* system : PageSystemIterator(page)) {
            // Set on the first pass alone, while last is overwritten on each one, so a page with a
            // single system gives a range that starts and ends on it.
            if (!first) first = system;
            last = system;
        }
    return Range{&window, SystemCrd(document, page, first), SystemCrd(document, page, last),
                 DefaultToolbar::GetCurrentVoice()};
}

void PageRangeCommand::Run(unsigned steps, const Operation& operation) {
    CZunaWinView* window = CommandContext::CurrentView();
    if (!window) return;
    BorrowedDeviceContext bracket(*window);
    std::optional<ui::WaitCursor> wait;
    if (steps & kWaitCursor) wait.emplace();
    if (steps & kHideCaret) window->HideCaret();
    const Range range = PageRange(*window);
    MemoryManager* manager = MemoryManager::Instance();
    const bool step = (steps & kEditStep) != 0;
    GraphicPort* port = window->GetPort();
    WRegion* marked = port->GetSelection();
    // Copied before the operation and the update can change the selection. It stays null when
    // nothing or an empty region is marked, which also switches off the restoring at the end.
    std::unique_ptr<WRegion> kept((steps & kKeepMarkedArea) && marked && !port->EmptyRegion(marked)
                                      ? port->CopyRegion(marked)
                                      : nullptr);
    if (step) manager->BeginEdit();
    operation(range);
    if (!step) return;
    manager->EndEdit();
    if (steps & kUpdate) window->Update();
    // The update takes the marked area off the window: it is marked again.
    if (kept && !port->GetSelection()) {
        port->SetSelection(kept.get());
        // release() gives up ownership, so the region that is now the port's selection is not
        // deleted when Run returns.
        port->InvertRegion(kept.release());
    }
}
