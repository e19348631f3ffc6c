#pragma once

#include <cstdint>

class CMainFrame;

// The handlers of the menu "&Afficher" whose operations exist: the fixed and
// fitting zooms, "Aperçu" (the print preview of whole pages), the zoom steps,
// the margins switch and the redraw button. Each zoom stores the window's zoom choice and shows it in the
// tool bar's zoom list; the fitting zooms and the steps give the keyboard focus to the score view. The
// palette items are the main frame's own.
class ViewCommands {
public:
    static void Register(CMainFrame& frame);
    // The steps of "Zoom +" and "Zoom -" are the on-screen percentages of the
    // zoom list's entries from "Aperçu" to "400" (ZoomOfChoice), so that each
    // step lands on an entry and the list shows it.
    // The next step above the zoom, or the zoom itself when none is above.
    static int16_t NextZoomStep(int16_t zoom);
    // The step below the zoom, or the zoom itself when none is below.
    static int16_t PreviousZoomStep(int16_t zoom);
    // The zoom list's entry for an on-screen percentage: the first fixed
    // entry that has it ("Normale" for 105, which "100" has too), else "Autre".
    static int16_t ChoiceOfZoom(int16_t zoom);
    // Sets the current window's zoom to an on-screen percentage and its choice
    // by value; an entry already chosen that has that zoom stays chosen.
    static void ZoomTo(int16_t zoom);
};
