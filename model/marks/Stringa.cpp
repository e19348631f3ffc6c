#include "model/marks/Stringa.h"

#include "platform/AssertFailed.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kStringaFile = "Stringhe";

constexpr int32_t kStringaPointers[] = {0};
constexpr FieldSwap kStringaSwaps[] = {Word32(0)};

// A pool block of `length` bytes followed by a 0, holding a copy of the bytes.
char* NewTextBlock(const char* bytes, std::size_t length) {
    // The pool refuses blocks near 32,000 bytes and more: no text of a score is that long.
    auto* block = static_cast<char*>(MemoryManager::AllocateRaw(static_cast<uint32_t>(length + 1)));
    Check(block != nullptr, "block", kStringaFile, 33);
    std::memcpy(block, bytes, length);
    block[length] = 0;
    return block;
}

// How many bytes from `text` on belong to the untyped pool block that starts
// there; 0 when no pool holds such a block at that address.
std::size_t TextCapacity(const char* text) {
    if (!MemoryManager::_instance) return 0;
    auto* at = reinterpret_cast<const uint8_t*>(text);
    for (NewMemoryPool* pool : MemoryManager::_instance->Pools()) {
        BlockTrailer* block = pool->BlockOf(text);
        if (!block) continue;
        auto* end = reinterpret_cast<const uint8_t*>(block); // the trailer closes the block
        if (at >= end || at - 2 < pool->BlockStart(block)) return 0;
        int16_t header = NewMemoryPool::HeaderOf(text);
        if (header >= 0) return 0; // an object, a hole or a marker: not a text block
        std::size_t size = static_cast<std::size_t>(10 - header);
        return std::min(size, static_cast<std::size_t>(end - at));
    }
    return 0;
}
} // namespace

PERSISTENT_CLASS(Stringa, "Stringa", Stringa_creator, kStringaPointers, kStringaSwaps);

Stringa::Stringa(const char* s) {
    Check(s != nullptr, "s", kStringaFile, 29);
    _text = NewTextBlock(s, std::strlen(s));
}

Stringa::Stringa(std::string_view s) : _text(NewTextBlock(s.data(), s.size())) {}

// A cleared Stringa has nothing to free and changes nothing.
Stringa::~Stringa() {
    Clear();
}

void Stringa::Clear() {
    if (!_text) return;
    MemoryManager::Touch(this);
    MemoryManager::Touch(_text);
    MemoryManager::Free(_text);
    _text = nullptr;
}

std::string_view Stringa::Text() const {
    if (!_text) return {};
    return std::string_view(_text, strnlen(_text, TextCapacity(_text)));
}
