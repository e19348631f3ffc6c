#include "app/EditCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/PageRangeCommand.h"
#include "app/ShellFlags.h"
#include "display/PageDrawContext.h"
#include "edit/EditRange.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/ClipboardCut.h"
#include "edit/delete/EditClear.h"
#include "platform/ui/CommandUpdate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/InsertionHighlight.h"
#include "tools/drag/handles/TaskControlPoint.h"

namespace {

void RollStep(bool backToArrow, void (WindowZuna::*roll)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    if (backToArrow) {
        if (DefaultToolbar* toolbar = DefaultToolbar::Instance())
            toolbar->SetCursorModeDirect(DefaultToolbar::kArrowMode);
        view->SetModeCursor(CZunaWinView::ModeCursor::Arrow);
    }
    view->HideCaret();
    // A drag still running is put back first: undo and redo act on whole
    // steps. An Undo that put back a drag which had moved something took
    // back what the user did last: the step before the drag stays.
    if (DragSession::Cancel() && roll == &WindowZuna::Undo) return;
    EraseInsertionHighlight(view);
    // With handles of some kind shown, the page is drawn again whole, which
    // builds their handles from the music the step gives back: an object that
    // comes back (a group, a line) shows its handle, one that goes takes it along.
    if (ControlPointFlags::AnyShown()) view->SetNeedsFullRedraw(true);
    (view->*roll)();
}

} // namespace

void EditCommands::Undo(bool backToArrow) {
    RollStep(backToArrow, &WindowZuna::Undo);
}

void EditCommands::Redo(bool backToArrow) {
    RollStep(backToArrow, &WindowZuna::Redo);
}

void EditCommands::Clear() {
    using Run = PageRangeCommand;
    bool redrawAll = false;
    CZunaWinView* view = CommandContext::CurrentView();
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep, [&redrawAll](const Run::Range& range) {
        CZunaWinView& window = *range.window;
        SetDrawContext(window.GetPort(), window.WindowZuna::GetDocument(), window.GetPage(),
                       window.GetSheet());
        redrawAll = EditClear(&window, range.voice);
    });
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    if (redrawAll)
        view->Redraw();
    else
        view->Update();
}

void EditCommands::Copy() {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor, [](const Run::Range& range) {
        CZunaWinView& window = *range.window;
        SetEditRange(range.from, range.to, &window);
        CopySelection(window.GetPort(), range.voice, &window);
    });
}

void EditCommands::Cut() {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate, [](const Run::Range& range) {
        CZunaWinView& window = *range.window;
        SetDrawContext(window.GetPort(), window.WindowZuna::GetDocument(), window.GetPage(),
                       window.GetSheet());
        SetEditRange(range.from, range.to, &window);
        if (!CutSelection(window.GetPort(), range.voice, &window)) return;
        window.Redraw();
        window.SetNeedsFullRedraw(true);
    });
}

void EditCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdEditCopy, [] { Copy(); });
    frame.OnCommand(kCmdEditCut, [] { Cut(); });
    frame.OnCommand(kCmdEditErase, [] { Clear(); });
    frame.OnCommand(kCmdEditUndo, [] { Undo(true); });
    frame.OnCommand(kCmdEditRedo, [] { Redo(true); });
    frame.SetOwnRule(kCmdEditUndo, kCmdEditUndo, [](ui::CommandUpdate& update) {
        const CZunaWinView* view = CommandContext::CurrentView();
        update.Enable(!ShellBusy() && view && view->CanUndo());
    });
    frame.SetOwnRule(kCmdEditRedo, kCmdEditRedo, [](ui::CommandUpdate& update) {
        const CZunaWinView* view = CommandContext::CurrentView();
        update.Enable(!ShellBusy() && view && view->CanRedo());
    });
}
