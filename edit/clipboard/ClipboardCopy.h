#pragma once

#include <cstdint>

class DocStaffCrd;
class GraphicPort;
class Selection;
class WindowZuna;

// Edit > "Copier": the clipboard takes references to what the window's
// selection area holds on the window's page, kind by kind and staff by staff
// (chords and rests of the voice, or of every voice when the tool bar shows
// them all; dynamics, staff texts, free graphic objects, hairpins and slurs
// whatever the voice; the page texts once), and the two reference points
// that a paste maps onto its target: the earliest measure and the highest
// staff that hold copied material. Nothing in the score changes; the command
// opens no edit step. A cut still pending is finished first (EndPendingCut).
// The caller sets the edit range to the window's page first.
void CopySelection(GraphicPort* port, int16_t voice, WindowZuna* window);

// The collection that copy and cut share: for each document staff of the
// window's document, the six kinds in order, moved to the ends of their
// lists; then the page texts; then the reference points. The edit range is set.
void CollectClipboardSelection(int16_t voice);

// Sets firstCopiedMeasure: the measure with the lowest number among the
// collected chords, rests, dynamics, texts, graphic objects, hairpins and
// slurs (the first found on a tie); none when nothing was collected.
void FindFirstCopiedMeasure();
// Sets firstCopiedDocStaff to the highest of the staves (DocStaffElements of
// the staves that kept material, each once) and severalStaves when there are
// more than one.
void FindFirstCopiedDocStaff(Selection& staves);
// Whether document staff b lies higher on the page than a: the top of b's
// first staff is smaller than the top of a's.
bool DocStaffLiesHigher(const DocStaffCrd& a, const DocStaffCrd& b);

// Installs what the clipboard needs of the other operations (the deletion of a
// pending cut, its ending before a staff removal); copy and cut run it, and so
// may the program at start-up.
void InstallClipboardHooks();
