/*
 * Stores each rectangle as a tracked copy behind a tracked element, in the order of the Append
 * calls. Constructor and destructor enter and remove the list in a shared register, which ClearAll
 * walks to empty the lists without destroying them.
 */
#include "model/marks/SpannerSegments.h"

#include "store/TrackedAllocation.h"

#include <algorithm>

// One element of a list: the rectangle it holds.
struct SpannerSegments::Element {
    Rect* piece;
};

namespace {
std::vector<SpannerSegments*>& AllLists() {
    // Built at first use, so a list that is itself a static of another source file can register
    // whatever the order of start-up.
    static std::vector<SpannerSegments*> lists;
    return lists;
}
} // namespace

SpannerSegments::SpannerSegments(const char* file) : _file(file) {
    AllLists().push_back(this);
}

SpannerSegments::~SpannerSegments() {
    auto& lists = AllLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void SpannerSegments::Append(const Rect& piece) {
    Rect* rect = TrackedCreate<Rect>(_file, __LINE__, piece);
    _elements.push_back(TrackedCreate<Element>(_file, __LINE__, Element{rect}));
}

void SpannerSegments::Clear() {
    for (Element* element : _elements) {
        TrackedDelete(element->piece);
        TrackedDelete(element);
    }
    _elements.clear();
}

const Rect& SpannerSegments::At(std::size_t index) const {
    // The checked access throws std::out_of_range when the index is Count() or more.
    return *_elements.at(index)->piece;
}

void SpannerSegments::ClearAll() {
    for (SpannerSegments* list : AllLists())
        list->Clear();
}

std::size_t SpannerSegments::ListCount() {
    return AllLists().size();
}
