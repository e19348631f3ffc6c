#include "app/DefaultToolbar.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/ShellFlags.h"
#include "display/handles/ControlPoint.h"
#include "edit/delete/EditClear.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentTemplate.h"
#include "platform/ui/WaitCursor.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>

DefaultToolbar* DefaultToolbar::_instance = nullptr;

DefaultToolbar::DefaultToolbar(QWidget* parent) : DefaultToolbarMFC(parent) {
    _instance = this;
    ToolbarState::Install({&GetCursorMode, &GetCurrentVoice, &AllVoicesShown});
}

DefaultToolbar::~DefaultToolbar() {
    if (_instance == this) _instance = nullptr;
}

int32_t DefaultToolbar::GetCursorMode() {
    return _instance ? _instance->CursorMode() : kArrowMode;
}

void DefaultToolbar::SetCursorMode(int32_t mode) {
    if (_instance && !gPlaying) _instance->SetCursorModeDirect(mode);
}

void DefaultToolbar::ApplyCursorMode() {
    if (gPlaying || !_instance) return;
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return; // the mode is kept for the next window
    FollowCursorMode(*view, _instance->CursorMode());
}

namespace {
// Inserting and erasing work on symbols, not on their handles: the handles
// shown for editing go, and their kinds are shown unchecked.
// Whether handles are shown is one setting for the whole program, so the
// handles go from every score window, not only from the current one: a
// window left showing them would keep squares that none of its redraws draws.
void LeaveHandleEditingOfToolbar(CZunaWinView& view) {
    // Without shown handles a window is left alone: no update to run.
    if (view.GetControlPoints()->FirstObject()) RemoveAllControlPoints(&view);
    auto* app = dynamic_cast<CZunaWinApp*>(ui::Application::Instance());
    if (app && app->m_pDocTemplate)
        for (const auto& document : app->m_pDocTemplate->Documents())
            for (ui::ScrollView* shown : document->Views()) {
                auto* other = dynamic_cast<CZunaWinView*>(shown);
                if (!other || other == &view || !other->GetControlPoints()->FirstObject()) continue;
                BorrowedDeviceContext borrowed(*other);
                RemoveAllControlPoints(other);
            }
    ClearEditTargets();
}
} // namespace

void DefaultToolbar::FollowCursorMode(CZunaWinView& view, int32_t mode) {
    BorrowedDeviceContext borrowed(view);
    switch (mode) {
    case kArrowMode:
        view.SetModeCursor(CZunaWinView::ModeCursor::Arrow);
        break;
    case kInsertMode: {
        view.HideCaret();
        {
            ui::WaitCursor wait;
            LeaveHandleEditingOfToolbar(view);
        }
        UpdateToolCursor();
        break;
    }
    case kEraserMode:
        view.HideCaret();
        LeaveHandleEditingOfToolbar(view);
        view.SetModeCursor(CZunaWinView::ModeCursor::Eraser);
        break;
    default:
        break;
    }
}

bool DefaultToolbar::AllVoicesShown() {
    return !_instance || _instance->VoiceFilter() == 0;
}

int16_t DefaultToolbar::GetCurrentVoice() {
    const int16_t filter = _instance ? _instance->VoiceFilter() : int16_t(0);
    return filter == 0 ? int16_t(1) : filter;
}

void DefaultToolbar::FillPageCombo(int pages) {
    if (!_instance || !_instance->PageCombo()) return;
    QComboBox* list = _instance->PageCombo();
    // Every closed edit step asks again: a list that counts the pages stays.
    if (list->count() == pages) return;
    list->clear();
    for (int number = 1; number <= pages; ++number)
        list->addItem(QString::asprintf("%i", number));
}

void DefaultToolbar::SelectPage(int number) {
    if (_instance && _instance->PageCombo()) _instance->PageCombo()->setCurrentIndex(number - 1);
}
