#include "app/ToolbarCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/EditCommands.h"
#include "app/ShellFlags.h"
#include "app/TaskPages.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/UserButtonFunctions.h"
#include "display/InsertionCaret.h"
#include "edit/ArrowSelection.h"
#include "edit/EditRange.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandUpdate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "tools/insert/PaletteToolState.h"

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
const int kEditActions[] = {kCmdEditUndo, kCmdEditRedo, kCmdEditCut, kCmdEditCopy, kCmdEditPaste,
                            kCmdEditErase};
const int kScoreActions[] = {
    kCmdPageLayout, kCmdStaffSetup, kCmdAddPages, kCmdAddMeasures, kCmdAddStaves, kCmdRemovePages,
    kCmdRemoveMeasures, kCmdRemoveStaves, kCmdTempo, kCmdTimeSignature, kCmdChangeVelocity,
    kCmdKeySignature, kCmdMeasureNumbers, kCmdBarLines, kCmdEndings, kCmdCodas, kCmdRepeatOptions,
    kCmdVoiceOptions, kCmdTimeSignatureOptions, kCmdTempoMarkOptions, kCmdSpacingOptions,
    kCmdInstrumentNameOptions, kCmdCenterSystems, kCmdCenterStaves, kCmdMeasuresPerSystem,
    kCmdSystemsPerPage};
const int kNoteActions[] = {
    kCmdTies, kCmdTuplets, kCmdBeamOnBeat, kCmdBeamSelection, kCmdSubgroupAddBeam, kCmdSubgroupRemoveBeam,
    kCmdSubgroupInvertBeams, kCmdSpacing, kCmdAutoBeaming, kCmdAutoSpacing, kCmdAutoBeamingOptions,
    kCmdSubgroupOptions, kCmdNoteOptions, kCmdTieOptions, kCmdTupletOptions, kCmdAccidentalOptions,
    kCmdStemsUp, kCmdStemsDown, kCmdSharp, kCmdFlat, kCmdNatural, kCmdEnharmonic, kCmdGraceNotes,
    kCmdChangeDurations, kCmdArticulations, kCmdTransposition};
const int kToolActions[] = {kCmdHandlesStems, kCmdHandlesTies, kCmdHandlesStaves, kCmdHandlesTuplets,
                            kCmdHandlesBarLine, kCmdHandlesSlurs, kCmdHideHandles, kCmdPartExtraction};
// clang-format on

// The dialog commands that a user button runs on the whole current page: the
// button sets the edit range to the page first, which their menu items leave
// as an earlier command set it.
const int kPageRangeFirst[] = {kCmdKeySignature, kCmdTuplets,       kCmdSpacing,
                               kCmdNoteOptions,  kCmdArticulations, kCmdTransposition};

bool SetsPageRangeFirst(int command) {
    return std::find(std::begin(kPageRangeFirst), std::end(kPageRangeFirst), command) !=
           std::end(kPageRangeFirst);
}

// The commands of the four groups of functions, in the order of their codes.
const int* const kGroupCommands[UserButtonFunctions::kGroups] = {kEditActions, kScoreActions, kNoteActions,
                                                                 kToolActions};

void SetModeInToolbarCommands(int32_t mode) {
    if (DefaultToolbar* toolbar = DefaultToolbar::Instance()) toolbar->SetCursorModeDirect(mode);
    if (CZunaWinView* view = CommandContext::CurrentView()) DefaultToolbar::FollowCursorMode(*view, mode);
}

// The arrow keys: the selected handles of the first selected handle's kind
// move one page unit for each press of the key (and each repeat of it).
void NudgeHandle(int command) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    BorrowedDeviceContext bracket(*view);
    if (view->GetCaret()) view->GetCaret()->Enable();
    const SystemCrd none(nullptr, nullptr, nullptr);
    SetEditRange(none, none, view);
    const int16_t key = command == kCmdHandleLeft    ? GraphicPort::kArrowLeft
                        : command == kCmdHandleRight ? GraphicPort::kArrowRight
                        : command == kCmdHandleUp    ? GraphicPort::kArrowUp
                                                     : GraphicPort::kArrowDown;
    ArrowSelection::NudgeSelectedHandle(view->GetPort(), view, key);
}

} // namespace

int ToolbarCommands::CommandOfCode(int16_t code) {
    const int group = UserButtonFunctions::GroupOf(code);
    return group < 0 ? 0 : kGroupCommands[group][code - UserButtonFunctions::GroupAt(group).base];
}

void ToolbarCommands::OnUserButton(int index) {
    // The codes are the program's, whatever document is current.
    const int16_t code = GetPrefUserToolbarCode(index + 1);
    const int command = CommandOfCode(code);
    if (command == kCmdEditUndo)
        EditCommands::Undo(false);
    else if (command == kCmdEditRedo)
        EditCommands::Redo(false);
    else if (command != 0) {
        // No device context and no edit step: only the range is built.
        if (CZunaWinView* view = CommandContext::CurrentView(); view && SetsPageRangeFirst(command))
            EditRange::SetToCurrentPage(view);
        if (ui::Application* app = ui::Application::Instance()) app->ExecuteCommand(command);
    }
    if (CZunaWinView* view = CommandContext::CurrentView()) view->setFocus();
}

void ToolbarCommands::Register(CMainFrame& frame) {
    frame.OnCommand(kCmdCursorArrow, [] { SetModeInToolbarCommands(DefaultToolbar::kArrowMode); });
    frame.OnCommand(kCmdCursorInsert, [] { SetModeInToolbarCommands(DefaultToolbar::kInsertMode); });
    frame.OnCommand(kCmdCursorEraser, [] { SetModeInToolbarCommands(DefaultToolbar::kEraserMode); });
    frame.OnCommandRange(kCmdHandleLeft, kCmdHandleDown, [](int command) { NudgeHandle(command); });
    frame.OnCommandRange(kCmdUserButtonFirst, kCmdUserButtonLast,
                         [](int command) { OnUserButton(command - kCmdUserButtonFirst); });
    frame.OnCommand(kCmdGoToPage, &TaskPages::RunGoToPage);
    frame.OnCommand(kCmdToolbarGoToPage, &TaskPages::RunGoToPage);
    frame.OnCommand(kCmdToolbarSetup, &TaskStaff::RunToolbarSetup);
    // The tool bar's buttons work on the current score window; while the score
    // plays or records the tool bar disables them itself.
    auto withWindow = [](ui::CommandUpdate& update) {
        update.Enable(!ShellBusy() && CommandContext::CurrentView());
    };
    frame.SetOwnRule(kCmdCursorArrow, kCmdCursorEraser, withWindow);
    frame.SetOwnRule(kCmdUserButtonFirst, kCmdUserButtonLast, withWindow);
    frame.SetOwnRule(kCmdRedraw, kCmdRedraw, withWindow);
    frame.SetOwnRule(kCmdToolbarGoToPage, kCmdToolbarGoToPage, withWindow);
}
