#include "model/marks/FontSymbol.h"

#include "model/marks/StringaCopy.h"

FontSymbol::FontSymbol(const char* name) : _reserved12{}, _name(NewStringaCopy(name)), _refCount(0) {}

FontSymbol::~FontSymbol() {
    Stringa* name = _name;
    ClearPointer(this, _name);
    DeleteStringaCopy(name);
    ReleaseLinks(_composite);
    ReleaseLinks(_document);
}

const char* FontSymbol::GetName() const {
    return StringaText(_name);
}

void FontSymbol::AddRef() {
    SetField(this, _refCount, static_cast<int16_t>(_refCount + 1));
}

int16_t FontSymbol::DropRef() {
    SetField(this, _refCount, static_cast<int16_t>(_refCount - 1));
    return _refCount;
}
