#include "app/TaskStaff.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/TaskLoad.h"
#include "app/TaskModal.h"
#include "dialogs/commands/AggiungiPentagramma.h"
#include "dialogs/commands/DImpostaToolbar.h"
#include "dialogs/commands/NomiSize.h"
#include "dialogs/commands/OpzioniMostraNascondi.h"
#include "dialogs/commands/RimuoviPentagramma.h"
#include "dialogs/commands/SettaggiPentagramma.h"
#include "dialogs/options/Preferenze.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/ConnectionPreferences.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/StaffAddition.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/VerseRoom.h"
#include "model/structure/document/Page.h"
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
AggiungiPentagramma* gAddStaves = nullptr;
RimuoviPentagramma* gRemoveStaves = nullptr;
Preferenze* gPreferences = nullptr;

CZunaWinView* CommandViewInTaskStaff() {
    return dynamic_cast<CZunaWinView*>(TaskStaff::GetWindow());
}

// The staff entry of the group in its first system, null without one.
MultiStaff* FirstEntry(AllStaff* group) {
    return group ? Children<AllMultiStaffRel>(group).Next() : nullptr;
}

// Publishes the current score window and runs an open routine for it.
void RunForInTaskStaff(void (*open)()) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    TaskStaff::SetStaffDialogContext(view->WindowZuna::GetDocument(), view, nullptr);
    open();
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

bool TaskStaff::AskStaffAttributes(NomiSizeValues& values) {
    NomiSize facade(values, true, QApplication::activeModalWidget());
    if (facade.DoModal() != ui::kIdOk) return false;
    values = facade.GetValues();
    return true;
}

void TaskStaff::ApplyStaffAttributes(bool preview) {
    if (!gStaffAttributes || !_document || !_group) return;
    NomiSize& dialog = *gStaffAttributes;
    // A score view is drawn through its device context; the wizard's preview
    // draws itself when the dialog has returned.
    CZunaWinView* view = preview ? nullptr : CommandViewInTaskStaff();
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
    // The texts by the music go with the staves the attributes move.
    PageTextsByTheMusic texts(view ? view->GetPort() : nullptr, view ? view->GetSheet() : nullptr, _document);
    SetStaffGroupAttributes(_document, _group, name.c_str(), dialog.GetStaffSize(), dialog.GetDistance(),
                            dialog.IsSameSize(), dialog.IsSameDistance());
    KeepGrownSystemsOnPages(_window ? _window->GetPort() : nullptr, _document);
    texts.Follow();
    manager->EndEdit();
    if (view && view->GetPage()) {
        // The names of the shown page are laid out again at once, then the
        // whole window is drawn.
        SetDrawContext(view->GetPort(), _document, view->GetPage(), view->GetSheet());
        LayoutPageInstrumentNames();
    }
    if (view) {
        view->Redraw();
        view->SetNeedsFullRedraw(true);
    }
}

void TaskStaff::RunAddStaves() {
    RunForInTaskStaff(&OpenAddStaves);
}

void TaskStaff::OpenAddStaves() {
    RunTaskModal<TaskStaff>(gAddStaves, &ApplyAddStaves);
}

void TaskStaff::ApplyAddStaves() {
    CZunaWinView* view = CommandViewInTaskStaff();
    if (!view || !gAddStaves) return;
    BorrowedDeviceContext bracket(*view);
    const std::vector<StaffRequest>& requests = gAddStaves->GetRequests();
    ui::WaitCursor wait;
    // Without a request there is nothing to record: the previous command
    // stays undoable.
    if (!requests.empty()) {
        MemoryManager* manager = MemoryManager::Instance();
        manager->BeginEdit();
        PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
        AddStaves(view->GetPort(), _document, requests);
        ShiftSystemsToLeftMargin(_document);
        KeepGrownSystemsOnPages(view->GetPort(), _document);
        texts.Follow();
        manager->EndEdit();
    }
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskStaff::RunRemoveStaves() {
    RunForInTaskStaff(&OpenRemoveStaves);
}

void TaskStaff::OpenRemoveStaves() {
    RunTaskModal<TaskStaff>(gRemoveStaves, &ApplyRemoveStaves);
}

void TaskStaff::ApplyRemoveStaves() {
    CZunaWinView* view = CommandViewInTaskStaff();
    if (!view || !gRemoveStaves) return;
    BorrowedDeviceContext bracket(*view);
    const std::vector<AllStaff*>& queue = gRemoveStaves->GetRemovalQueue();
    ui::WaitCursor wait;
    // At least one staff stays; an empty queue changes nothing.
    if (queue.empty() || int32_t(queue.size()) >= StaffCount(_document)) return;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    // The texts by the music go with the staves that move up.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
    RemoveStaves(view->GetPort(), view->GetSheet(), _document, queue);
    texts.Follow();
    // The indents follow inside the step, so that Undo takes them back too.
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void TaskStaff::RunPreferences() {
    RunForInTaskStaff(&OpenPreferences);
}

void TaskStaff::OpenPreferences() {
    Preferenze facade(0);
    gPreferences = &facade;
    // OK has written the preferences.
    if (facade.DoModal() == ui::kIdOk) ApplyPreferences();
    gPreferences = nullptr;
}

void TaskStaff::ApplyPreferences() {
    if (!gPreferences) return;
    const int16_t doubleStaffGap = gDoubleStaffSpacing;
    ApplyPreferenceGlobals();
    CZunaWinView* view = CommandViewInTaskStaff();
    if (!view || !_document) return;
    BorrowedDeviceContext bracket(*view);
    // The document's changes are one step, so that Undo takes them back.
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    SetConnectionPref(_document, gPreferences->GetBracketGap(), gPreferences->GetBraceGap(),
                      gPreferences->GetBracketThickness());
    // Only a new gap reaches the double staves: a score written with gaps of
    // its own keeps them through an OK that changed something else.
    if (gDoubleStaffSpacing != doubleStaffGap) {
        PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), _document);
        ResetDoubleStaffGaps(_document);
        // Systems grown by a wider gap go on to the next pages rather than
        // run into the systems below them.
        KeepGrownSystemsOnPages(view->GetPort(), _document);
        texts.Follow();
    }
    // The braces and brackets of every page take their new gaps within the
    // step, so that going to a page later stores nothing outside it.
    UpdateFirstSystemIndents(view->GetPort(), _document);
    manager->EndEdit();
    // The default zoom comes into force as a zoom command's does: what is
    // kept in pixels of the old zoom goes, and the scroll bars take the range
    // of the page at the new zoom.
    const int16_t before = view->GetPort()->_zoomRatio;
    RefreshWindowSettings(view);
    const int16_t zoom = view->GetPort()->_zoomRatio;
    view->GetPort()->_zoomRatio = before;
    view->SetZoom(zoom);
    view->Redraw();
    view->SetNeedsFullRedraw(true);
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

void TaskStaff::RunStaffSettings() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    const TaskStaff publish(view->WindowZuna::GetDocument(), view);
    (void)publish;
    OpenStaffSettings();
}

