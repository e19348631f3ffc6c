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

// Whether the measure may start a run: an ordinary measure that holds no
// marking (HoldsMarkings) and no clef change, with plain barlines on both
// sides. A new key or meter may open a run: the rest shows it at its start,
// as a part shows a key or time change before a rest of several bars. A run
// breaks at every other marking, at its start as at its end, so that the
// marking keeps its own measure and never stands over the rests after it. A
// drawing (a free line or shape, drawn over the page rather than sung or
// played) is no marking: at a run's start it stays over the same bars of the
// rest.
bool IsRestRunStart(Document* document, Measure* measure);
// Whether the candidate may join the run that starts at `first`: an ordinary
// measure without marking or drawing (which the merge would delete) in the
// key and meter of `first`, with a plain start barline and a plain end
// barline unless it ends the score.
bool CanJoinRestRun(Document* document, Measure* first, Measure* candidate);
bool KeyInForceDiffers(Measure* first, Measure* candidate);
bool MeterDiffers(Measure* first, Measure* candidate);
// Whether the measure holds a measure symbol (a chord, an ending's anchor, a
// coda, a tempo mark) or a staff symbol other than a clef, key or time
// signature and a drawing (a text, a dynamic, a spanner's anchor).
bool HoldsMarkings(Measure* measure);
// Whether a staff of the measure holds a drawing (a free line or shape).
bool HoldsDrawings(Measure* measure);
// Whether the measure shows a time signature or another meter or key than
// the measure before it; the score's first measure shows no change.
bool ShowsKeyOrMeterChange(Document* document, Measure* measure);
// The two halves: another key in force than in the measure before on some
// staff; a time signature, or another meter than the measure before.
bool ShowsKeyChange(Document* document, Measure* measure);
bool ShowsMeterChange(Document* document, Measure* measure);
// Whether the measure carries a marking: what HoldsMarkings finds, a clef
// change, or a key or meter change.
bool CarriesMarking(Document* document, Measure* measure);
bool BarlineBlocksRestRun(Document* document, Measure* candidate);
bool HasClefChange(Measure* measure);
// The measure stands for `count` measures from now on: a multi-measure rest
// takes its place with its values, symbols, measure staves and time
// elements, a MultiPause on every staff, and its voices' rests deleted; its
// drawings keep their place over the bars, the rest standing for `count`
// measures of equal share.
MultiMeasure* ReplaceWithMultiMeasure(GraphicPort* port, WindowSheet* sheet, Document* document,
                                      Measure* measure, int32_t count);
// The multi-measure rest becomes an ordinary measure (plain barlines) with
// its symbols and measure staves, its MultiPauses deleted; its drawings keep
// their place over the bars it stood for, reaching on past the measure.
Measure* ReplaceMultiMeasureWithMeasure(WindowSheet* sheet, Document* document, MultiMeasure* rest);
