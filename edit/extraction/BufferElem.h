#pragma once

#include "store/SingleRingT.h"

// One pair of a part extraction's buffers: an object of the source document
// and the copy that stands for it in the extracted document. Elements are
// tracked heap objects, never stored in a document; the ring that holds one
// owns it.
class BufferElem : public ElemT<BufferElem, 1, 1> {
public:
    BufferElem(void* source, void* extracted) : _source(source), _extracted(extracted) {}
    virtual ~BufferElem() = default;

    void* GetSource() const { return _source; }
    void* GetExtracted() const { return _extracted; }

private:
    void* _source;
    void* _extracted;
};
