#include "edit/ClipboardLists.h"
#include "platform/HookSlots.h"

#include "display/WindowClosingHook.h"
#include "display/WindowZuna.h"
#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/StepHooks.h"

#include <algorithm>

namespace {

constexpr const char* kClipboardListsModule = "ZunaClipboard";

PendingCutDeleter gDeleter = nullptr;
[[maybe_unused]] const bool kSlotInClipboardLists =
    HookSlots::Register("pending-cut deleter", [] { return gDeleter != nullptr; });

bool PoolAlive(NewMemoryPool* pool) {
    MemoryManager* manager = MemoryManager::_instance;
    return manager && pool &&
           std::find(manager->Pools().begin(), manager->Pools().end(), pool) != manager->Pools().end();
}

bool SourcePoolIsCurrent(const ClipboardLists& lists) {
    MemoryManager* manager = MemoryManager::_instance;
    NewMemoryPool* pool = lists.sourceWindow ? lists.sourceWindow->GetPool() : lists.Source();
    return manager && pool && manager->CurrentPoolOrNull() == pool;
}

void ClosingWindow(WindowZuna* window) {
    if (ClipboardLists::Exists() && ClipboardLists::Instance().sourceWindow == window)
        ForgetClipboardSource();
}

} // namespace

// A closed step, undo or redo of the source document. The lists stay: a
// paste takes from them only what still stands where it was copied
// (ClipboardReferencesAreLive), so that an edit of other music leaves the
// copy to paste as often as wanted. Only a step that changed the document
// replaces the cut's step as the one Undo takes back: one that changed
// nothing (a cut that took nothing, a command that found nothing to change)
// leaves the step before it to Undo and Redo.
void ClipboardAfterStep() {
    if (!ClipboardLists::Exists()) return;
    ClipboardLists& lists = ClipboardLists::Instance();
    if (!SourcePoolIsCurrent(lists)) return;
    const StepEvent event = LastStepEvent();
    if (lists._cutStepOpen) {
        // The cut's own step: the lists now name what it took out.
        lists._cutStepOpen = false;
        lists._cutIsLastStep = event == StepEvent::Closed && lists.IsNotEmpty();
        lists._cutUndone = false;
        return;
    }
    switch (event) {
    case StepEvent::Discarded:
        break;
    case StepEvent::Closed:
        // A new step: the cut can no longer be undone, nor redone. The lists
        // of an undone cut were kept for its Redo alone: they go with it, so
        // that a paste inserts nothing, as right after the Undo.
        if (lists._cutUndone) ClearClipboardLists();
        lists._cutIsLastStep = false;
        lists._cutUndone = false;
        break;
    case StepEvent::Undone:
        if (lists.pendingCut && lists._cutIsLastStep) {
            // The cut is undone: its objects are back in the score. The
            // lists are kept for the Redo, which takes the objects out again
            // and gives them back to the clipboard (EndPendingCut switches
            // that Redo off whenever the lists go first).
            lists._cutIsLastStep = false;
            lists._cutUndone = true;
            lists.pendingCut = false;
        }
        break;
    case StepEvent::Redone:
        if (lists._cutUndone) {
            // The cut again: its objects are out of the score, awaiting a paste.
            lists._cutUndone = false;
            lists._cutIsLastStep = true;
            lists.pendingCut = true;
        }
        break;
    }
}

