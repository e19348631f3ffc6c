#pragma once

#include <cstdint>

class DocStaff;
class Document;
class Measure;
class MeasureStaff;
class MeasureStaffCrd;
struct PasteContext;

// The passes of a paste that copy what hangs on measure staves and pages
// rather than in voices: staff texts, page texts, hairpins, slurs and
// dynamics. Each maps a copied object to its target measure and staff,
// clones it into the target document and files it in the window's sheet when
// it lies on the page the window shows. Objects without a target are left out.

// A staff text or a dynamic copied with music keeps its place among it (its
// beat, once the pasted measures are laid out); copied alone, a staff text
// stands at the paste position, its height kept.
void PasteStaffTexts(PasteContext& context, const MeasureStaffCrd& target, int32_t position);
// Every page text lands at the pointer's point on the caret's page, given
// from the page's left and top margins, moved onto the paper where its ink
// would reach off it (PageText::KeepOnPaper).
void PastePageTexts(PasteContext& context, const MeasureStaffCrd& target, int32_t x, int32_t y);
// A hairpin keeps the marks that can be placed; one without any is dropped.
void PasteHairpins(PasteContext& context, const MeasureStaffCrd& target);
// A slur is kept only when its four control anchors can be placed.
void PasteSlurs(PasteContext& context, const MeasureStaffCrd& target);
// Copied alone, a single dynamic stands at the paste position, several keep
// their offsets.
void PasteDynamics(PasteContext& context, const MeasureStaffCrd& target, int32_t position);

// The staff's place in the target document less the source staff's place in the source document.
int16_t StaffIndexDelta(PasteContext& context, DocStaff* targetStaff, DocStaff* sourceStaff);
// The measure staff of the target that stands to the slur's first pasted
// mark as the source anchor stands to the slur's first source mark; null when
// it lies outside the document.
MeasureStaff* MapSlurAnchor(PasteContext& context, Measure* sourceMeasure, const MeasureStaffCrd& mapped,
                            MeasureStaff* anchor, int16_t delta);
