#include "app/ScoreViewKeys.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinApp.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "edit/ToolbarState.h"
#include "platform/ui/Application.h"
#include "resources/CommandIds.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/PaletteToolState.h"
#include "tools/insert/SlurInsertion.h"

#include <cctype>
#include <utility>

namespace {

ScoreViewKeys::Playback gPlayback;

// Every second item is a note; its rest follows it.
constexpr int kItemsPerValue = 2;
constexpr char kEscapeKey = 0x1b;

void ChooseModeInScoreViewKeys(int32_t mode) {
    DefaultToolbar::SetCursorMode(mode);
    DefaultToolbar::ApplyCursorMode();
}

// A key that does the work of a tool bar's cursor button follows that
// button's command: disabled (while a recording holds its edit step, for
// one), the key does nothing.
void ChooseModeByCommand(int32_t mode, int command) {
    ui::Application* app = ui::Application::Instance();
    if (app && !app->EvaluateCommand(command).enabled) return;
    ChooseModeInScoreViewKeys(mode);
}

// Shows the notes palette, puts the tool bar in insertion mode and chooses the item.
void ChooseNotesItem(int item) {
    if (CZunaWinApp* app = CZunaWinApp::Instance(); app && app->m_pMainFrame)
        app->m_pMainFrame->ShowNotesPalette();
    if (DefaultToolbar::GetCursorMode() != ToolbarState::kInsertMode)
        ChooseModeInScoreViewKeys(ToolbarState::kInsertMode);
    SetPaletteToolKind(kToolNotes);
    SetPaletteToolItem(static_cast<int16_t>(item));
}

void TogglePlayback() {
    if (gPlaying) {
        if (gPlayback.stop) gPlayback.stop();
        gPlaying = false;
        gRecording = false;
    } else if (!gRecording) {
        if (!gPlayback.start) return;
        gPlayback.start();
        gPlaying = true;
    } else {
        // The space bar ends a recording as Stop does: at once, before the
        // next key is handled.
        gRecording = false;
        if (gPlayback.stop) gPlayback.stop();
    }
}

} // namespace

void ScoreViewKeys::InstallPlayback(Playback playback) {
    gPlayback = std::move(playback);
}

int ScoreViewKeys::SwappedItem(int item) {
    if (item < kFirstNoteItem || item > kLastRestItem) return kQuarterNoteItem;
    return item % kItemsPerValue ? item + 1 : item - 1;
}

void ScoreViewKeys::Press(char character) {
    if (gPlaying && character != ' ') return;
    if (!CommandContext::CurrentView()) return;
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    if (key >= '1' && key <= '8') {
        ChooseNotesItem(kFirstNoteItem + (key - '1') * kItemsPerValue);
        return;
    }
    switch (key) {
    case kEscapeKey: {
        // Escape gives up the points that the tools of several clicks (the
        // slur, the line) have collected so far: the next click starts anew.
        // The slur's points leave the window, drawn on the view's context.
        BorrowedDeviceContext bracket(*CommandContext::CurrentView());
        DropPendingSlurPoints();
        ClickEntries::DropLineToolPoint();
        break;
    }
    case ' ': {
        // The tool bar keeps its mode while the score plays, so the arrow
        // is chosen before the music starts or after it stops.
        const bool wasPlaying = gPlaying;
        if (!wasPlaying) ChooseModeInScoreViewKeys(ToolbarState::kArrowMode);
        TogglePlayback();
        if (wasPlaying) ChooseModeInScoreViewKeys(ToolbarState::kArrowMode);
        break;
    }
    case 'A':
        ChooseModeByCommand(ToolbarState::kArrowMode, kCmdCursorArrow);
        break;
    case 'E':
        ChooseModeByCommand(ToolbarState::kEraserMode, kCmdCursorEraser);
        break;
    case 'P':
        ChooseModeByCommand(ToolbarState::kInsertMode, kCmdCursorInsert);
        break;
    case 'S':
        ChooseNotesItem(kSharpItem);
        break;
    case 'F':
        ChooseNotesItem(kFlatItem);
        break;
    case 'N':
        ChooseNotesItem(kNaturalItem);
        break;
    case 'R':
        ChooseNotesItem(SwappedItem(GetPaletteToolItem(kToolNotes)));
        break;
    default:
        break;
    }
}
