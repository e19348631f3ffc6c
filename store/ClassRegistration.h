#pragma once

#include <cstdint>

class Administrator;
class PointerFieldList;

// A persistent class's record in the class table: its Creator, the list of its
// persistent pointer fields, its class name and its object size. A record with
// a name only stands for a class the program does not build yet: it keeps the
// class's id, and allocating it is a consistency failure.
class ClassRegistration {
public:
    constexpr ClassRegistration(const char* name, const PointerFieldList* pointerFields,
                                Administrator* creator, int32_t size)
        : _creator(creator), _pointerFields(pointerFields), _name(name), _size(size) {}

    Administrator* Creator() const { return _creator; }
    const PointerFieldList* PointerFields() const { return _pointerFields; }
    const char* Name() const { return _name; }
    int32_t Size() const { return _size; }
    bool IsBuilt() const { return _creator != nullptr && _size > 0; }

private:
    Administrator* _creator;
    const PointerFieldList* _pointerFields;
    const char* _name;
    int32_t _size;
};
