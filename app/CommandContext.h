#pragma once

class CZunaWinView;

// The command context every handler reads: the current score window, as the
// view that embeds it, or null when no score window exists. The command
// handlers of the main frame take it here rather than through
// WindowZuna::instance, so that they reach the framework view too.
class CommandContext {
public:
    static CZunaWinView* CurrentView();

    // Makes the score window of the main frame's active child current again,
    // with its pool, or another child's when none is active; with no score
    // window left, none is current. The leaving window (one the framework
    // is closing) is never chosen, and stops being the edit step listener.
    static void RestoreCurrentView(const CZunaWinView* leaving = nullptr);
};
