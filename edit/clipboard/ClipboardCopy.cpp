/*
 * Gathers the marked material into the shared clipboard lists and finds the measure and the staff
 * that a paste starts from. CopySelection ends a pending cut, notes the source window, clears the
 * reference points and then collects. CollectClipboardSelection runs the table of kinds over the
 * document staves, and the two Find functions read the filled lists and the staves that gave
 * something. The state lives in the one ClipboardLists instance, so the order of these steps
 * matters.
 */
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/CutVoiceSymbols.h"
#include "edit/notes/VoiceAccidentalRefresh.h"

#include "display/CrdElement.h"
#include "display/InsertionCaret.h"
#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowZuna.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/clipboard/PendingCut.h"
#include "edit/structure/StaffRemoval.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "store/TrackedAllocation.h"

#include <functional>

namespace {

// The kinds collected per staff, in order, with the list of each.
struct StaffKind {
    std::function<Selection(const DocStaffCrd&, int16_t)> build;
    // A pointer to member, so the table is bound to no instance and the same value also tells
    // MeasureOfInClipboardCopy which element type the list holds.
    Selection ClipboardLists::*list;
};

// Only the first row uses the voice. The order of the rows also settles ties in
// FindFirstCopiedMeasure, which walks the table and keeps the first of equal measures.
const StaffKind kStaffKinds[] = {
    {[](const DocStaffCrd& staff, int16_t voice) { return SelectVoiceSymbols(staff, voice); },
     &ClipboardLists::voiceSymbols},
    {[](const DocStaffCrd& staff, int16_t) { return SelectDinamiche(staff); }, &ClipboardLists::dynamics},
    {[](const DocStaffCrd& staff, int16_t) { return SelectMeasureStaffTexts(staff); },
     &ClipboardLists::staffTexts},
    {[](const DocStaffCrd& staff, int16_t) { return SelectGraphicObjects(staff); },
     &ClipboardLists::graphicObjects},
    {[](const DocStaffCrd& staff, int16_t) { return SelectHairpins(staff); }, &ClipboardLists::hairpins},
    {[](const DocStaffCrd& staff, int16_t) { return SelectSlurs(staff); }, &ClipboardLists::slurs},
};

// The measure coordinate of an element of one of the per-staff lists.
const MeasureCrd* MeasureOfInClipboardCopy(Selection ClipboardLists::*list, ListElem* element) {
    // The list decides the cast, since the elements are stored under their common base. Whatever
    // is not named here is read as a DinamicheElement, so a new row in the table whose elements
    // have another type needs its own line. The pointer returned points into the element and lasts
    // no longer than it.
    if (list == &ClipboardLists::voiceSymbols) return static_cast<VoiceSymbolElement*>(element)->GetCrd();
    if (list == &ClipboardLists::hairpins) return &static_cast<HairpinElement*>(element)->Get()->crd;
    if (list == &ClipboardLists::slurs) return &static_cast<SlurElement*>(element)->Get()->crd;
    return static_cast<DinamicheElement*>(element)->GetCrd();
}

Staff* FirstStaffOfInClipboardCopy(DocStaff* docStaff) {
    return docStaff ? Children<DocStaffStaffRel>(docStaff).Next() : nullptr;
}

void EndClipboardBeforeStructureEdit(Document* document) {
    EndPendingCutInOpenStep(document);
}

} // namespace

void InstallClipboardHooks() {
    InstallPendingCutDeleter(&FinishPendingCutOfWindow);
    InstallPendingCutFinisher(&EndClipboardBeforeStructureEdit);
    // The voices that lost notes to a cut show the signs their measure asks for again.
    InstallCutAccidentalRefresh(&RefreshVoiceAccidentals);
}