ClipboardLists::ClipboardLists() {
    MemoryManager::AddAfterStepHook(&ClipboardAfterStep);
    SetWindowClosingHook(&ClosingWindow);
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

MeasureStaff* ClipboardLists::HomeMeasureStaff(const StaffMeasureSymbol* anchor) const {
    for (const auto& [each, home] : _homes)
        if (each == anchor) return home;
    return nullptr;
}

void ClipboardLists::SetHomeMeasureStaff(StaffMeasureSymbol* anchor, MeasureStaff* home) {
    for (auto& [each, place] : _homes)
        if (each == anchor) {
            place = home;
            return;
        }
    _homes.emplace_back(anchor, home);
}

namespace {

template <class E, class Names> void DiscardWhere(PairRing<E>& ring, Names names) {
    std::vector<E*> found;
    ring.ForEach([&](E* element) {
        if (names(element)) found.push_back(element);
    });
    for (E* element : found)
        ring.Discard(element);
}

template <class E> void DiscardNaming(PairRing<E>& ring, const void* object) {
    DiscardWhere(ring, [object](E* element) {
        return static_cast<const void*>(element->GetFirst()) == object ||
               static_cast<const void*>(element->GetSecond()) == object;
    });
}

} // namespace

void ClipboardLists::ForgetPairsNaming(const void* object) {
    if (!object) return;
    DiscardNaming(beams, object);
    DiscardNaming(tuplets, object);
    DiscardNaming(stems, object);
    DiscardNaming(chordSymbols, object);
    DiscardWhere(tieNotes, [object](TieNotePairElem* element) {
        return static_cast<const void*>(element->GetFirst()->GetGenericNote()) == object ||
               static_cast<const void*>(element->GetSecond()->GetGenericNote()) == object;
    });
    DiscardWhere(velocities, [object](VelocityElem* element) {
        return static_cast<const void*>(element->GetFirst()) == object;
    });
}

void ClearClipboardLists() {
    ClipboardLists& lists = ClipboardLists::Instance();
    for (Selection* list :
         {&lists.groupMembers, &lists.voiceSymbols, &lists.dynamics, &lists.graphicObjects, &lists.staffTexts,
          &lists.pageTexts, &lists.hairpins, &lists.slurs, &lists.pastedVoices, &lists.graceVoices})
        list->Clear();
    lists.beams.Clear();
    lists.tieNotes.Clear();
    lists.tuplets.Clear();
    lists.stems.Clear();
    lists.chordSymbols.Clear();
    lists.velocities.Clear();
    lists.ClearHomeMeasureStaves();
    lists.SetSource(nullptr);
}

void InstallPendingCutDeleter(PendingCutDeleter deleter) {
    gDeleter = deleter;
}

void EndPendingCut() {
    ClipboardLists& lists = ClipboardLists::Instance();
    WindowZuna* source = lists.sourceWindow;
    // A pending cut's objects are out of the score; an undone cut's are back
    // in it, and its Redo would take them out again. A step open in the source
    // document (a new cut there) ends that Redo when it changes anything.
    const bool cutPending = lists.pendingCut;
    const bool cutUndone = !cutPending && lists._cutUndone && source && source->CanRedo() &&
                           PoolAlive(source->GetPool()) && !source->GetPool()->InStep();
    if (cutPending) {
        Check(source != nullptr, "sourceWindow", kClipboardListsModule, __LINE__);
        Check(gDeleter != nullptr, "deleter", kClipboardListsModule, __LINE__);
    }
    // Whatever happens below, no hook may end the same cut again.
    lists.pendingCut = false;
    if ((cutPending || (cutUndone && gDeleter)) && PoolAlive(source->GetPool())) {
        MemoryManager* manager = MemoryManager::Instance();
        NewMemoryPool* current = manager->CurrentPoolOrNull();
        manager->SetCurrentPool(source->GetPool());
        // The objects the cut took out go for good within the source
        // window's last step, done or undone: its Undo and Redo stay as they
        // were (a copy changes nothing the user sees). After an undone cut
        // they go within the cut's Redo, which no longer gives them to the
        // clipboard.
        source->ChangeWithinLastStep([source] { gDeleter(source); });
        if (current) manager->SetCurrentPool(current);
    }
    lists._cutIsLastStep = false;
    lists._cutStepOpen = false;
    lists._cutUndone = false;
    ClearClipboardLists();
}

void EndPendingCutInOpenStep(Document* document) {
    if (!ClipboardLists::Exists()) return;
    ClipboardLists& lists = ClipboardLists::Instance();
    WindowZuna* source = lists.sourceWindow;
    MemoryManager* manager = MemoryManager::_instance;
    NewMemoryPool* current = manager ? manager->CurrentPoolOrNull() : nullptr;
    const bool ownOpenStep = lists.pendingCut && source && source->GetDocument() == document && gDeleter &&
                             current && current == source->GetPool() && current->InStep();
    if (ownOpenStep) {
        // The open step takes the cut objects with it: its Undo stays, and
        // gives back the score as it stood before the step.
        lists.pendingCut = false;
        gDeleter(source);
    }
    EndPendingCut();
}

void ForgetClipboardSource() {
    if (!ClipboardLists::Exists()) return;
    ClipboardLists& lists = ClipboardLists::Instance();
    EndPendingCut();
    lists.sourceWindow = nullptr;
}
