#include "app/GraphicObjectCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/MenuLineaSpeciale.h"
#include "app/MenuSpessoreLinea.h"
#include "app/MenuTipoLinea.h"
#include "app/PageRangeCommand.h"
#include "app/ShellFlags.h"
#include "dialogs/commands/DSymTable.h"
#include "display/InsertionCaret.h"
#include "display/WindowZuna.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/PageCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/ui/CommandUpdate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "tools/drag/graphics/GraphicCommands.h"
#include "tools/drag/graphics/SymbolLibrary.h"
#include "tools/drag/handles/TaskControlPoint.h"
#include "tools/insert/PaletteToolState.h"

#include <functional>
#include <iterator>

namespace {

constexpr uint8_t kSpecialKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 13};
constexpr uint8_t kThicknesses[] = {1, 50, 100, 150};
constexpr int16_t kGraphicItems[] = {1, 2, 3, 4}; // line, rectangle, ellipse, rounded rectangle

void ChooseGraphicTool(int16_t item) {
    DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
    DefaultToolbar::ApplyCursorMode();
    SetPaletteToolKind(kToolGraphics);
    SetPaletteToolItem(item);
}

// Runs a graphic command on the current page as one edit step.
void RunOnSelection(const std::function<void(WindowZuna*)>& command) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate,
             [&command](const Run::Range& range) { command(range.window); });
}

// Runs a line attribute command: the marked area stays marked, so that the
// user can give the same objects another attribute at once.
void RunAttributeOnSelection(const std::function<void(WindowZuna*)>& command) {
    using Run = PageRangeCommand;
    Run::Run(Run::kWaitCursor | Run::kHideCaret | Run::kEditStep | Run::kUpdate | Run::kKeepMarkedArea,
             [&command](const Run::Range& range) { command(range.window); });
}

// Where a symbol of the library is placed: the caret's measure staff when the
// caret stands on the window's page, else the first measure staff of the page.
MeasureStaffCrd LibraryPlacement(WindowZuna* window) {
    if (InsertionCaret* caret = window->GetCaret()) {
        const MeasureStaffCrd& at = *caret->GetCoordinate();
        if (at.GetMeasureStaff() && at.GetPage() == window->GetPage()) return at;
    }
    Page* page = window->GetPage();
    for (System* system : Children<PageSystemRel>(page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                return MeasureStaffCrd(window->GetDocument(), DocMeasureStaffRel::GetDocStaff(cell), page,
                                       system, measure, cell->GetStaff(), cell);
    return MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The library's dialog, for the first selected graphic object when there is
// one; a record chosen by "Insérer" is placed as one edit step. A selected
// handle stands for its own object, so a line or box inside a group, picked
// by its own handle, is offered as itself rather than as its group.
void OpenSymbolLibrary() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    const std::vector<GraphicObj*> selected =
        GraphicCommands::CollectSelected(view, GraphicCommands::HandleTarget::OwnObject);
    DSymTable dialog(selected.empty() ? nullptr : selected.front(), view);
    if (dialog.DoModal() != DSymTable::kInsertCode || dialog.ChosenEntry() < 0) return;
    const int index = dialog.ChosenEntry();
    RunOnSelection([index](WindowZuna* window) {
        const MeasureStaffCrd where = LibraryPlacement(window);
        SymbolLibrary::Instance().Place(window->GetPort(), window, index, where);
    });
}

// Groups the marked objects; with the group handles shown, the new group
// shows its handle at once, as the groups already there do.
void GroupMarkedObjects() {
    RunOnSelection(&GraphicCommands::GroupSelection);
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !ControlPointFlags::IsShown(HandleKind::Groups)) return;
    BorrowedDeviceContext bracket(*view);
    ShowControlPoints(HandleKind::Groups, view, PageCrd(view->WindowZuna::GetDocument(), view->GetPage()));
}

void EnableWithWindow(ui::CommandUpdate& update) {
    update.Enable(!ShellBusy() && WindowZuna::instance != nullptr);
}

} // namespace

