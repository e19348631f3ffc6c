#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class Note;
class Staff;
class System;
class WindowSheet;

// Whole staff groups taken out of a score: in every system their staves go
// with their measure staves, voices and symbols, the staves below move up,
// connection signs lose the ends on them (a sign left without ends goes),
// the notes they contributed to chords of other staves are deleted, slurs
// that touch them go; then their document staves and the groups themselves
// with their text anchors. The staves are numbered again. Inside the
// caller's edit step.
void RemoveStaves(GraphicPort* port, WindowSheet* sheet, Document* document,
                  const std::vector<AllStaff*>& groups);
// One staff of a system: connection ends, its notes (collected first, so that
// the chord symbols, stems and chords that go with them leave no walk
// dangling), the slurs on its measure staves, the measure staves, and its
// link to its document staff.
void RemoveStaffContents(GraphicPort* port, WindowSheet* sheet, Document* document, System* system,
                         Staff* staff);
// The slurs with an anchor on the measure staff, collected first and each
// deleted once.
void DeleteSlursOnMeasureStaff(WindowSheet* sheet, Measure* measure, MeasureStaff* measureStaff);
// Deletes the note when its voice has that number, as the note deletion does
// (its tied partners sounding on their own again) but without drawing
// anything again or re-deriving later accidentals: its staff or page is
// going, and may already be out of the document; otherwise nothing.
void DeleteNoteQuietly(GraphicPort* port, WindowSheet* sheet, Document* document, Note* note, int16_t voice);
// The clipboard finishes a cut left pending and empties its lists before
// structure goes (it may name objects of the staves removed); it installs
// that step here. Without it there is no clipboard and nothing to finish.
using PendingCutFinisher = void (*)(Document* document);
void InstallPendingCutFinisher(PendingCutFinisher finisher);
// Runs the installed finisher on the document whose structure is about to go;
// nothing without one. Every structure edit that destroys objects calls it first.
void FinishPendingCutBeforeStructureEdit(Document* document);
// Installs the per-staff removal that the staff entries run when they are
// destroyed; run at start-up.
void InstallStaffRemoval();
