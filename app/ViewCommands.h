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
    // The on-screen steps of "Zoom +" and "Zoom -".
    static constexpr int16_t kZoomSteps[] = {21, 42, 63, 105, 146, 208, 416};

    static void Register(CMainFrame& frame);
    // The next step above the zoom, or the zoom itself when none is above.
    static int16_t NextZoomStep(int16_t zoom);
    // The step below the zoom, or the zoom itself when none is below.
    static int16_t PreviousZoomStep(int16_t zoom);
    // The zoom list's entry for an on-screen percentage: the fixed entry that
    // has it, else "Autre".
    static int16_t ChoiceOfZoom(int16_t zoom);
    // The zoom list's entry for a zoom that "Zoom +" or "Zoom -" reached: the
    // steps walk the entries from "Aperçu" to "400", one step for each, so a
    // step's entry is its place among the steps (the smallest step, below the
    // "Aperçu" entry's own percentage, is "Aperçu" too); any other zoom's
    // entry is ChoiceOfZoom's.
    static int16_t ChoiceOfStep(int16_t zoom);
    // Sets the current window's zoom to an on-screen percentage and its choice by value.
    static void ZoomTo(int16_t zoom);
    // Sets the current window's zoom to an on-screen percentage and its choice.
    static void ZoomTo(int16_t zoom, int16_t choice);
};
