#include "edit/ClipboardLists.h"

#include "store/MemoryManager.h"

namespace {
// A closed step, undo or redo of the source document invalidates the lists.
void AfterStep() {
    if (!ClipboardLists::Exists()) return;
    ClipboardLists& lists = ClipboardLists::Instance();
    MemoryManager* manager = MemoryManager::Instance();
    if (lists.Source() && manager && manager->CurrentPoolOrNull() == lists.Source() && !lists.Keeping())
        ClearClipboardLists();
}
} // namespace

ClipboardLists::ClipboardLists() {
    MemoryManager::AddAfterStepHook(&AfterStep);
}

ClipboardLists& ClipboardLists::Instance() {
    if (!_instance) _instance = new ClipboardLists;
    return *_instance;
}

void ClipboardLists::Destroy() {
    delete _instance;
    _instance = nullptr;
}

bool ClipboardLists::IsNotEmpty() const {
    return groupMembers.IsNotEmpty() || voiceSymbols.IsNotEmpty() || dynamics.IsNotEmpty() ||
           staffTexts.IsNotEmpty() || graphicObjects.IsNotEmpty() || pageTexts.IsNotEmpty() ||
           hairpins.IsNotEmpty() || slurs.IsNotEmpty() || pastedVoices.IsNotEmpty() ||
           graceVoices.IsNotEmpty() || tieNotes.IsNotEmpty() || velocities.IsNotEmpty() ||
           beams.IsNotEmpty() || tuplets.IsNotEmpty() || chordSymbols.IsNotEmpty() || stems.IsNotEmpty();
}

void ClearClipboardLists() {
    ClipboardLists& lists = ClipboardLists::Instance();
    for (Selection* list :
         {&lists.groupMembers, &lists.voiceSymbols, &lists.dynamics, &lists.staffTexts, &lists.graphicObjects,
          &lists.pageTexts, &lists.hairpins, &lists.slurs, &lists.pastedVoices, &lists.graceVoices})
        list->Clear();
    lists.tieNotes.Clear();
    lists.velocities.Clear();
    lists.beams.Clear();
    lists.tuplets.Clear();
    lists.chordSymbols.Clear();
    lists.stems.Clear();
    lists.SetSource(nullptr);
}
