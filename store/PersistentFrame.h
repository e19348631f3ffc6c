#pragma once

#include "store/ClassRegistration.h"
#include "store/DoubleAggregation.h"
#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PersistentCreator.h"
#include "store/PointerFieldList.h"
#include "store/SingleAggregation.h"
#include "store/SingleCollection.h"
#include "store/Unaligned.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

// The frame every persistent class is written to. Its record is its file
// format, so a class file holds only what differs from class to class:
//
//   header, in the class body:   PERSISTENT_OBJECT(Note);
//     declares the class's operator new and delete (allocation in the current
//     pool under the registered name, release through the pool) and its
//     registration record Note::Record; the class adds its RestoreTag
//     constructor and states its layout in RecordLayout<Note>;
//   source, once:                PERSISTENT_CLASS(Note, "Note", NoteCreator, kPointers, kSwaps);
//     defines them, the Creator class NoteCreator with its static object, the
//     pointer-field list and the record, and joins the record to the start-up
//     order under its registered name.
//
// Deleting an object (`delete note`) first has the pool copy the object's
// block for undo while the object is still whole, then runs the destructors,
// which clear the object pointers (ClearPointer) and release the link words
// (ReleaseLinks), then returns the storage to the pool, which stops with
// "Invalid_deallocation" if a listed pointer field is still set: an object is
// unlinked from its relations before it is deleted.

// Where a class states its record layout, with access to its private fields:
//   template <> struct RecordLayout<Note> {
//       static_assert(sizeof(Note) == 48);
//       static_assert(offsetof(Note, _glyph) == 32 && offsetof(Note, _size) == 38);
//   };
template <class C> struct RecordLayout;

// Setters: every write to a stored field outside a constructor goes through
// here, so that the pool copies the object's block once per edit step before
// the first change. The field is named as an lvalue (`SetField(this, _size,
// size)`) and written through its bytes: a member of a packed record may lie
// off its natural alignment. Writing the value a field already holds changes
// nothing and so touches nothing: a command that only confirms what is stored
// (a dialog's OK with nothing changed) opens no step and leaves the previous
// one to Undo.
template <class Field, class Value> void SetFieldAt(const void* object, void* field, const Value& value) {
    const Field stored = value;
    if (std::memcmp(field, &stored, sizeof stored) == 0) return;
    MemoryManager::Touch(object);
    StoreUnaligned(field, stored);
}
#define SetField(object, field, value)                                                                       \
    SetFieldAt<std::remove_cvref_t<decltype(field)>>((object), UNALIGNED_ADDRESS(field), (value))

// Clears an object-pointer field (not a relation link) before the object goes.
#define ClearPointer(object, field)                                                                          \
    do {                                                                                                     \
        static_assert(std::is_pointer_v<std::remove_cvref_t<decltype(field)>>, "not a pointer field");       \
        SetField(object, field, nullptr);                                                                    \
    } while (false)

// Releases the link words of a relation part of a pool object through their
// hooks, the word at the highest offset first; the part must have been
// unlinked before. Parts of transient objects release themselves.
template <int k> void ReleaseLinks(Bot2<k>& part) {
    static_assert(k == 3, "parts of transient objects release themselves");
    PointerHooks::Release(PointerHook::AggregationSource, &part.source);
    PointerHooks::Release(PointerHook::AggregationNext, &part.next);
}
template <int k> void ReleaseLinks(Top2<k>& part) {
    static_assert(k == 3, "parts of transient objects release themselves");
    PointerHooks::Release(PointerHook::AggregationNext, &part.last);
}
template <int k> void ReleaseLinks(Bot<k>& part) {
    PointerHooks::Release(PointerHook::DoubleAggregationNext, &part.source);
    PointerHooks::Release(PointerHook::DoubleAggregationPrevious, &part.prev);
    PointerHooks::Release(PointerHook::DoubleAggregationNext, &part.next);
}
template <int k> void ReleaseLinks(Top<k>& part) {
    PointerHooks::Release(PointerHook::DoubleAggregationNext, &part.last);
}
template <int k> void ReleaseLinks(Bot3<k>& part) {
    PointerHooks::Release(PointerHook::CollectionLink, &part.next);
}
template <int k> void ReleaseLinks(Top3<k>& part) {
    PointerHooks::Release(PointerHook::CollectionLink, &part.last);
}

