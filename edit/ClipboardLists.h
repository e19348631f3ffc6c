#pragma once

#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "edit/PairRing.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/MeasureCrd.h"

#include <utility>
#include <vector>

class Document;
class MeasureStaff;
class NewMemoryPool;
class StaffMeasureSymbol;
class WindowZuna;

// The working state of the internal music clipboard, from program start to
// exit: the selections of copied objects by kind, the shared cursor over the
// group members, the rings that map source objects to their copies while a
// paste runs, the velocities of cut notes, the window the lists were filled
// from, whether a cut is pending, and the reference points of the copied
// material (the highest staff and the earliest measure).
//
// States: empty; copied (the lists name objects that stay in the source
// score); cut pending (the lists name objects that a cut took out of the
// score and that the clipboard owns until the cut is finished, which deletes
// them).
// - copied: the lists stay through the steps, undos and redos of the source
//   document; a paste takes from them only what still stands in the score
//   where it was copied, and refuses when some of it is gone;
// - cut pending: the cut objects stay out of the score through other edits
//   and their undos, and can be pasted again and again; the cut ends at the
//   next copy or cut, a structure edit (EndPendingCutInOpenStep), a
//   part extraction, or the closing of the source window. Undoing the cut
//   itself puts its objects back into the score; the lists are kept for the
//   Redo, which takes them out again and makes the cut pending once more,
//   and meanwhile hold nothing to paste (CutIsUndone). Whatever empties the
//   lists while that Redo is still possible switches it off, for it would
//   take the objects out with nothing to own them. A cut that took nothing
//   changes nothing: the step before it stays the one Undo and Redo act on.
class ClipboardLists {
public:
    // Made on first use; the program destroys it once, at exit, before the
    // registry of tracked allocations goes.
    static ClipboardLists& Instance();
    static bool Exists() { return _instance != nullptr; }
    static void Destroy();

    SelectionIterator groupCursor;
    // Plain ListElems holding the measure staff of each member of a cut group
    // of graphic objects, in detach order.
    Selection groupMembers;
    // VoiceSymbolElements of the copied chords (grace chords too) and rests.
    Selection voiceSymbols;
    // DinamicheElements of dynamics marks, measure-staff texts and free graphic objects.
    Selection dynamics;
    Selection staffTexts;
    Selection graphicObjects;
    // PageTextElements of the current page's texts.
    Selection pageTexts;
    // HairpinElements and SlurElements: the spanner and the measure staff of
    // the anchor through which it was collected.
    Selection hairpins;
    Selection slurs;
    // Voices touched by a paste and voices with pasted grace notes; empty
    // outside a paste.
    Selection pastedVoices;
    Selection graceVoices;
    PairRing<TieNotePairElem> tieNotes;
    // Each cut note that had a note-on event, with its velocity; first match wins.
    PairRing<VelocityElem> velocities;
    PairRing<BeamPairElem> beams;
    PairRing<TupletPairElem> tuplets;
    PairRing<ChordSymbolPairElem> chordSymbols;
    PairRing<StemPairElem> stems;

    // The window whose document the clipboard names: set by copy and cut,
    // null at start and once that window closes. Nothing is pasted while it
    // is null.
    WindowZuna* sourceWindow = nullptr;
    // The lists name objects a cut took out of the score; they await deletion.
    bool pendingCut = false;
    // The highest document staff that holds collected material, the collected
    // measure with the lowest number (none when nothing was collected), and
    // whether the material lies on more than one document staff.
    DocStaffCrd firstCopiedDocStaff{nullptr, nullptr};
    MeasureCrd firstCopiedMeasure{nullptr, nullptr, nullptr, nullptr};
    bool severalStaves = false;

    // The measure staff that an anchor of a cut hairpin or slur hung on before
    // the cut took it off (the anchors' records have no room for it); null
    // for an anchor the cut did not take off. Emptied with the lists.
    MeasureStaff* HomeMeasureStaff(const StaffMeasureSymbol* anchor) const;
    void SetHomeMeasureStaff(StaffMeasureSymbol* anchor, MeasureStaff* home);
    void ClearHomeMeasureStaves() { _homes.clear(); }

