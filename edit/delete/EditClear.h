#pragma once

#include <cstdint>
#include <vector>

class Dinamiche;
class Document;
class GraphicPort;
class Hairpin;
class MeasureStaffText;
class MovingClaf;
class Note;
class PageText;
class Pause;
class Slur;
class WindowSheet;
class WindowZuna;

// Edit > "Effacer": deletes what the user has selected in the score window,
// kind by kind, inside the command's one edit step.

// The selected objects of each kind, in selection order. Notes are those
// whose heads lie in the selection area (a chord half inside it loses only
// those); a chord that loses its last note goes with it.
struct ClearSelectionLists {
    std::vector<Note*> notes;
    std::vector<Pause*> rests;
    std::vector<MovingClaf*> clefChanges;
    std::vector<Dinamiche*> dynamics;
    std::vector<MeasureStaffText*> staffTexts;
    std::vector<Hairpin*> hairpins;
    std::vector<Slur*> slurs;
    std::vector<PageText*> pageTexts;
};

// Deletes the lists' objects in this order: notes and rests (of the voice, or
// of every voice with allVoices), clef changes, dynamics, staff texts,
// hairpins, slurs, page texts; each hairpin and slur once. Returns whether a
// clef change went, after which the window must be redrawn in full.
bool DeleteSelectionByKind(GraphicPort* port, WindowSheet* sheet, Document* document,
                           const ClearSelectionLists& lists, int16_t voice, bool allVoices);

// The objects of the window's selection area, collected from what its sheet
// has drawn there: the notes of every chord of the voice (every voice when
// the tool bar shows them all) drawn in the area, the rests of the voice,
// and the clef changes, dynamics, staff texts, hairpins, slurs and page texts
// drawn in the area.
ClearSelectionLists CollectClearSelection(GraphicPort* port, WindowSheet* sheet, int16_t voice);

// Deletes the slurs and tuplets whose handle sets have a selected handle in
// the window: the set leaves the window first, then its symbol goes.
void DeleteSelectedHandleObjects(WindowZuna* window);
// Every handle of the window leaves it: painted out, unlinked and destroyed.
void RemoveWindowControlPoints(WindowZuna* window);
// The edit targets of the control-point commands (their tool bar buttons),
// which the tools keep: they install the clearing at start-up; without it
// there is none to clear.
void InstallClearEditTargets(void (*clearEditTargets)());
// Clears the edit targets through what was installed; nothing without it.
void ClearEditTargets();

// The whole command on the window: caret hidden, the objects of selected
// handles deleted, every handle removed and the edit targets cleared, the
// selection deleted kind by kind; with automatic spacing, the measures whose
// voices lost a chord or rest laid out again by time (RespaceRetimedMeasures).
// True when a clef change went or measures were laid out again: the caller
// then redraws the window in full once the edit step is closed, else it
// updates it.
bool EditClear(WindowZuna* window, int16_t voice);
