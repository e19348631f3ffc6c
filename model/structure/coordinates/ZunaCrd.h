#pragma once

// Root of the coordinate family. A coordinate names one score object by its
// whole path from the document down to it, one pointer per level; each class
// of the family adds one level to those of its bases, and upper levels that
// can be reached along several paths are shared virtual bases, so that every
// coordinate holds each of its levels once. Coordinates are plain values: they
// own nothing, never read the objects they point to, register nothing with the
// object store and are never saved. The destructor is the family's only
// virtual operation, so a coordinate can be destroyed through any of its bases;
// it does nothing.
//
// Common to the classes with levels: a path constructor taking one pointer per
// level (any may be null; all null builds an empty coordinate), a copy
// constructor, an assignment that copies every level and yields a copy made by
// the copy constructor (so the copy's checks guard assignment too), a
// conversion to the pointer of the class's own level, a setter that stores and
// returns its argument without checking, and public level members.
class ZunaCrd {
public:
    ZunaCrd() = default;
    ZunaCrd(const ZunaCrd&) = default;
    ZunaCrd& operator=(const ZunaCrd&) = default;
    virtual ~ZunaCrd();
};
