/*
 * Keeps the names in one static block, reached by bank and program or by a running index across
 * all banks. Until defaults or a load fill it, it is zero and every name reads as empty. Writers
 * clear an entry first, so no tail of a longer old name remains.
 */
#include "store/PersonalPatchNames.h"

#include <cstdio>
#include <cstring>

char PersonalPatchNames[kPatchBanks][kPatchesPerBank][kPatchNameSize];

namespace {
char* EntryInPersonalPatchNames(int index) {
    return &PersonalPatchNames[0][0][0] + static_cast<std::size_t>(index) * kPatchNameSize;
}

void SetDefaultEntry(int index) {
    std::memset(EntryInPersonalPatchNames(index), 0, kPatchNameSize);
    // Index 130 is bank 1, program 2, and gets 130 % 128 + 1 = "3".
    std::snprintf(EntryInPersonalPatchNames(index), kPatchNameSize, "%d", index % kPatchesPerBank + 1);
}

bool InRangeInPersonalPatchNames(int bank, int program) {
    return bank >= 0 && bank < kPatchBanks && program >= 0 && program < kPatchesPerBank;
}
} // namespace

void SetPersonalPatchNamesDefaults() {
    for (int i = 0; i < kPatchBanks * kPatchesPerBank; ++i)
        SetDefaultEntry(i);
}

std::string GetPersonalPatchName(int bank, int program) {
    if (!InRangeInPersonalPatchNames(bank, program)) return {};
    const char* name = PersonalPatchNames[bank][program];
    return std::string(name, strnlen(name, kPatchNameSize));
}

bool SetPersonalPatchName(int bank, int program, const char* name) {
    if (!InRangeInPersonalPatchNames(bank, program) || !name) return false;
    char* entry = PersonalPatchNames[bank][program];
    std::memset(entry, 0, kPatchNameSize);
    // At most 19 bytes are copied, so the cleared last byte still ends the name.
    std::memcpy(entry, name, strnlen(name, kPatchNameSize - 1));
    return true;
}

bool LoadPersonalPatchNames(const char* bytes, std::size_t size) {
    if (size > kPersonalPatchNamesSize) return false;
    // Rounds down, dropping a partial last entry: 50 bytes give 2 whole entries, and indexes 2 to
    // 383 take defaults.
    int whole = static_cast<int>(size / kPatchNameSize);
    for (int i = 0; i < whole; ++i)
        if (!std::memchr(bytes + static_cast<std::size_t>(i) * kPatchNameSize, '\0', kPatchNameSize))
            return false;
    std::memcpy(EntryInPersonalPatchNames(0), bytes, static_cast<std::size_t>(whole) * kPatchNameSize);
    for (int i = whole; i < kPatchBanks * kPatchesPerBank; ++i)
        SetDefaultEntry(i);
    return true;
}