// operator new of a persistent class: size bytes in the current pool under the
// record's name. The size must be the record's: a class derived from a
// registered class that forgot its own frame would otherwise be allocated
// under its base's name.
void* PersistentAllocate(std::size_t size, const ClassRegistration& record);

// The deleting destruction of a persistent object: copy for undo while the
// object is whole (the destructors rewrite its virtual-table words), destroy,
// return the storage.
template <class C> void PersistentDestroy(C* object) {
    MemoryManager::Touch(object);
    object->~C();
    C::operator delete(static_cast<void*>(object));
}

// Compile-time checks of a class's two tables against its size: the swapped
// fields are 2 or 4 bytes wide, lie inside the record and do not overlap, and
// every pointer field is swapped as a 32-bit word.
template <std::size_t s> consteval bool SwapFieldsFit(const FieldSwap (&swaps)[s], std::size_t size) {
    for (std::size_t i = 0; i < s; ++i) {
        if (swaps[i].width != 2 && swaps[i].width != 4) return false;
        if (swaps[i].offset + swaps[i].width > size) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (swaps[i].offset < swaps[j].offset + swaps[j].width &&
                swaps[j].offset < swaps[i].offset + swaps[i].width)
                return false;
    }
    return true;
}
template <std::size_t p, std::size_t s>
consteval bool PointerFieldsSwapped(const int32_t (&pointers)[p], const FieldSwap (&swaps)[s]) {
    for (std::size_t i = 0; i < p; ++i) {
        bool found = false;
        for (std::size_t j = 0; j < s; ++j)
            found = found || (swaps[j].offset == pointers[i] && swaps[j].width == 4);
        if (!found) return false;
    }
    return true;
}

// In the class body. Leaves the access private, as a class body starts.
#define PERSISTENT_OBJECT(Class)                                                                             \
public:                                                                                                      \
    static void* operator new(std::size_t size);                                                             \
    static void operator delete(void* object);                                                               \
    static void operator delete(Class* object, std::destroying_delete_t);                                    \
    static void* operator new[](std::size_t) = delete;                                                       \
    static void operator delete[](void*) = delete;                                                           \
    static ClassRegistration Record;                                                                         \
                                                                                                             \
private:                                                                                                     \
    friend class PersistentCreator<Class>;                                                                   \
    friend struct RecordLayout<Class>

// In the class's source file, with a Creator class of the file's own (derived
// from PersistentCreator<Class>, inheriting its constructor).
#define PERSISTENT_CLASS_WITH_CREATOR(Class, name, CreatorClass, pointerFields, swapFields)                  \
    static_assert(SwapFieldsFit(swapFields, sizeof(Class)), "swapped fields overlap or leave the record");   \
    static_assert(PointerFieldsSwapped(pointerFields, swapFields), "a pointer field is not swapped");        \
    void* Class::operator new(std::size_t size) {                                                            \
        return PersistentAllocate(size, Record);                                                             \
    }                                                                                                        \
    void Class::operator delete(void* object) {                                                              \
        MemoryManager::Free(object);                                                                         \
    }                                                                                                        \
    void Class::operator delete(Class* object, std::destroying_delete_t) {                                   \
        PersistentDestroy(object);                                                                           \
    }                                                                                                        \
    namespace {                                                                                              \
    constinit CreatorClass g##CreatorClass{swapFields};                                                      \
    constinit const PointerFieldList                                                                         \
        g##Class##PointerFields(pointerFields, static_cast<int16_t>(std::size(pointerFields)));              \
    }                                                                                                        \
    constinit ClassRegistration Class::Record(name, &g##Class##PointerFields, &g##CreatorClass,              \
                                              sizeof(Class));                                                \
    namespace {                                                                                              \
    ClassJoin g##Class##Join(&Class::Record);                                                                \
    }                                                                                                        \
    static_assert(true, "")

// In the class's source file, with the plain Creator of the frame.
#define PERSISTENT_CLASS(Class, name, CreatorClass, pointerFields, swapFields)                               \
    class CreatorClass final : public PersistentCreator<Class> {                                             \
    public:                                                                                                  \
        using PersistentCreator<Class>::PersistentCreator;                                                   \
    };                                                                                                       \
    PERSISTENT_CLASS_WITH_CREATOR(Class, name, CreatorClass, pointerFields, swapFields)
