#pragma once

#include "display/SheetEntry.h"

#include <cstdint>

class DrawPatch;

// What an edit step did to the window sheet for one object in one cell: the
// object entered the cell (Insertion) or left it (Deletion). Undo and redo
// replay the records in opposite senses; the record's class is its kind. The
// object is not owned; the voice is the one the sheet listed it with.
class WindowCommand {
public:
    explicit WindowCommand(const SheetEntry& entry) : _object(entry.object), _voice(entry.voice) {}
    virtual ~WindowCommand();
    WindowCommand(const WindowCommand&) = delete;
    WindowCommand& operator=(const WindowCommand&) = delete;

    DrawPatch* Object() const { return _object; }
    int16_t Voice() const { return _voice; }

private:
    DrawPatch* _object;
    int16_t _voice;
};
