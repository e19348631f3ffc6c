/*
 * Carries out the paste command on the current view. Paste gathers a PasteRequest from the
 * clipboard lists, the caret, the pointer and the toolbar's voice settings, passes it to
 * PasteAsOneStep and reports a refusal to the user. The checks come before the device context is
 * borrowed and the wait cursor shown, so a paste with nothing to do returns without a visible
 * effect.
 */
#include "app/PasteCommand.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "display/InsertionCaret.h"
#include "display/PageDrawContext.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteClipboard.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "platform/ui/UserMessage.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"

namespace {

// The pointer's page point, from the page's margins.
void PointerOnPage(CZunaWinView& view, int32_t& x, int32_t& y) {
    const QPoint point = view.CursorPosition();
    // Adds the scrolled distance in device units: a pointer at 120 with scroll position 3 and step
    // 10 gives 150. Scaling follows, and the margins come off last because they are subtracted
    // from the scaled value. Without a page the point keeps its margins.
    x = point.x() + view.HorizontalPosition() * view.HorizontalStep();
    y = point.y() + view.VerticalPosition() * view.VerticalStep();
    view.GetPort()->ScaleFromDevice(x);
    view.GetPort()->ScaleFromDevice(y);
    if (Page* page = view.GetPage()) {
        x -= page->GetLeftMargin();
        y -= page->GetTopMargin();
    }
}

// A null document in the result is the sign that there is nothing to paste, and Paste returns on
// it. The other fields are filled in regardless.
PasteSource ClipboardSource() {
    ClipboardLists& lists = ClipboardLists::Instance();
    PasteSource source;
    // The lists of an undone cut wait for its Redo: nothing to paste meanwhile.
    source.document =
        lists.sourceWindow && !lists.CutIsUndone() ? lists.sourceWindow->GetDocument() : nullptr;
    source.pendingCut = lists.pendingCut;
    source.firstDocStaff = lists.firstCopiedDocStaff.docStaff;
    source.firstMeasure = lists.firstCopiedMeasure.measure;
    source.severalStaves = lists.severalStaves;
    return source;
}

} // namespace

void PasteCommand::Paste() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    PasteRequest request;
    request.source = ClipboardSource();
    InsertionCaret* caret = view->GetCaret();
    if (!request.source.document || !caret || !caret->GetCoordinate()->measureStaff) return;
    BorrowedDeviceContext bracket(*view);
    ui::WaitCursor wait;
    // A copy, so the target stays put even if the caret's coordinate changes during the paste. The
    // request holds only its address, so it must outlive the call to PasteAsOneStep.
    const MeasureStaffCrd target = *caret->GetCoordinate();
    request.caret = &target;
    request.caretPosition = caret->GetPosition();
    PointerOnPage(*view, request.x, request.y);
    request.voice = DefaultToolbar::GetCurrentVoice();
    request.allVoices = DefaultToolbar::AllVoicesShown();
    view->HideCaret();
    SetDrawContext(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(), view->GetSheet());
    const PasteResult result = PasteAsOneStep(view->GetPort(), view, request);
    // The result has one value, so at most one message appears; any other result passes silently.
    // The redraw below follows in every case, refused or not.
    if (result == PasteResult::MeasureFull) ui::UserMessage::ShowString(kStrPasteMeasureFull);
    if (result == PasteResult::MultiMeasureRest) ui::UserMessage::ShowString(RestHoldsNoMusic::kMessage);
    if (result == PasteResult::PastLastStaff) ui::UserMessage::ShowString(kStrPastePastLastStaff);
    if (result == PasteResult::Invalid) ui::UserMessage::ShowString(kStrPasteInvalid);
    view->Redraw();
}

void PasteCommand::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdEditPaste, [] { Paste(); });
}
