#include "app/TaskStaff.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "dialogs/commands/DImpostaToolbar.h"
#include "dialogs/commands/NomiSize.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffGroups.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"

#include <QApplication>

#include <memory>
#include <optional>

Document* TaskStaff::_document = nullptr;
WindowZuna* TaskStaff::_window = nullptr;
AllStaff* TaskStaff::_group = nullptr;

namespace {

// The facade of each staff command whose dialog runs, valid while it runs.
NomiSize* gStaffAttributes = nullptr;

CZunaWinView* CommandView() {
    return dynamic_cast<CZunaWinView*>(TaskStaff::GetWindow());
}

// The staff entry of the group in its first system, null without one.
MultiStaff* FirstEntry(AllStaff* group) {
    return group ? Children<AllMultiStaffRel>(group).Next() : nullptr;
}

} // namespace

TaskStaff::TaskStaff(Document* document, WindowZuna* window) {
    _document = document;
    _window = window;
}

void TaskStaff::SetStaffDialogContext(Document* document, WindowZuna* window, AllStaff* group) {
    _document = document;
    _window = window;
    _group = group;
}

bool TaskStaff::OpenStaffAttributesDialog(bool preview) {
    MultiStaff* entry = FirstEntry(_group);
    if (!_document || !entry) return false;
    // Opened from another dialog, it stands above that one.
    NomiSize facade(_document, _group, entry->FirstStaff(), preview, QApplication::activeModalWidget());
    gStaffAttributes = &facade;
    const bool confirmed = facade.DoModal() == ui::kIdOk;
    if (confirmed) ApplyStaffAttributes(preview);
    gStaffAttributes = nullptr;
    return confirmed;
}

void TaskStaff::ApplyStaffAttributes(bool preview) {
    if (!gStaffAttributes || !_document || !_group) return;
    NomiSize& dialog = *gStaffAttributes;
    // A score view is drawn through its device context; the wizard's preview
    // draws itself when the dialog has returned.
    CZunaWinView* view = preview ? nullptr : CommandView();
    std::optional<BorrowedDeviceContext> bracket;
    if (view) bracket.emplace(*view);
    const std::string name = dialog.GetInstrumentName();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The choices are kept inside the step, so that Undo takes them back too.
    StaffPref* record = DocumentPreferencesRel::Get<StaffPref>(_document);
    record->SetSameSize(dialog.IsSameSize());
    record->SetSameDistance(dialog.IsSameDistance());
    SetStaffGroupAttributes(_document, _group, name.c_str(), dialog.GetStaffSize(), dialog.GetDistance(),
                            dialog.IsSameSize(), dialog.IsSameDistance());
    if (_window) UpdateFirstSystemIndents(_window->GetPort(), _document);
    manager->EndEdit();
    if (view) {
        view->Redraw();
        view->SetNeedsFullRedraw(true);
    }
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
