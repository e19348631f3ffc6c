/*
 * Keeps the selected flag as 0 or 1 and redraws nothing.
 */
#include "display/handles/SelectableObj.h"

SelectableObj::~SelectableObj() = default;

void SelectableObj::SetSelected(bool flag, WindowZuna*) {
    _selected = flag ? 1 : 0;
}

bool SelectableObj::IsSelected() const {
    return _selected != 0;
}
