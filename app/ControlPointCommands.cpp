/*
 * Connects the edit-handle commands to the current score view. One table pairs each command with
 * its handle kind; Register walks it to install a handler and an update rule per kind, and Toggle
 * searches it again by command id. Which kinds are shown is kept outside, in ControlPointFlags, so
 * the menu checks and Toggle read the same state.
 */
#include "app/ControlPointCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "model/structure/coordinates/PageCrd.h"
#include "platform/ui/CommandUpdate.h"
#include "platform/ui/WaitCursor.h"
#include "resources/CommandIds.h"
#include "tools/drag/DragSession.h"
#include "tools/drag/handles/TaskControlPoint.h"

namespace {

struct KindCommand {
    int command;
    HandleKind kind;
};

// The ten kinds of the submenu.
constexpr KindCommand kKindCommands[] = {
    {kCmdHandlesStems, HandleKind::Stems},       {kCmdHandlesTies, HandleKind::Ties},
    {kCmdHandlesStaves, HandleKind::Staves},     {kCmdHandlesTuplets, HandleKind::Tuplets},
    {kCmdHandlesBarLine, HandleKind::BarLines},  {kCmdHandlesSlurs, HandleKind::Slurs},
    {kCmdHandlesLines, HandleKind::Lines},       {kCmdHandlesRectangles, HandleKind::Rectangles},
    {kCmdHandlesEllipses, HandleKind::Ellipses}, {kCmdHandlesGroups, HandleKind::Groups},
};

const KindCommand* KindOf(int command) {
    for (const KindCommand& entry : kKindCommands)
        if (entry.command == command) return &entry;
    return nullptr;
}

} // namespace

void ControlPointCommands::Toggle(int command) {
    const KindCommand* entry = KindOf(command);
    CZunaWinView* view = CommandContext::CurrentView();
    // PageCrd below is built from both the document and the page, so a view lacking either is left
    // alone.
    if (!entry || !view || !view->WindowZuna::GetDocument() || !view->GetPage()) return;
    BorrowedDeviceContext bracket(*view);
    // Ends a running drag before the handles it may be moving are hidden or shown anew.
    DragSession::Cancel();
    if (ControlPointFlags::IsShown(entry->kind)) {
        HideControlPoints(entry->kind, view);
        return;
    }
    ShowControlPoints(entry->kind, view, PageCrd(view->WindowZuna::GetDocument(), view->GetPage()));
    // Handles are moved with the arrow.
    if (DefaultToolbar::GetCursorMode() != DefaultToolbar::kArrowMode) {
        DefaultToolbar::SetCursorMode(DefaultToolbar::kArrowMode);
        DefaultToolbar::ApplyCursorMode();
        view->SetModeCursor(CZunaWinView::ModeCursor::Arrow);
    }
}

void ControlPointCommands::HideAll() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    DragSession::Cancel();
    RemoveAllControlPoints(view);
    // With the kinds cleared, the next Toggle of a kind shows it instead of hiding it.
    ClearShownHandleKinds();
}

void ControlPointCommands::Register(CMainFrame& frame) {
    for (const KindCommand& entry : kKindCommands) {
        const int command = entry.command;
        const HandleKind kind = entry.kind;
        frame.OnCommand(command, [command] { Toggle(command); });
        frame.SetOwnRule(command, command, [kind](ui::CommandUpdate& update) {
            update.Enable(!ShellBusy() && CommandContext::CurrentView());
            // The check is set even when the command is disabled, so shown kinds stay marked
            // during playback.
            update.SetCheck(ControlPointFlags::IsShown(kind));
        });
    }
    // No own rule is set here; kCmdHideHandles falls under the shared rule of CommandRules.
    frame.OnCommand(kCmdHideHandles, &HideAll);
}
