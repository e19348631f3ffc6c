#pragma once

#include "app/CommandRules.h"

#include "platform/ui/MainFrame.h"

#include <array>
#include <cstdint>

class BasePalette;
class DefaultToolbarMFC;

// The program's main frame: the main toolbar, the eleven floating palettes and
// the whole command surface. Every menu item, accelerator and button reaches
// its rules and handlers here unless a child frame, view or document serves it
// first. A command whose subsystem is not built yet is shown and disabled
// (CommandGates); the others follow the frame's enabling rules (CommandRules).
// Closing is refused while the score plays or records; otherwise the palette
// positions and the preferences are saved first.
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

    void ShowSwitchPalette();
    void HideAllPalettes();
    void HideSymbolPalettes();
    void HideSymbolPalettesExceptNotes();
    void OnAppAbout();

    DefaultToolbarMFC* Toolbar() const { return m_toolbar; }
    BasePalette* Palette(int index) const { return _palettes[size_t(index)]; }
    static const char* PaletteTitle(int index);

    // What the enabling rules look at now.
    static ShellState CurrentState();
    // The frame's update rule of a command: gate first, then its rule.
    void UpdateCommand(ui::CommandUpdate& update);

    std::array<int16_t, 8> m_userButtonCodes{};

private:
    void RegisterCommands();
    void CreatePalette(int index);
    void StorePalettePositions();
    void ShowPalette(int index, bool show);

    DefaultToolbarMFC* m_toolbar = nullptr;
    std::array<BasePalette*, kPaletteCount> _palettes{};
};
