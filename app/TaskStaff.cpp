#include "app/TaskStaff.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "dialogs/commands/DImpostaToolbar.h"
#include "dialogs/commands/OpzioniMostraNascondi.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"

Document* TaskStaff::_document = nullptr;
WindowZuna* TaskStaff::_window = nullptr;

TaskStaff::TaskStaff(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskStaff::RunToolbarSetup() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskStaff publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    OpenToolbarSetup();
}

void TaskStaff::OpenToolbarSetup() {
    std::array<int16_t, DImpostaToolbar::kButtons> codes{};
    for (int button = 0; button < DImpostaToolbar::kButtons; ++button)
        codes[size_t(button)] = GetPrefUserToolbarCode(button + 1);
    DImpostaToolbar dialog(codes, dynamic_cast<CZunaWinView*>(_window));
    if (dialog.DoModal() != ui::kIdOk) return;
    for (int button = 0; button < DImpostaToolbar::kButtons; ++button)
        codes[size_t(button)] = dialog.GetCode(button);
    ApplyToolbarSetup(codes);
}

void TaskStaff::ApplyToolbarSetup(const std::array<int16_t, 8>& codes) {
    using Setter = void (ToolbarPref::*)(int32_t);
    static constexpr Setter kSetters[] = {&ToolbarPref::SetButton1, &ToolbarPref::SetButton2,
                                          &ToolbarPref::SetButton3, &ToolbarPref::SetButton4,
                                          &ToolbarPref::SetButton5, &ToolbarPref::SetButton6,
                                          &ToolbarPref::SetButton7, &ToolbarPref::SetButton8};
    // The record's setters write the program's codes, which every document shares.
    ToolbarPref* record = _document ? DocumentPreferencesRel::Get<ToolbarPref>(_document) : nullptr;
    for (int button = 0; button < int(codes.size()); ++button) {
        // The setter is copied out first: GCC's bounds and alignment checks
        // together mis-instrument a call through an element of the table.
        const Setter setter = kSetters[button];
        if (record)
            (record->*setter)(codes[size_t(button)]);
        else
            SetPrefUserToolbarCode(button + 1, codes[size_t(button)]);
    }
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->ReloadUserButtons();
}

void TaskStaff::RunShowHideOptions() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const TaskStaff publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    OpenShowHideOptions();
}

void TaskStaff::OpenShowHideOptions() {
    // The dialog's OK writes the settings; the window then shows them.
    OpzioniMostraNascondi dialog(dynamic_cast<CZunaWinView*>(_window));
    if (dialog.DoModal() == ui::kIdOk) ApplyShowHideOptions();
}

void TaskStaff::ApplyShowHideOptions() {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    view->Update();
    view->HideCaret();
    // Setting the zoom again repaints the whole window, hidden objects with
    // the new settings.
    view->SetZoom(view->GetPort()->_zoomRatio);
}
