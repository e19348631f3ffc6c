#include "edit/extraction/BufferRing.h"

#include "model/notes/Stem.h"
#include "store/TrackedAllocation.h"

namespace {
constexpr const char* kFile = "ZunaEstrai";
}

void BufferRing::Add(BufferElem* element) {
    SingleRing<1>::AddLast(&_head, Part::PartOf(element));
}

void BufferRing::Add(void* source, void* extracted) {
    Add(TrackedCreate<BufferElem>(kFile, __LINE__, source, extracted));
}

void BufferRing::Discard(BufferElem* element) {
    SingleRing<1>::Remove(&_head, Part::PartOf(element));
    TrackedDelete(element);
}

void* BufferRing::FindExtracted(const void* source) {
    for (Elem<1>* link : SingleRingCursor<1>(&_head))
        if (Part::ObjectOf(link)->GetSource() == source) return Part::ObjectOf(link)->GetExtracted();
    return nullptr;
}

void* BufferRing::FindSource(const void* extracted) {
    for (Elem<1>* link : SingleRingCursor<1>(&_head))
        if (Part::ObjectOf(link)->GetExtracted() == extracted) return Part::ObjectOf(link)->GetSource();
    return nullptr;
}

void BufferRing::Clear() {
    ForEach([this](BufferElem* element) { Discard(element); });
}

void BufferRing::KeepCrossStaffStems() {
    ForEach([this](BufferElem* element) {
        if (!static_cast<Stem*>(element->GetSource())->IsCrossStaff()) Discard(element);
    });
}
