#pragma once

class CMainFrame;

// The handlers of the menu "Partition" whose operations exist: the two
// commands of "Centrage automatique" spread the systems of the current score
// window's current page over its usable height, "Systèmes" their tops only,
// "Portées" their tops, heights and staves; each runs in one edit step
// followed by a full redraw. The measure commands with a dialog run through
// TaskMeasure.
class ScoreCommands {
public:
    static void Register(CMainFrame& frame);
    static void CenterSystems(bool staves);
};
