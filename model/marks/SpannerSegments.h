#pragma once

#include "port/Rect.h"

#include <cstddef>
#include <vector>

// The pieces of the spanning symbol of one class that was laid out last: one
// rectangle (page units) per system that the symbol crosses on the page, in
// system order. Each class that lays out per system owns one program-wide
// list; laying out a symbol of the class empties it first, so the list always
// serves the symbol just laid out. Every rectangle and every element is a
// tracked allocation under the owning class's source file name. The lists are
// not part of any document. Main thread only.
class SpannerSegments {
public:
    // `file` names the owner in the registry of tracked allocations.
    explicit SpannerSegments(const char* file);
    // The lists live for the whole run; the main frame empties them when it
    // closes (ClearAll), after which nothing is left to free here.
    ~SpannerSegments();
    SpannerSegments(const SpannerSegments&) = delete;
    SpannerSegments& operator=(const SpannerSegments&) = delete;

    // Appends a tracked copy of the rectangle.
    void Append(const Rect& piece);
    // Frees every rectangle and element.
    void Clear();
    std::size_t Count() const { return _elements.size(); }
    const Rect& At(std::size_t index) const;
    bool IsEmpty() const { return _elements.empty(); }

    // Empties every list of the program (the main frame's close).
    static void ClearAll();
    // The number of lists made so far.
    static std::size_t ListCount();

private:
    struct Element;

    const char* _file;
    std::vector<Element*> _elements;
};
