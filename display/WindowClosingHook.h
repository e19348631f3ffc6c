#pragma once

class WindowZuna;

// Run first thing when a score window is destroyed, while its pool, sheet and
// port still exist: the clipboard forgets (or ends a cut pending in) the
// window it copied from. Installed by the clipboard; null for none.
using WindowClosingHook = void (*)(WindowZuna* window);
void SetWindowClosingHook(WindowClosingHook hook);
void RunWindowClosingHook(WindowZuna* window);