uint8_t GraphicObjectCommands::SpecialKindOf(int command) {
    const int index = command - kCmdSpecialLineFirst;
    return index >= 0 && index < int(std::size(kSpecialKinds)) ? kSpecialKinds[index] : 0;
}

uint8_t GraphicObjectCommands::ThicknessOf(int command) {
    const int index = command - kCmdLineThicknessFirst;
    return index >= 0 && index < int(std::size(kThicknesses)) ? kThicknesses[index] : kThicknesses[0];
}

uint8_t GraphicObjectCommands::LineTypeOf(int command) {
    return uint8_t(command - kCmdLineTypeFirst + 1);
}

void GraphicObjectCommands::Register(CMainFrame& frame) {
    const int toolCommands[] = {kCmdGraphicsLine, kCmdGraphicsRectangle, kCmdGraphicsEllipse,
                                kCmdGraphicsRoundRectangle};
    for (size_t i = 0; i < std::size(toolCommands); ++i) {
        const int16_t item = kGraphicItems[i];
        frame.OnCommand(toolCommands[i], [item] { ChooseGraphicTool(item); });
        frame.SetOwnRule(toolCommands[i], toolCommands[i], [item](ui::CommandUpdate& update) {
            EnableWithWindow(update);
            update.SetCheck(GetPaletteToolItem(kToolGraphics) == item);
        });
    }
    // Each popup lives on the stack while the user chooses.
    frame.OnCommand(kCmdGraphicsLineTypeMenu, [] { MenuTipoLinea().Track(); });
    frame.OnCommand(kCmdGraphicsSpecialLineMenu, [] { MenuLineaSpeciale().Track(); });
    frame.OnCommand(kCmdGraphicsThicknessMenu, [] { MenuSpessoreLinea().Track(); });
    frame.SetOwnRule(kCmdGraphicsLineTypeMenu, kCmdGraphicsLineTypeMenu, &EnableWithWindow);
    frame.SetOwnRule(kCmdGraphicsSpecialLineMenu, kCmdGraphicsSpecialLineMenu, &EnableWithWindow);
    frame.SetOwnRule(kCmdGraphicsThicknessMenu, kCmdGraphicsThicknessMenu, &EnableWithWindow);

    frame.OnCommand(kCmdSymbolLibrary, &OpenSymbolLibrary);
    frame.SetOwnRule(kCmdSymbolLibrary, kCmdSymbolLibrary, &EnableWithWindow);
    frame.OnCommand(kCmdGroupGraphics, &GroupMarkedObjects);
    frame.OnCommand(kCmdUngroupGraphics, [] { RunOnSelection(&GraphicCommands::UngroupSelection); });
    for (int command = kCmdLineTypeFirst; command <= kCmdLineTypeLast; ++command) {
        const uint8_t type = LineTypeOf(command);
        frame.OnCommand(command, [type] {
            RunAttributeOnSelection(
                [type](WindowZuna* w) { GraphicCommands::ApplyLineTypeToSelection(w, type); });
        });
    }
    for (int command = kCmdSpecialLineFirst; command <= kCmdSpecialLineLast; ++command) {
        const uint8_t kind = SpecialKindOf(command);
        frame.OnCommand(command, [kind] {
            RunAttributeOnSelection(
                [kind](WindowZuna* w) { GraphicCommands::ApplySpecialLineToSelection(w, kind); });
        });
    }
    for (int command = kCmdLineThicknessFirst; command <= kCmdLineThicknessLast; ++command) {
        const uint8_t thickness = ThicknessOf(command);
        frame.OnCommand(command, [thickness] {
            RunAttributeOnSelection(
                [thickness](WindowZuna* w) { GraphicCommands::ApplyLineThicknessToSelection(w, thickness); });
        });
    }
    frame.SetOwnRule(kCmdLineTypeFirst, kCmdLineTypeLast, &EnableWithWindow);
    frame.SetOwnRule(kCmdSpecialLineFirst, kCmdLineThicknessLast, &EnableWithWindow);
}
