#pragma once

#include "port/Point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GraphicObj;
class GraphicPort;
class MeasureStaffCrd;
class WindowZuna;

// The symbol library: named copies of free lines, rectangles and ellipses
// with their attributes, kept for the whole program run (not in any document
// nor in the registry), newest first. A record is a copy taken when it is
// added: later changes to the object do not reach it. A group is not stored.
class SymbolLibrary {
public:
    enum class Kind : uint8_t { Line, Rectangle, Ellipse };

    struct Entry {
        std::string name;
        Kind kind = Kind::Line;
        uint8_t thickness = 1;
        uint8_t lineType = 1;
        Point first{0, 0};
        Point second{0, 0};
        uint8_t special = 0; // a line's special kind, a rectangle's rounded corners
    };

    static SymbolLibrary& Instance();

    // Adds a record of the object under the name at the head; false (nothing
    // added) for a group or another kind of object.
    bool Add(const GraphicObj* object, const std::string& name);
    int Count() const { return static_cast<int>(_entries.size()); }
    // Newest first.
    const std::vector<Entry>& Entries() const { return _entries; }
    // The name the add dialog proposes: "Symbole" and the number the next record gets.
    std::string DefaultName() const;
    // A new object of the record at `index` (newest first) in the measure
    // staff of the coordinate, with the record's stored points and
    // attributes, filed in the window's sheet when it stands on the window's
    // page; runs inside the caller's edit step. Null for an index out of range
    // and in a measure without usable width or a staff without line space.
    GraphicObj* Place(GraphicPort* port, WindowZuna* window, int index, const MeasureStaffCrd& where) const;
    // Forgets every record (tests).
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};
