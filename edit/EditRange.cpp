/*
 * Fills and clears the static edit range. SetToCurrentPage finds the page's end systems and passes
 * them to Set, which derives port and region from the window. The all-voices flag is a snapshot: a
 * later tool bar change shows only after another Set.
 */
#include "edit/EditRange.h"

#include "display/WindowZuna.h"
#include "edit/ToolbarState.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "port/WinPort.h"

SystemCrd EditRange::_from(nullptr, nullptr, nullptr);
SystemCrd EditRange::_to(nullptr, nullptr, nullptr);
GraphicPort* EditRange::_port = nullptr;
WRegion* EditRange::_region = nullptr;
WindowZuna* EditRange::_window = nullptr;
bool EditRange::_allVoices = false;

bool EditRange::Set(const SystemCrd& from, const SystemCrd& to, WindowZuna* window) {
    _from = from;
    _to = to;
    _window = window;
    // The region is read through the port, so the port comes first; a null window leaves both
    // null.
    _port = window ? window->GetPort() : nullptr;
    _region = _port ? _port->GetSelection() : nullptr;
    _allVoices = ToolbarState::AllVoicesShown();
    return _allVoices;
}

bool EditRange::SetToCurrentPage(WindowZuna* window) {
    Document* document = window ? window->GetDocument() : nullptr;
    Page* page = window ? window->GetPage() : nullptr;
    System* first = nullptr;
    System* last = nullptr;
    if (page)
        for (System* system : Children<PageSystemRel>(page)) {
            // With a single system, first and last are the same; with none, both stay null.
            if (!first) first = system;
            last = system;
        }
    return Set(SystemCrd(document, page, first), SystemCrd(document, page, last), window);
}

void EditRange::Reset() {
    const SystemCrd empty(nullptr, nullptr, nullptr);
    _from = empty;
    _to = empty;
    _port = nullptr;
    _region = nullptr;
    _window = nullptr;
    _allVoices = false;
}
