#pragma once

#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "edit/PairRing.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/MeasureCrd.h"

class NewMemoryPool;

// The working state of the internal music clipboard, from program start to
// exit: the selections of copied objects by kind, the shared cursor over the
// group members, the rings that map source objects to their copies while a
// paste runs, the velocities of cut notes and two scratch coordinates.
//
// The lists name objects of the document they were copied from. Any edit step
// of that document other than a paste (an eraser click, a deletion, a drag,
// undo, redo) may free what they name, so every closed step of the source
// document's pool empties them, unless a paste keeps them (KeepDuringPaste).
class ClipboardLists {
public:
    // Made on first use; the program destroys it once, at exit, before the
    // registry of tracked allocations goes.
    static ClipboardLists& Instance();
    static bool Exists() { return _instance != nullptr; }
    static void Destroy();

    SelectionIterator groupCursor;
    Selection groupMembers;
    Selection voiceSymbols;
    Selection dynamics;
    Selection staffTexts;
    Selection graphicObjects;
    Selection pageTexts;
    Selection hairpins;
    Selection slurs;
    Selection pastedVoices;
    Selection graceVoices;
    PairRing<TieNotePairElem> tieNotes;
    PairRing<VelocityElem> velocities;
    PairRing<BeamPairElem> beams;
    PairRing<TupletPairElem> tuplets;
    PairRing<ChordSymbolPairElem> chordSymbols;
    PairRing<StemPairElem> stems;
    DocStaffCrd scratchStaff{nullptr, nullptr};
    MeasureCrd scratchMeasure{nullptr, nullptr, nullptr, nullptr};

    // The pool of the document the lists were filled from (copy and cut set it).
    void SetSource(NewMemoryPool* pool) { _source = pool; }
    NewMemoryPool* Source() const { return _source; }
    // While set, the closed steps of the source document keep the lists (a paste).
    void KeepDuringPaste(bool keep) { _keep = keep; }
    bool Keeping() const { return _keep; }
    // Whether any list or ring holds something.
    bool IsNotEmpty() const;

private:
    ClipboardLists();
    static inline ClipboardLists* _instance = nullptr;
    NewMemoryPool* _source = nullptr;
    bool _keep = false;
};

// Empties every list and ring of the clipboard, the velocities of cut notes too.
void ClearClipboardLists();
