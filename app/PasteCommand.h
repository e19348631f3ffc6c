#pragma once

class CMainFrame;

// Edit > "Coller" (Ctrl+V, Shift+Insert, the tool bar's paste button): the
// clipboard's music goes into the current score window at its insertion
// caret, as one edit step, and the window is redrawn in full. A paste that a
// full measure refuses ("Impossible de coller, la mesure est pleine!"), that
// would put music into a multi-measure rest ("Impossible de coller, la mesure
// fait partie d'une pause multiple!") or that cannot be made ("Opération
// 'Coller' invalide") leaves the document as it was. Nothing happens before a copy, after the copied document
// closed, or while no caret stands on a staff.
class PasteCommand {
public:
    static void Register(CMainFrame& frame);
    static void Paste();
};
