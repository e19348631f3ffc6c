#pragma once

#include "edit/clipboard/PasteContext.h"

#include <cstdint>

class Beam;
class GraphicPort;
class MeasureStaffCrd;
class WindowZuna;

// The body of Edit > "Coller": the music the clipboard names in the source
// document is cloned into the target window's document at its caret, kind by
// kind (chords and rests, then ties, staff texts, page texts, hairpins, slurs
// and dynamics), then the pasted voices are respaced, their grace notes timed
// again and the new beams put in order and fitted. The caller runs it inside
// one edit step and, when it does not report Pasted, rolls that whole step
// back, so that a refused paste leaves the document as it was.
enum class PasteResult {
    Pasted,
    Nothing,          // no clipboard content, or no caret on a measure staff
    MeasureFull,      // a symbol would overfill a measure where it does not stand last
    MultiMeasureRest, // a chord or rest would go into a multi-measure rest
    PastLastStaff,    // a copied staff's music, marks, texts or drawings would fall below the last staff
    Invalid,          // copied music that an edit took out of the score since, or a cross-staff stem
                      // that would span two measures
};

struct PasteRequest {
    PasteSource source;
    const MeasureStaffCrd* caret = nullptr; // the caret's measure staff in the target document
    int32_t caretPosition = 0;              // thousandths of the measure's usable width
    int32_t x = 0;                          // the pointer, from the page's left margin
    int32_t y = 0;                          // the pointer, from the page's top margin
    int16_t voice = 1;                      // the toolbar's voice
    bool allVoices = true;                  // the toolbar shows every voice
};

PasteResult PasteClipboard(GraphicPort* port, WindowZuna* window, const PasteRequest& request);
// The paste as one edit step of the window's (current) pool: a paste that
// does not report Pasted is rolled back at once, so that the document is
// left byte for byte as it was and the step before it is still the one that
// Undo and Redo act on. The window is to be redrawn in full afterwards.
PasteResult PasteAsOneStep(GraphicPort* port, WindowZuna* window, const PasteRequest& request);
// Whether any list of copied objects holds something.
bool ClipboardHoldsContent();

// Whether every object the clipboard names can still be reached in the source
// document (cut objects, which hang nowhere, through what held them); no
// named object is read before what holds it has been found alive.
bool ClipboardReferencesAreLive(const PasteSource& source);
// The finishing steps: the pasted voices respaced and re-filed, the new beams
// put in order (a beam left with one member gives its stem a flag again), the
// grace notes timed anew, the beams fitted.
void FinishPastedVoices(PasteContext& context);
void RetimePastedGraceVoices();
void RefitPastedBeams(PasteContext& context);
// Whether every stem of a pasted cross-staff beam holds notes of one measure only.
bool CheckPastedCrossStaffStems(PasteContext& context);
// Puts the markers of the beam in the order of their stems' and rests' positions.
void ResortBeamMarkers(Beam* beam);
