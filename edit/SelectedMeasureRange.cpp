/*
 * Works out which measure numbers the user has selected and whether they form one run.
 * GetSelectedMeasureRange asks an installable source for the document and its measures, then
 * reduces their numbers to a first and a last. The usual source reads the current window through
 * the edit range, and it must be installed before the range can be anything but 0.
 */
#include "edit/SelectedMeasureRange.h"
#include "platform/HookSlots.h"

#include "display/CrdElement.h"
#include "display/SelectionIterator.h"
#include "display/WindowZuna.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <algorithm>

namespace {
SelectedMeasuresSource gSource;
// The lambda looks at gSource when it is called, so it also reports a source installed after this
// registration.
[[maybe_unused]] const bool kSlotInSelectedMeasureRange =
    HookSlots::Register("selected measures source", [] { return bool(gSource); });

// How many measures a measure stands for: a multi-measure rest its count, any other 1.
int64_t MeasuresIn(Measure* measure) {
    // The class is read from the pool's record of the object. Without a current pool the measure
    // counts as 1.
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    if (pool && pool->ClassRecordOf(measure) == &MultiMeasure::Record)
        return static_cast<MultiMeasure*>(measure)->GetMeasureCount();
    return 1;
}
} // namespace

void SetSelectedMeasuresSource(SelectedMeasuresSource source) {
    gSource = std::move(source);
}

SelectedMeasures SelectedMeasuresOfCurrentWindow() {
    SelectedMeasures selected;
    WindowZuna* window = WindowZuna::instance;
    if (!window || !window->GetDocument()) return selected;
    selected.document = window->GetDocument();
    // Must come before the builder, which reads its page and region from the edit range.
    EditRange::SetToCurrentPage(window);
    Selection measures = SelectMeasuresInRegion();
    for (ListElem* element : SelectionIterator(measures))
        selected.measures.push_back(static_cast<MeasureElement*>(element)->GetCrd()->GetMeasure());
    return selected;
}

void InstallSelectedMeasuresOfCurrentWindow() {
    SetSelectedMeasuresSource(&SelectedMeasuresOfCurrentWindow);
}

// Each early return leaves a usable answer: 0 and 0 without a source or document, the document's
// first measure number when no measure is selected.
void GetSelectedMeasureRange(int32_t& first, int32_t& last, bool* run) {
    first = last = 0;
    if (run) *run = false;
    if (!gSource) return;
    SelectedMeasures selected = gSource();
    if (!selected.document) return;
    first = last =
        DocumentPreferencesRel::Get<MeasurePreferences>(selected.document)->GetFirstMeasureNumber();
    if (selected.measures.empty()) return;
    // Sum of every counted number, compared with the sum of the run lo .. hi:
    // equal only when the selection has no gap (and no number twice).
    int64_t sum = 0, lo = INT64_MAX, hi = INT64_MIN;
    for (Measure* measure : selected.measures) {
        // Adds the numbers from `from` to `from + count - 1` in one step. Measure 3 and a
        // four-measure rest numbered 4 give 3 + (16 + 6) = 25.
        int64_t from = measure->GetNumber(), count = MeasuresIn(measure);
        sum += count * from + count * (count - 1) / 2;
        lo = std::min(lo, from);
        hi = std::max(hi, from + count - 1);
    }
    // For that example the run 3 .. 7 gives 28 - 3 = 25, so it is accepted. Measures 3 and 5 give
    // 8 against 12, and the default set above stays. The order of the measures plays no part.
    if (sum == hi * (hi + 1) / 2 - (lo - 1) * lo / 2 && lo >= 0 && hi != 0) {
        first = static_cast<int32_t>(lo);
        last = static_cast<int32_t>(hi);
        if (run) *run = true;
    }
}