// Compares strictly, with tops growing down the page: a at 300 and b at 120 give true, equal tops
// give false. A document staff without any staff also gives false, so it neither replaces another
// nor is replaced.
bool DocStaffLiesHigher(const DocStaffCrd& a, const DocStaffCrd& b) {
    Staff* first = FirstStaffOfInClipboardCopy(a.docStaff);
    Staff* second = FirstStaffOfInClipboardCopy(b.docStaff);
    return first && second && second->GetTop() < first->GetTop();
}

// Only ever moves the reference to a lower number, so the caller must clear firstCopiedMeasure
// first; a measure left from an earlier copy could otherwise win. Measures 7, 4 and 4 leave the
// first of the two fours.
void FindFirstCopiedMeasure() {
    ClipboardLists& lists = ClipboardLists::Instance();
    for (const StaffKind& kind : kStaffKinds)
        for (ListElem* element : SelectionIterator(lists.*kind.list)) {
            const MeasureCrd* crd = MeasureOfInClipboardCopy(kind.list, element);
            if (!crd || !crd->measure) continue;
            if (!lists.firstCopiedMeasure.measure ||
                crd->measure->GetNumber() < lists.firstCopiedMeasure.measure->GetNumber())
                lists.firstCopiedMeasure = *crd;
        }
}

void FindFirstCopiedDocStaff(Selection& staves) {
    ClipboardLists& lists = ClipboardLists::Instance();
    lists.severalStaves = false;
    for (ListElem* element : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(element)->GetCrd();
        // Any staff after the first sets severalStaves, whether or not it lies higher. This holds
        // only if firstCopiedDocStaff was cleared before and each staff is listed once.
        if (lists.firstCopiedDocStaff.docStaff) {
            lists.severalStaves = true;
            if (DocStaffLiesHigher(lists.firstCopiedDocStaff, staff)) lists.firstCopiedDocStaff = staff;
        } else {
            lists.firstCopiedDocStaff = staff;
        }
    }
}

void CollectClipboardSelection(int16_t voice) {
    ClipboardLists& lists = ClipboardLists::Instance();
    Selection staves = SelectAllDocStaves();
    Selection kept;
    // A new iterator on every pass takes the current head, and removing that head is what moves
    // the loop on. No iterator has to survive a change to its list.
    while (ListElem* element = SelectionIterator(staves).Next()) {
        staves.Remove(element);
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(element)->GetCrd();
        bool empty = true;
        for (const StaffKind& kind : kStaffKinds) {
            Selection found = kind.build(staff, voice);
            // Kinds that found nothing leave the staff marked empty; one kind with material is
            // enough to keep it.
            if (!found.IsNotEmpty()) continue;
            (lists.*kind.list).MoveAllFrom(found);
            empty = false;
        }
        if (empty) {
            // The element has left its list and joins no other, so it is deleted here. Keeping it
            // would make a staff without material count for the highest staff and for
            // severalStaves.
            TrackedDelete(element);
        } else {
            kept.Add(element);
        }
    }
    // Page texts belong to the page and not to a staff, so they are fetched once outside the loop.
    // They have no part in either reference point.
    Selection texts = SelectPageTexts();
    lists.pageTexts.MoveAllFrom(texts);
    FindFirstCopiedMeasure();
    FindFirstCopiedDocStaff(kept);
}

void CopySelection(GraphicPort* port, int16_t voice, WindowZuna* window) {
    InstallClipboardHooks();
    ClipboardLists& lists = ClipboardLists::Instance();
    // Has to come before the source and the reference points are overwritten, since until then
    // they describe the cut that is still pending.
    EndPendingCut();
    lists.sourceWindow = window;
    lists.SetSource(window ? window->GetPool() : nullptr);
    lists.firstCopiedDocStaff.docStaff = nullptr;
    lists.firstCopiedMeasure.measure = nullptr;
    lists.severalStaves = false;
    // The caret is taken from the current window, which need not be the one copied from.
    if (WindowZuna* current = WindowZuna::instance)
        if (current->GetCaret()) current->GetCaret()->Hide(port);
    CollectClipboardSelection(voice);
    DrawnObjectCache::Flush();
}
