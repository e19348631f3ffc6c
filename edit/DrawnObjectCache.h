#pragma once

class GraphicPort;
class Selection;
class WindowSheet;

// The objects drawn in the current window's sheet, as the selection builders
// read them: filled on the first build after it was invalidated and reused by
// the later builds of the same command. Every edit command discards it when
// it has changed the score (FlushPendingRedraws), and so does the close of
// every edit step, so that the next build reads the sheet again, which by
// then shows the edit. It draws nothing itself.
class DrawnObjectCache {
public:
    // The cache's selection, made empty on first use.
    static Selection& Get();
    // The cache, filled on its first use after it was invalidated with the
    // objects that the sheet has drawn in the port's selection area (none
    // without a sheet or an area).
    static Selection& InSelectionArea(GraphicPort* port, WindowSheet* sheet);
    static bool IsValid() { return _valid != 0; }
    static void SetValid() { _valid = 1; }
    // Frees every element and clears the valid byte.
    static void Flush();
    // Frees the cache itself; the program does it once, at exit.
    static void Destroy();

private:
    static Selection* _cache;
    static unsigned char _valid;
};

// What the edit commands call after their operations, before the window's
// update. Every closed edit step, undo and redo empties the cache as well
// (the cache installs itself with the memory manager when first used), so a
// drawn object freed by an edit is never read from it.
inline void FlushPendingRedraws() {
    DrawnObjectCache::Flush();
}
inline void ClearRegionObjectCache() {
    DrawnObjectCache::Flush();
}
