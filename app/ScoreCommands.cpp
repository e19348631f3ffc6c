/*
 * Binds the score menu's command ids to their handlers and carries out the two centring commands
 * itself. Register hands each id a function that runs when the command is chosen; most lead to the
 * task classes, which do their own work. Both centring ids reach CenterSystems, which picks its
 * spreading routine by a flag and otherwise follows one path: set the drawing context, move the
 * systems, clear overlaps, bring the texts along, redraw.
 */
#include "app/ScoreCommands.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/TaskEstrazione.h"
#include "app/TaskMeasure.h"
#include "app/TaskNote.h"
#include "app/TaskPages.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/DFont.h"
#include "display/PageDrawContext.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemRoom.h"
#include "platform/ui/WaitCursor.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

// With no current score window, or a window without a page, the command does nothing. That test
// comes before BeginEdit, and nothing returns between BeginEdit and EndEdit, so an edit step once
// opened is closed on the normal path; a new early exit belongs above BeginEdit.
void ScoreCommands::CenterSystems(bool staves) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->GetPage()) return;
    BorrowedDeviceContext bracket(*view);
    Document* document = view->WindowZuna::GetDocument();
    ui::WaitCursor wait;
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    SetDrawContext(view->GetPort(), document, view->GetPage(), view->GetSheet());
    // The page number serves as both ends of the ranges below: on page 3 they run from 3 to 3, so
    // the other pages are not asked for.
    const int16_t page = view->GetPage()->GetNumber();
    // The texts by the music go with their systems.
    PageTextsByTheMusic texts(view->GetPort(), view->GetSheet(), document, page, page);
    if (staves)
        SpreadSystemsForTheirInk(view->GetPort(), document, view->GetPage());
    else
        SpreadSystemTops(document, view->GetPage());
    // Spread from the top margin, the systems stand under the titles and
    // clear of each other (their staves spread leaving their ink room).
    KeepSystemsClearOnPages(view->GetPort(), document, page, page);
    // Follow comes after both the spreading and the clearing, since either may move a system;
    // called earlier, it would miss the later shift.
    texts.Follow();
    manager->EndEdit();
    view->Redraw();
    view->SetNeedsFullRedraw(true);
}

void ScoreCommands::Register(CMainFrame& frame) {
    // The flag is fixed here, but the window is looked up at each run, so the command acts on
    // whichever is current then.
    frame.OnCommand(kCmdCenterSystems, [] { CenterSystems(false); });
    frame.OnCommand(kCmdCenterStaves, [] { CenterSystems(true); });
    frame.OnCommand(kCmdBarLines, &TaskMeasure::RunBarlines);
    frame.OnCommand(kCmdKeySignature, &TaskMeasure::RunKeySignature);
    frame.OnCommand(kCmdTimeSignature, &TaskMeasure::RunTimeSignature);
    frame.OnCommand(kCmdPageLayout, &TaskPages::RunPageLayout);
    frame.OnCommand(kCmdStaffSetup, &TaskStaff::RunStaffSettings);
    frame.OnCommand(kCmdAddPages, &TaskPages::RunAddPages);
    frame.OnCommand(kCmdRemovePages, &TaskPages::RunRemovePages);
    frame.OnCommand(kCmdAddMeasures, &TaskMeasure::RunAddMeasures);
    frame.OnCommand(kCmdRemoveMeasures, &TaskMeasure::RunRemoveMeasures);
    frame.OnCommand(kCmdMeasuresPerSystem, &TaskMeasure::RunMeasuresPerSystem);
    frame.OnCommand(kCmdSystemsPerPage, &TaskMeasure::RunSystemsPerPage);
    frame.OnCommand(kCmdAddStaves, &TaskStaff::RunAddStaves);
    frame.OnCommand(kCmdRemoveStaves, &TaskStaff::RunRemoveStaves);
    frame.OnCommand(kCmdTempo, &TaskMeasure::RunTempo);
    frame.OnCommand(kCmdEndings, &TaskMeasure::RunEndings);
    frame.OnCommand(kCmdCodas, &TaskMeasure::RunCodas);
    frame.OnCommand(kCmdPartExtraction, &TaskEstrazione::RunExtraction);
    frame.OnCommand(kCmdMeasureNumbers, &TaskMeasure::RunMeasureNumbers);
    frame.OnCommand(kCmdTimeSignatureOptions, &TaskMeasure::RunTimeSignatureOptions);
    frame.OnCommand(kCmdTempoMarkOptions, &TaskMeasure::RunMetronomeOptions);
    frame.OnCommand(kCmdRepeatOptions, &TaskMeasure::RunRepeatOptions);
    frame.OnCommand(kCmdSpacingOptions, &TaskNote::RunSpacingOptions);
    frame.OnCommand(kCmdInstrumentNameOptions, &TaskMeasure::RunInstrumentNameOptions);
    // The font substitution table is the program's: it needs no score window.
    frame.OnCommand(kCmdFontTable, [] { DFont::OpenFontTable(); });
}
