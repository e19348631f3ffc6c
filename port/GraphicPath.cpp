#include "port/GraphicPath.h"

#include "platform/AssertFailed.h"
#include "port/GraphicObject.h"

GraphicPath::~GraphicPath() {
    DeleteAll();
}

void GraphicPath::AddLast(GraphicObject* element) {
    Check(element && element->_next == nullptr, "t && t->next == NULL", "GraphicPath", __LINE__);
    if (!_last) {
        element->_next = element;
    } else {
        element->_next = _last->_next;
        _last->_next = element;
    }
    _last = element;
}

GraphicObject* GraphicPath::First() const {
    return _last ? _last->_next : nullptr;
}

GraphicObject* GraphicPath::Next(const GraphicObject* element) const {
    return element == _last ? nullptr : element->_next;
}

int GraphicPath::Count() const {
    int count = 0;
    for (GraphicObject* e = First(); e; e = Next(e))
        ++count;
    return count;
}

void GraphicPath::DrawAll(GraphicPort& port) const {
    // The walk ends at the element that was last when it began, even should
    // a port that has this path open record each drawn element into it.
    GraphicObject* end = _last;
    for (GraphicObject* e = First(); e; e = e->_next) {
        e->Draw(port);
        if (e == end) break;
    }
}

void GraphicPath::DeleteAll() {
    while (_last) {
        GraphicObject* first = _last->_next;
        if (first == _last)
            _last = nullptr;
        else
            _last->_next = first->_next;
        first->_next = nullptr;
        delete first;
    }
}