    // Drops every pair of the paste's tables (beams, tuplets, stems, chord
    // symbols, tied notes) and every velocity record that names the object, a
    // source or a copy about to be freed: no entry outlives what it names.
    void ForgetPairsNaming(const void* object);

    // The pool of the document the lists were filled from; null once they were
    // emptied. Copy and cut set it with the source window.
    void SetSource(NewMemoryPool* pool) { _source = pool; }
    NewMemoryPool* Source() const { return _source; }
    // Set while a paste runs, from before its step opens until after it has
    // closed (the lists and a pending cut stay through every step anyway).
    void KeepDuringPaste(bool keep) { _keep = keep; }
    bool Keeping() const { return _keep; }
    // Whether any list or ring holds something.
    bool IsNotEmpty() const;

    // Called by the cut inside its own step: the closing of that step keeps
    // the lists, and an undo of it is known as the undo of the cut.
    void NoteCutStep() { _cutStepOpen = true; }
    // Whether the last step of the source window is the cut (nothing else
    // stepped in that window since).
    bool CutIsLastStep() const { return _cutIsLastStep; }
    // Whether the source window's Redo is the cut, undone: the lists wait
    // for it and hold nothing to paste.
    bool CutIsUndone() const { return _cutUndone; }

private:
    ClipboardLists();
    friend void ClipboardAfterStep();
    friend void EndPendingCut();
    static inline ClipboardLists* _instance = nullptr;
    NewMemoryPool* _source = nullptr;
    std::vector<std::pair<const StaffMeasureSymbol*, MeasureStaff*>> _homes;
    bool _keep = false;
    bool _cutStepOpen = false;
    bool _cutIsLastStep = false;
    bool _cutUndone = false;
};

// Marks a paste in progress: make it before the paste's step opens
// (BeginEdit) and let it go after the step has closed (EndEdit).
class KeepClipboardForPaste {
public:
    KeepClipboardForPaste() { ClipboardLists::Instance().KeepDuringPaste(true); }
    ~KeepClipboardForPaste() { ClipboardLists::Instance().KeepDuringPaste(false); }
    KeepClipboardForPaste(const KeepClipboardForPaste&) = delete;
    KeepClipboardForPaste& operator=(const KeepClipboardForPaste&) = delete;
};

// Empties every list and ring of the clipboard, the velocities of cut notes
// too (they name notes of the source document); the source pool is forgotten.
// The source window, the pending-cut flag and the reference points stay.
// Never run it on a pending cut without finishing it: use EndPendingCut.
void ClearClipboardLists();

// Ends the clipboard's hold on its source document: a pending cut is finished
// in the source window's pool within that window's last step, done or undone
// (WindowZuna::ChangeWithinLastStep), so that its Undo and Redo stay as they
// were; an undone cut's objects go within its Redo. Then the lists are
// emptied and pendingCut cleared. The source window stays. Nothing pending:
// only the lists are emptied.
void EndPendingCut();

// Ends the clipboard's hold from within an open step of the document: before
// a structure edit (measures, staves, pages or systems deleted) frees what the
// lists may name, or when a new cut is made in the window of the pending one.
// A cut pending in that document is finished inside the open step (recorded
// with it, so that its Undo gives back every byte it let go); one pending
// elsewhere ends as EndPendingCut ends it. The lists are emptied in any case.
void EndPendingCutInOpenStep(Document* document);

// Forgets the source window (its document is going): a pending cut is ended
// first, then sourceWindow becomes null.
void ForgetClipboardSource();

// The deletion of what a pending cut took out, run by EndPendingCut in the
// source window's pool; the clipboard's cut module installs it at start-up
// (and on first use of a cut). Without it a pending cut cannot exist.
using PendingCutDeleter = void (*)(WindowZuna* sourceWindow);
void InstallPendingCutDeleter(PendingCutDeleter deleter);
