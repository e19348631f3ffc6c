#pragma once

class CZunaWinView;

// The command context every handler reads: the current score window, as the
// view that embeds it, or null when no score window exists. The command
// handlers of the main frame take it here rather than through
// WindowZuna::instance, so that they reach the framework view too.
class CommandContext {
public:
    static CZunaWinView* CurrentView();
};
