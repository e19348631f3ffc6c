#pragma once

// Whether a current score window exists, as the shell's update rules and idle
// pass ask it. The score window (with its document's pool, sheet and drawing)
// is not part of this build, so there never is one: every shell step that works
// on it stays idle, and the commands that need it wait for it (CommandGates).
// When the score window lands this asks its current-window global.
inline bool HasCurrentScoreWindow() {
    return false;
}
