#pragma once

class DocStaff;
class Document;
class GenericNote;
class Measure;
class MeasureStaff;
class MeasureStaffCrd;
struct PasteContext;
struct PasteSource;

// Where a copied object goes: the measure and the document staff of the paste
// target that stand to the caret's measure and staff as the object's source
// measure and staff stand to the first copied measure and staff.

// Sets the result's document staff: the target's when the material lies on
// one staff, else the staff that lies as many staves below the target's as
// the source staff lies below the first copied one; null when the staves run out.
void MapTargetDocStaff(const PasteSource& source, const MeasureStaffCrd& sourceCrd,
                       const MeasureStaffCrd& target, MeasureStaffCrd& result);
// Sets the result's measure: the target's measure moved forward by the
// source measure's distance from the first copied measure, in document
// order; null when the measures run out.
void MapTargetMeasure(const PasteSource& source, const MeasureStaffCrd& sourceCrd,
                      const MeasureStaffCrd& target, MeasureStaffCrd& result);
// Both mappings, then the result's measure staff, system and page; false when
// the object has no target. Every pass of a paste maps each of its objects
// here: an object whose staff falls below the last staff sets the context's
// staffPastLast, for which the paste is refused.
bool MapPasteTarget(PasteContext& context, const MeasureStaffCrd& sourceCrd, const MeasureStaffCrd& target,
                    MeasureStaffCrd& result);
// Moves the coordinate to its document staff in the next measure of the
// document; the measure (and measure staff) become null when there is none.
void AdvanceToNextMeasure(MeasureStaffCrd& crd);
// Completes the coordinate's system and page from its measure and its
// measure staff from the measure and the document staff.
void CompleteMeasureStaffCrd(MeasureStaffCrd& crd);
// The number of `measure` minus the number of `from` (0 when either is
// missing): a multi-measure rest counts for every measure it stands for.
int MeasureNumberDistance(Measure* measure, Measure* from);
// The measure `distance` measures after the measure in document order (the
// measure itself for 0 or less); null when the measures run out.
Measure* MeasureAfter(Measure* measure, int distance);
// The place of a document staff among the document's staves, counted from 0; -1 when it is not there.
int DocStaffIndex(Document* document, DocStaff* docStaff);
// The document staff `steps` staves after (before, for negative steps) the
// given one; null when the staves run out.
DocStaff* DocStaffAfter(Document* document, DocStaff* docStaff, int steps);
// The document staff of the measure staff that holds the note's chord.
DocStaff* DocStaffOfNote(GenericNote* note);
