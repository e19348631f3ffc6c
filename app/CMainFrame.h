#pragma once

#include "app/CommandRules.h"
#include "midi/PlayCounter.h"

#include "platform/ui/MainFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BasePalette;
class CounterBar;
class DefaultToolbar;
class TransportBar;

// The program's main frame: the main toolbar, the eleven floating palettes and
// the whole command surface. Every menu item, accelerator and button reaches
// its rules and handlers here unless a child frame, view or document serves it
// first; the frame's enabling rules (CommandRules) decide when it can run.
// Closing is refused while the score plays or records; otherwise the palette
// positions and the preferences are saved first.
//
// The handlers come in families, one class each, registered here: the edit
// commands (EditCommands), the view commands (ViewCommands), the toolbar's
// buttons (ToolbarCommands) and the symbol palettes' buttons
// (PaletteCommands). A family installs its handlers with OnCommand and, where
// its commands have rules of their own, SetOwnRule; a new command joins its
// family (or a new one registered here).
class CMainFrame : public ui::MainFrame {
    Q_OBJECT
public:
    // The palettes in the frame's order.
    enum PaletteIndex {
        kGeneral,
        kNotes,
        kDynamics,
        kArticulations,
        kClefs,
        kText,
        kSymbols1,
        kSymbols2,
        kSymbols3,
        kAudio,
        kCounter,
        kPaletteCount
    };

    CMainFrame();
    ~CMainFrame() override;

    // Window creation: the toolbar and the eleven hidden palettes. 0, or -1
    // when the frame cannot be made.
    int OnCreate();
    void OnClose() override;
    // Without a document the palettes have nothing to work on: they go.
    void OnLastChildFrameGone() override { HideAllPalettes(); }

    // Shows the switch palette with the graphics palette, and every palette
    // that HideAllPalettes took away.
    void ShowSwitchPalette();
    // Hides every palette and remembers the ones that were shown.
    void HideAllPalettes();
    // Playback and recording hide the symbol palettes (recording by step keeps
    // the notes palette); each palette they hid is shown again when they stop.
    void HideSymbolPalettes();
    void HideSymbolPalettesExceptNotes();
    void ShowPalettesHiddenForPlayback();
    // The show-all command: every symbol palette, the transport and counter
    // palettes refreshed, and the switch palette with the graphics palette.
    void ShowAllPalettes();
    void OnAppAbout();

    DefaultToolbar* Toolbar() const { return m_toolbar; }
    BasePalette* Palette(int index) const { return _palettes[size_t(index)]; }
    // The graphics palette, which follows the switch palette in and out of view.
    static BasePalette* GraphicsPalette();
    static const char* PaletteTitle(int index);

    // What the enabling rules look at now.
    static ShellState CurrentState();
    // The frame's update rule of a command: its own rule, else the frame's.
    void UpdateCommand(ui::CommandUpdate& update);
    // A rule of a command family of its own for the commands first .. last,
    // in place of the shared rule.
    void SetOwnRule(int first, int last, ui::CommandTarget::UpdateRule rule);

    std::array<int16_t, 8> m_userButtonCodes{};

    // Shows the notes palette (the score view's note keys).
    void ShowNotesPalette() { ShowPalette(kNotes, true); }
    // Refreshes the transport palette from the current document and shows it
    // (playback starts, the menu command).
    void ShowTransportPalette();
    TransportBar* Transport() const { return _transportBar.get(); }
    // The counter palette shows the tempo in force, the measure and beat and
    // the elapsed time.
    void ShowCounter(const PlayCounter::Values& values);
    CounterBar* Counter() const { return _counterBar.get(); }
    // What it shows on one line: "q = 60   mes. 1   batt. 1   0:00:00".
    QString CounterText() const;
    // Moves a window that opened at its first-run place over the page's
    // first systems (the mixer) to the bottom right corner of the screen,
    // clear of the palettes shown, as the playback palettes open.
    void PlaceInTheBottomCorner(QWidget* window) const;

private:
    void RegisterCommands();
    void CreatePalette(int index);
    void StorePalettePositions();
    void ShowPalette(int index, bool show);
    // A palette's command (the "Palettes" menu, the switch palette): shows
    // the palette, or toggles an occasional one; a symbol palette shown so
    // becomes the current tool.
    void ChoosePalette(int index);
    // Hides a shown palette and remembers it for ShowPalettesHiddenForPlayback.
    void HideForPlayback(BasePalette* palette);

    DefaultToolbar* m_toolbar = nullptr;
    std::array<BasePalette*, kPaletteCount> _palettes{};
    struct OwnRule {
        int first;
        int last;
        ui::CommandTarget::UpdateRule rule;
    };
    std::vector<OwnRule> _ownRules;
    std::vector<BasePalette*> _hiddenForPlayback;
    std::vector<BasePalette*> _shownWhenLastClosed;
    std::unique_ptr<TransportBar> _transportBar;
    std::unique_ptr<CounterBar> _counterBar;
};