void TaskStaff::OpenStaffSettings() {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view) return;
    SettaggiPentagramma facade(_document, view, view);
    if (facade.DoModal() == ui::kIdOk) ApplyStaffSettings(facade.Changes());
}

void TaskStaff::ApplyStaffSettingsChange(GraphicPort* port, WindowSheet* sheet,
                                         const DSettaggiPentagramma::Change& change) {
    using Kind = DSettaggiPentagramma::Change::Kind;
    switch (change.kind) {
    case Kind::kConnect:
        // Each kind toggles: a connection of its kind over exactly these
        // staves goes, otherwise one is made.
        for (uint8_t kind : change.kinds)
            if (IsConnectableRun(_document, change.groups, kind))
                ToggleStaffConnections(port, sheet, _document, change.groups, kind);
        break;
    case Kind::kUnjoin:
        UnjoinStaves(sheet, _document, change.groups);
        break;
    case Kind::kAttributes: {
        const NomiSizeValues& values = change.values;
        // The choices are kept inside the step, so that Undo takes them back too.
        StaffPref* record = DocumentPreferencesRel::Get<StaffPref>(_document);
        record->SetSameSize(values.sameSize);
        record->SetSameDistance(values.sameDistance);
        PageTextsByTheMusic texts(port, sheet, _document);
        SetStaffGroupAttributes(_document, change.groups.front(), values.name.c_str(), values.size,
                                values.distance, values.sameSize, values.sameDistance);
        KeepGrownSystemsOnPages(port, _document);
        texts.Follow();
        break;
    }
    }
}

void TaskStaff::ApplyStaffSettings(const std::vector<DSettaggiPentagramma::Change>& changes) {
    auto* view = dynamic_cast<CZunaWinView*>(_window);
    if (!view || !view->GetPage()) return;
    BorrowedDeviceContext bracket(*view);
    if (!changes.empty()) {
        // One step for all the changes; one that changes nothing (a button
        // pressed where it finds nothing to do) keeps the previous Undo.
        ui::WaitCursor wait;
        MemoryManager* manager = MemoryManager::Instance();
        manager->BeginEdit();
        for (const DSettaggiPentagramma::Change& change : changes)
            ApplyStaffSettingsChange(view->GetPort(), view->GetSheet(), change);
        manager->EndEdit();
    }
    // The names of the shown page are laid out again (the connections stand
    // beside them), then the whole window is drawn.
    SetDrawContext(view->GetPort(), _document, view->GetPage(), view->GetSheet());
    LayoutPageInstrumentNames();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

bool TaskStaff::AskGroupAttributes(Document* document, AllStaff* group, const NomiSizeValues* shown,
                                   NomiSizeValues& values) {
    MultiStaff* entry = FirstEntry(group);
    if (!document || !entry) return false;
    // Opened from the staff settings dialog, it stands above that one.
    QWidget* parent = QApplication::activeModalWidget();
    std::unique_ptr<NomiSize> facade =
        shown ? std::make_unique<NomiSize>(*shown, false, parent)
              : std::make_unique<NomiSize>(document, group, entry->FirstStaff(), false, parent);
    if (facade->DoModal() != ui::kIdOk) return false;
    values = facade->GetValues();
    return true;
}
