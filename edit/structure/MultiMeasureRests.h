#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class Measure;
class MultiMeasure;
class WindowSheet;

// Runs of consecutive empty measures shown as one multi-measure rest (a
// MultiMeasure with a MultiPause on every staff), and their expansion back
// into ordinary measures around every measure command: a command expands
// them all first, does its work on ordinary measures and collapses the runs
// again when there were any. A multi-measure rest neither starts nor joins a
// run, so collapsing never deletes one, nor a measure that holds music.
// Inside the caller's edit step; a null sheet means that no window shows the
// score.

// Every run of two or more empty measures that nothing sets apart (a note, a
// tempo mark, a clef change, another key or meter, a barline, a text, a
// dynamic, a spanner's or an ending's anchor: a merge would delete them) becomes a
// multi-measure rest standing for them; the numbers are renewed after each.
void CollapseMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document);
// Collapses when the last expansion expanded any.
void RecollapseMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document);
// Every multi-measure rest becomes as many empty measures as it stands for,
// the last one keeping its end barline; the rests that were collapsed are not
// made again. Remembers whether it expanded any.
void ExpandMultiMeasureRests(GraphicPort* port, WindowSheet* sheet, Document* document);
// Whether the last expansion expanded a multi-measure rest.
bool MultiMeasureRestsWereExpanded();

// Whether the measure may start a run: an ordinary measure without chords
// and with plain barlines on both sides.
bool IsRestRunStart(Measure* measure);
// Whether the candidate may join the run that starts at `first`.
bool CanJoinRestRun(Document* document, Measure* first, Measure* candidate);
bool KeyInForceDiffers(Measure* first, Measure* candidate);
bool MeterDiffers(Measure* first, Measure* candidate);
// Whether the measure holds a measure symbol or a staff symbol other than a
// clef, key or time signature.
bool HoldsMarkings(Measure* measure);
bool BarlineBlocksRestRun(Document* document, Measure* candidate);
bool HasClefChange(Measure* measure);
// The measure stands for `count` measures from now on: a multi-measure rest
// takes its place with its values, symbols, measure staves and time
// elements, a MultiPause on every staff, and its voices' rests deleted.
MultiMeasure* ReplaceWithMultiMeasure(GraphicPort* port, WindowSheet* sheet, Document* document,
                                      Measure* measure, int32_t count);
// The multi-measure rest becomes an ordinary measure (plain barlines) with
// its symbols and measure staves, its MultiPauses deleted.
Measure* ReplaceMultiMeasureWithMeasure(WindowSheet* sheet, Document* document, MultiMeasure* rest);
