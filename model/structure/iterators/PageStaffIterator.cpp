/*
 * Flattens two nested walks, a page's systems and each system's staves, into one.
 */
#include "model/structure/iterators/PageStaffIterator.h"

PageStaffIterator::PageStaffIterator(Page* page) : _systems(page) {}

System* PageStaffIterator::NextSystem() {
    _current = _systems.Next();
    if (_current) _staves.SetParent(_current);
    return _current;
}

Staff* PageStaffIterator::Next() {
    // No system is entered until the first call.
    if (!_current) NextSystem();
    while (_current) {
        if (Staff* staff = _staves.Next()) return staff;
        NextSystem();
    }
    return nullptr;
}
