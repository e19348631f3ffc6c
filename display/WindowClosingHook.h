#pragma once

class WindowZuna;

// Run first thing when a score window is destroyed, while its pool, sheet and
// port still exist: the clipboard forgets (or ends a cut pending in) the
// window it copied from. Installed by the clipboard; null for none. Further
// listeners (a drag running in the window) are added beside it and run after.
using WindowClosingHook = void (*)(WindowZuna* window);
void SetWindowClosingHook(WindowClosingHook hook);
// Adds a listener once; a listener already added is not added again.
void AddWindowClosingListener(WindowClosingHook listener);
void RunWindowClosingHook(WindowZuna* window);
