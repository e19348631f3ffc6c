#pragma once

// Base of every persistent class's Creator: the class's load-time operations in
// eight virtual slots whose order is fixed. The object store calls only slot 1
// (after-load), slot 2 (restore the virtual-table words of a loaded object) and
// slot 7 (reverse the byte order of every stored multi-byte field).
class Administrator {
public:
    constexpr Administrator() = default;
    virtual ~Administrator() = default;

    virtual int Slot0(void* object) { return 0; }
    // Rebuilds the run-time resources of a loaded object (the font classes make
    // their drawing-port font from the stored face name).
    virtual void AfterLoad(void* object) {}
    // Writes the virtual-table words of the class and its bases in place, touching no field.
    virtual void RestoreVirtualTables(void* object) {}
    virtual void Slot3(void* object) {}
    // Preference records apply themselves here.
    virtual void Slot4(void* object) {}
    // Text fonts rebuild their drawing-port font here.
    virtual void Slot5(void* object) {}
    virtual void Slot6(void* object) {}
    // Reverses the byte order of every stored field of two or four bytes. A
    // class without this operation ends the process here, except while a file
    // reader has pointed _missingSwap at its flag: then the flag is set, the
    // object is left as it is, and the reader refuses the file.
    virtual void SwapBytes(void* object);
    // Outside the eight slots: zeroes, in a copy of a record about to be
    // written, the fields that hold run-time resources of this process (an
    // address means nothing to another run and must not leave the process).
    virtual void ClearRunTimeFields(void* copy) {}

    static bool* _missingSwap;
};
