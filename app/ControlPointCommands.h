#pragma once

class CMainFrame;

// The edit-handle commands of the menu "&Outils": each handle kind of the
// submenu "Points de contrôle" toggled on the current window's page (shown
// kinds switch the tool bar to the arrow), "Cacher les points de contrôle",
// and the arrow keys that move the selected handles. Each toggle is enabled
// while the score neither plays nor records and checked while its kind is shown.
class ControlPointCommands {
public:
    static void Register(CMainFrame& frame);
    // The toggle of one kind's command on the current view.
    static void Toggle(int command);
    // "Cacher les points de contrôle": every handle of the current view goes
    // and no kind is shown any more.
    static void HideAll();
};
