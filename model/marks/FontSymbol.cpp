/*
 * Keeps a glyph symbol's owned name and its holder count, which starts at 0, so a new symbol has
 * no holder until AddRef; DropRef deletes nothing at 0 but answers the count to its caller.
 */
#include "model/marks/FontSymbol.h"

#include "model/marks/Stringa.h"

FontSymbol::FontSymbol(const char* name) : _reserved12{}, _name(new Stringa(name)), _refCount(0) {}

FontSymbol::~FontSymbol() {
    MemoryManager::Touch(this);
    if (_name) {
        delete _name;
        ClearPointer(this, _name);
    }
    ReleaseLinks(_composite);
    ReleaseLinks(_document);
}

std::string_view FontSymbol::GetName() const {
    return _name ? _name->Text() : std::string_view();
}

void FontSymbol::AddRef() {
    SetField(this, _refCount, static_cast<int16_t>(_refCount + 1));
}

int16_t FontSymbol::DropRef() {
    SetField(this, _refCount, static_cast<int16_t>(_refCount - 1));
    return _refCount;
}
