/*
 * Turns a click at a system-relative point into an accidental: the point becomes a page point, the
 * installed finder answers the note there, the accidental is set and the note's ties are removed.
 */
#include "tools/insert/AccidentalInsertion.h"

#include "display/WindowZuna.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/NoteAccidentals.h"
#include "model/notes/Note.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"

namespace {
NoteFinder gFindNote = nullptr;
} // namespace

void SetAccidentalNoteFinder(NoteFinder finder) {
    gFindNote = finder;
}

Note* FindAccidentalNoteAt(WindowZuna* window, GraphicPort*, int32_t pageX, int32_t pageY) {
    WindowSheet* sheet = window ? window->GetSheet() : nullptr;
    if (!sheet) return nullptr;
    GenericNoteCrd found(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
    FindNoteAt(sheet, pageX, pageY, found);
    // A generic note that is not a Note gives null here, so it takes no accidental.
    return dynamic_cast<Note*>(found.GetGenericNote());
}

bool InsertAccidentalAtPoint(WindowZuna* window, GraphicPort* port, Page* page, System* system, int32_t x,
                             int32_t y, const char* descriptor) {
    if (!gFindNote || !page || !system) return false;
    // The finder expects page coordinates: x 200 with a left margin of 500 becomes 700, and y 50
    // in a system whose top is 1200 becomes 1250.
    const int32_t pageX = x + DrawContextGeometry::PageLeftMargin(page);
    const int32_t pageY = y + system->GetTop();
    Note* note = gFindNote(window, port, pageX, pageY);
    if (!note) return false;
    uint8_t kind = 0;
    SetNoteAccidental(port, window ? window->GetSheet() : nullptr, note, descriptor, kind);
    RemoveNoteTies(window, port, note);
    return true;
}
