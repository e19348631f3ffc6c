#pragma once

#include <cstring>
#include <type_traits>

// Reads and writes a value at an address on any byte boundary. The persistent
// records are packed to 2 bytes (the document file is an image of them), so a
// 4-byte member may lie on a 2-byte boundary: code that reaches such a member
// through an address copies its bytes instead of following a typed pointer or
// reference, which the compiler may assume to be naturally aligned.
template <class T> T LoadUnaligned(const void* at) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T> void StoreUnaligned(void* at, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(at, &value, sizeof value);
}

// The bytes of a member, without binding a reference or a typed pointer to it.
#define UNALIGNED_ADDRESS(field) static_cast<void*>(__builtin_addressof(field))

// A member of a packed record handed to a helper: its bytes and its type.
template <class T> class PackedField {
public:
    explicit PackedField(void* at) : _at(at) {}
    T Get() const { return LoadUnaligned<T>(_at); }
    void Set(const T& value) const { StoreUnaligned(_at, value); }
    operator T() const { return Get(); }
    const PackedField& operator=(const T& value) const {
        Set(value);
        return *this;
    }
    void* Address() const { return _at; }

private:
    void* _at;
};
#define PACKED_FIELD(field) PackedField<std::remove_cvref_t<decltype(field)>>(UNALIGNED_ADDRESS(field))
