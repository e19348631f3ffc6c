#pragma once

#include <cstdint>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class Claf;
class ClafSignature;
class TimeSignature;
class WindowSheet;
class WindowZuna;

// "Suppression de mesures": a run of consecutive measures goes with
// everything it holds and the gap closes: the following measures move up
// through the systems, systems and pages left empty go. What the run carried
// for the music after it is carried over: a new first measure of the document
// gets the clef, key and time signature in force; the key signature after the
// run is rebuilt against the key before it; the measure after the run shows
// the meter it is played in and the tempo in force there stays in force;
// ties across the run's edges are removed first, each first note getting its
// note-off and each last note its note-on. Inside the caller's edit step; a
// null sheet means that no window shows the score.

enum class MeasureDeletionResult {
    Deleted,
    // The run covers every measure: nothing is changed, and the caller shows
    // "Impossible de supprimer toutes les mesures d'un document!".
    RefusedEveryMeasure,
};

// `count` measures from the measure numbered `number`, ordinary measures
// (the callers expand multi-measure rests first). A count of 0 fails with
// "n", a number no measure carries with "mis".
MeasureDeletionResult DeleteMeasures(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t count,
                                     int16_t number);
// The same on the score window's port, sheet and document.
MeasureDeletionResult DeleteMeasures(WindowZuna* window, int16_t count, int16_t number);
// Before the old first measure goes: every staff of the new first measure
// gets the clef in force (unless it has a start clef), the key signature in
// force (unless it has one) and the time signature in force (unless it has
// one), copied from the nearest earlier measure that has one; a kind found
// nowhere adds nothing. Null measures fail with
// "oldFirstMeasure && newFirstMeasure".
void CarryStartSymbolsToNewFirstMeasure(GraphicPort* port, Document* document, Measure* oldFirst,
                                        Measure* newFirst);
void CarryClefToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* measureStaff);
void CarryKeySignatureToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* measureStaff);
void CarryTimeSignatureToMeasureStaff(GraphicPort* port, Document* document, MeasureStaff* measureStaff);
// The clef in force at the end of the measure on the staff: the last clef of
// its measure staff, or null. Null arguments fail with "m && ds".
Claf* FindClafOfStaff(Measure* measure, DocStaff* docStaff);
// The first key signature of the staff in the measure; one without a glyph
// is taken out and deleted on the spot, and null returned.
ClafSignature* FindKeySignatureOfStaff(Document* document, Measure* measure, DocStaff* docStaff);
TimeSignature* FindTimeSignatureOfStaff(Measure* measure, DocStaff* docStaff);
