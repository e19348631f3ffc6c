/*
 * Holds rectangles in tracked allocations and keeps a register of the living lists, so that one
 * call can empty them all. Append makes two allocations per rectangle, and Clear frees both. The
 * destructor only leaves the register, so a list must be emptied before it dies.
 */
#include "model/marks/SpannerPieces.h"

#include "store/TrackedAllocation.h"

#include <algorithm>

// One element of a list: the rectangle it holds.
struct SpannerPieces::Element {
    Rect* piece;
};

namespace {
std::vector<SpannerPieces*>& AllLists() {
    static std::vector<SpannerPieces*> lists;
    return lists;
}
} // namespace

SpannerPieces::SpannerPieces(const char* file) : _file(file) {
    AllLists().push_back(this);
}

SpannerPieces::~SpannerPieces() {
    auto& lists = AllLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void SpannerPieces::Append(const Rect& piece) {
    Rect* rect = TrackedCreate<Rect>(_file, __LINE__, piece);
    _elements.push_back(TrackedCreate<Element>(_file, __LINE__, Element{rect}));
}

void SpannerPieces::Clear() {
    for (Element* element : _elements) {
        // The rectangle goes first, because its address is reached here through the element.
        TrackedDelete(element->piece);
        TrackedDelete(element);
    }
    _elements.clear();
}

const Rect& SpannerPieces::At(std::size_t index) const {
    return *_elements.at(index)->piece;
}

void SpannerPieces::ClearAll() {
    for (SpannerPieces* list : AllLists())
        list->Clear();
}

std::size_t SpannerPieces::ListCount() {
    return AllLists().size();
}
