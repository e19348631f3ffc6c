#pragma once

#include "model/marks/Stringa.h"
#include "store/AssertFailed.h"
#include "store/MemoryManager.h"

#include <cstring>

// The owned texts of the music-font symbols (a glyph's name, a face): a
// Stringa of the current pool holding a copy of the text in a block of its
// own. When Stringa carries its pool frame (a registered record, a
// constructor from a text and a destructor that frees the block), the copy is
// a framed Stringa; until then the record and its text block are raw blocks of
// the same pool, with the same two-level shape.
template <class S>
concept FramedStringa = requires(const char* text) {
    S::Record;
    new S(text);
};

template <class S = Stringa> S* NewStringaCopy(const char* text) {
    Check(text != nullptr, "s", "Stringhe", 29);
    if constexpr (FramedStringa<S>) {
        return new S(text);
    } else {
        auto* copy = static_cast<S*>(MemoryManager::AllocateRaw(sizeof(S)));
        const std::size_t length = std::strlen(text);
        copy->_text = static_cast<char*>(MemoryManager::AllocateRaw(static_cast<uint32_t>(length + 1)));
        std::memcpy(copy->_text, text, length + 1);
        return copy;
    }
}

template <class S = Stringa> void DeleteStringaCopy(S* copy) {
    if (!copy) return;
    if constexpr (FramedStringa<S>) {
        delete copy;
    } else {
        if (copy->_text) {
            MemoryManager::Touch(copy);
            MemoryManager::Free(copy->_text);
            copy->_text = nullptr;
        }
        MemoryManager::Free(copy);
    }
}

// The text of a Stringa; the empty text for a missing or cleared one.
inline const char* StringaText(const Stringa* copy) {
    return copy && copy->_text ? copy->_text : "";
}
