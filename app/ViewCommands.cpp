#include "app/ViewCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "app/TaskLoad.h"
#include "app/TaskPages.h"
#include "app/TaskStaff.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/CommandUpdate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kNormalChoice = 0;
constexpr int16_t kPreviewChoice = 1;
// The entries whose zooms are the steps of "Zoom +" and "Zoom -", in rising order.
constexpr int16_t kFirstStepChoice = kPreviewChoice;
constexpr int16_t kLastStepChoice = WindowZuna::kChoiceCustom - 1;

struct ZoomItem {
    int command;
    int16_t choice;
    bool focusView; // the fits move the keyboard focus to the score view
};
const ZoomItem kZoomItems[] = {
    {kCmdZoom50, 2, false},
    {kCmdZoom75, 3, false},
    {kCmdZoom100, 4, false},
    {kCmdZoom150, 5, false},
    {kCmdZoom200, 6, false},
    {kCmdZoom400, 7, false},
    {kCmdZoomOther, WindowZuna::kChoiceCustom, false},
    {kCmdZoomFitPage, WindowZuna::kChoiceFitPage, true},
    {kCmdZoomFitWidth, WindowZuna::kChoiceFitWidth, true},
};

void SyncZoomList() {
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->SyncZoomCombo();
}

void FocusView() {
    if (CZunaWinView* view = CommandContext::CurrentView()) view->setFocus();
}

void StepInViewCommands(int16_t (*next)(int16_t)) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    ViewCommands::ZoomTo(next(view->GetPort()->_zoomRatio));
    FocusView();
}

void ToggleMargins() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    gShowMargins = gShowMargins ? 0 : 1;
    view->HideCaret();
    view->SetZoom(view->GetPort()->_zoomRatio);
}

void RedrawInViewCommands() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    view->HideCaret();
    view->SetZoom(view->GetPort()->_zoomRatio);
}

} // namespace

int16_t ViewCommands::NextZoomStep(int16_t zoom) {
    for (int16_t choice = kFirstStepChoice; choice <= kLastStepChoice; ++choice)
        if (ZoomOfChoice(choice) > zoom) return ZoomOfChoice(choice);
    return zoom;
}

int16_t ViewCommands::PreviousZoomStep(int16_t zoom) {
    for (int16_t choice = kLastStepChoice; choice >= kFirstStepChoice; --choice)
        if (ZoomOfChoice(choice) < zoom) return ZoomOfChoice(choice);
    return zoom;
}

int16_t ViewCommands::ChoiceOfZoom(int16_t zoom) {
    for (int16_t choice = kNormalChoice; choice < WindowZuna::kChoiceCustom; ++choice)
        if (ZoomOfChoice(choice) == zoom) return choice;
    return WindowZuna::kChoiceCustom;
}

void ViewCommands::ZoomTo(int16_t zoom) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    view->HideCaret();
    // "Normale" and "100" draw at one zoom: the entry chosen stays chosen.
    const int16_t shown = view->GetZoomChoice();
    const bool keeps =
        shown >= kNormalChoice && shown < WindowZuna::kChoiceCustom && ZoomOfChoice(shown) == zoom;
    view->SetZoom(zoom);
    view->SetZoomChoice(keeps ? shown : ChoiceOfZoom(zoom));
    // What an object covers on the page may change with the zoom (text and
    // handles are measured in pixels): the page is filed anew at the new
    // zoom, as the zoom list's entries do, so that the cells an edit
    // repaints later hold all that reaches into them.
    view->Redraw();
    SyncZoomList();
}

void ViewCommands::Register(CMainFrame& frame) {
    for (const ZoomItem& item : kZoomItems) {
        if (item.command != kCmdZoomOther)
            frame.OnCommand(item.command, [item] {
                CZunaWinView* view = CommandContext::CurrentView();
                if (!view) return;
                view->ApplyZoomChoice(item.choice);
                SyncZoomList();
                if (item.focusView) FocusView();
            });
        // Each zoom item is checked while its entry is the window's choice.
        frame.SetOwnRule(item.command, item.command, [item](ui::CommandUpdate& update) {
            const CZunaWinView* view = CommandContext::CurrentView();
            update.Enable(!ShellBusy() && view);
            update.SetCheck(view && view->GetZoomChoice() == item.choice);
        });
    }
    // "Aperçu" shows the pages as they will print, whole, in the print preview
    // (the zoom box keeps its "Aperçu" entry, the page drawn at 30 %).
    frame.OnCommand(kCmdViewPreview, [] {
        if (CZunaWinView* view = CommandContext::CurrentView()) view->OpenPrintPreview();
    });
    frame.SetOwnRule(kCmdViewPreview, kCmdViewPreview, [](ui::CommandUpdate& update) {
        update.Enable(!ShellBusy() && CommandContext::CurrentView());
    });
    frame.OnCommand(kCmdZoomOther, &TaskPages::RunCustomZoom);
    frame.OnCommand(kCmdZoomIn, [] { StepInViewCommands(&NextZoomStep); });
    frame.OnCommand(kCmdZoomOut, [] { StepInViewCommands(&PreviousZoomStep); });
    frame.OnCommand(kCmdViewMargins, &ToggleMargins);
    frame.SetOwnRule(kCmdViewMargins, kCmdViewMargins, [](ui::CommandUpdate& update) {
        update.Enable(!ShellBusy() && CommandContext::CurrentView());
        update.SetCheck(gShowMargins != 0);
    });
    frame.OnCommand(kCmdRedraw, &RedrawInViewCommands);
    frame.OnCommand(kCmdShowHideOptions, &TaskStaff::RunShowHideOptions);
}
