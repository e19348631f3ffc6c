/*
 * Keeps pairs of a source object and its extracted copy in a ring that owns them, and looks them
 * up from either side by a linear walk.
 */
#include "edit/extraction/BufferRing.h"

#include "model/notes/Stem.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kBufferRingFile = "ZunaEstrai";
}

void BufferRing::Add(BufferElem* element) {
    SingleRing<1>::AddLast(&_head, Part::PartOf(element));
}

void BufferRing::Add(void* source, void* extracted) {
    Add(TrackedCreate<BufferElem>(kBufferRingFile, __LINE__, source, extracted));
}

void BufferRing::Discard(BufferElem* element) {
    SingleRing<1>::Remove(&_head, Part::PartOf(element));
    TrackedDelete(element);
}

// Null means that no pair has this source.
void* BufferRing::FindExtracted(const void* source) {
    Elem<1>* found = SingleRing<1>::WalkLinks(
        &_head, [source](Elem<1>* link) { return Part::ObjectOf(link)->GetSource() == source; });
    return found ? Part::ObjectOf(found)->GetExtracted() : nullptr;
}

void* BufferRing::FindSource(const void* extracted) {
    Elem<1>* found = SingleRing<1>::WalkLinks(
        &_head, [extracted](Elem<1>* link) { return Part::ObjectOf(link)->GetExtracted() == extracted; });
    return found ? Part::ObjectOf(found)->GetSource() : nullptr;
}

void BufferRing::Clear() {
    // Each element is discarded during its own visit, so ForEach must allow that.
    ForEach([this](BufferElem* element) { Discard(element); });
}

// Call it only on a ring whose sources are all stems, since the cast from void is unchecked.
void BufferRing::KeepCrossStaffStems() {
    ForEach([this](BufferElem* element) {
        if (!static_cast<Stem*>(element->GetSource())->IsCrossStaff()) Discard(element);
    });
}
