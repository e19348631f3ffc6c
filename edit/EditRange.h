#pragma once

#include "model/structure/coordinates/SystemCrd.h"

class GraphicPort;
class WindowZuna;
class WRegion;

// The program-wide record that every command acting on the marked area sets
// before it asks the selection builders for objects: the first and the last
// system to consider, the score window with its port, the port's selection
// region at the time of the call and whether the tool bar shows all voices.
// The record owns nothing: the region stays the port's and the window's next
// update may delete it, so every command sets the range anew before it builds.
class EditRange {
public:
    static const SystemCrd& From() { return _from; }
    static const SystemCrd& To() { return _to; }
    static GraphicPort* Port() { return _port; }
    static WRegion* Region() { return _region; }
    static WindowZuna* Window() { return _window; }
    static bool AllVoices() { return _allVoices; }

    // Copies the two coordinates, stores the window, its port and the port's
    // current selection region, reads the tool bar's voice filter and returns
    // the all-voices flag. The drawn-object cache is left alone.
    static bool Set(const SystemCrd& from, const SystemCrd& to, WindowZuna* window);
    // Sets the range to the first and the last system of the window's current page.
    static bool SetToCurrentPage(WindowZuna* window);
    // Replaces the region that the builders test against (the record still
    // owns nothing); null leaves them without an area.
    static void SetRegion(WRegion* region) { _region = region; }
    // Back to the empty record of start-up.
    static void Reset();

private:
    static SystemCrd _from;
    static SystemCrd _to;
    static GraphicPort* _port;
    static WRegion* _region;
    static WindowZuna* _window;
    static bool _allVoices;
};

// The name by which the commands set the range.
inline bool SetEditRange(const SystemCrd& from, const SystemCrd& to, WindowZuna* window) {
    return EditRange::Set(from, to, window);
}
