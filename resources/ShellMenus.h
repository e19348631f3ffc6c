#pragma once

// The shell's menus (ui::MenuResource): 128, the main frame's menu while no
// document is open, and 129, the document menu. Registered once at start-up,
// before the main frame loads them.
void RegisterShellMenus();
