#include "app/RegistryPreferences.h"

#include "model/structure/preferences/ProgramSettings.h"
#include "platform/registry/RegistryKey.h"
#include "port/FontList.h"
#include "store/PersonalPatchNames.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

uint8_t gRecentFilesPresent;

// The settings block and the names are stored as they lie in memory.
static_assert(std::endian::native == std::endian::little);

namespace {
const char* const kSettingsValue = "Preferenze";
const char* const kPatchNamesValue = "Timbri";
const char* const kFontSizeValue = "FontSize";
const char* const kFontValue = "Font";
constexpr std::size_t kMaxFontName = 255;
const char* const kDamagedSuffix = " (endommagé)";

// Whole fields of a stored block replace the first fields; the others keep
// their defaults. A block longer than 158 bytes is not ours and is refused.
bool LoadSettingsBlock(const std::optional<std::string>& stored) {
    SetProgramSettingsDefaults();
    if (!stored || stored->size() > kProgramSettingsSize) return false;
    std::memcpy(gProgramSettings, stored->data(), stored->size() / 2 * 2);
    return stored->size() == kProgramSettingsSize;
}

bool LoadPatchNames(const std::optional<std::string>& stored) {
    SetPersonalPatchNamesDefaults();
    if (!stored || !LoadPersonalPatchNames(stored->data(), stored->size())) return false;
    return stored->size() == kPersonalPatchNamesSize;
}

// "FontSize" is four bytes; it bounds the "Font" value, which is read only when it is not 0.
bool LoadFontList(const RegistryKey& key) {
    std::optional<std::string> size = key.QueryBytes(kFontSizeValue, RegistryType::Binary);
    if (!size) size = key.QueryBytes(kFontSizeValue, RegistryType::Int32);
    if (!size || size->size() != sizeof(uint32_t)) return false;
    uint32_t length = 0;
    std::memcpy(&length, size->data(), sizeof length);
    if (length == 0) return true;
    std::optional<std::string> font = key.QueryBytes(kFontValue, RegistryType::MultiString);
    if (!font || font->size() > length) return false;
    return ParseFontPairs(font->data(), font->size());
}

// The end of the NUL-terminated name at `at` (its NUL), or null when it is empty,
// too long or not terminated before `end`.
const char* NameEnd(const char* at, const char* end) {
    std::size_t room = static_cast<std::size_t>(end - at);
    const char* nul = static_cast<const char*>(std::memchr(at, '\0', room));
    if (!nul || nul == at || static_cast<std::size_t>(nul - at) > kMaxFontName) return nullptr;
    return nul;
}

bool FontPairsWellFormed(const char* at, const char* end) {
    while (at < end && *at != '\0') {
        for (int name = 0; name < 2; ++name) {
            const char* nul = NameEnd(at, end);
            if (!nul) return false;
            at = nul + 1;
        }
    }
    if (at >= end) return false; // the final NUL is missing
    for (; at < end; ++at)
        if (*at != '\0') return false;
    return true;
}

bool WriteDefaults(RegistryKey& key) {
    const char emptyList = '\0';
    const uint32_t noList = 0;
    bool ok = key.WriteBinary(kSettingsValue, gProgramSettings, kProgramSettingsSize);
    ok = key.WriteBinary(kPatchNamesValue, PersonalPatchNames, kPersonalPatchNamesSize) && ok;
    ok = key.WriteBinary(kFontSizeValue, &noList, sizeof noList) && ok;
    return key.WriteMultiString(kFontValue, &emptyList, 1) && ok;
}

// A stored value the program refused is kept beside it, under its name
// with kDamagedSuffix, before the defaults that replace it are written over
// it at close: what the user had set is not lost without a trace.
void KeepDamagedCopy(RegistryKey& key, const char* name) {
    const std::optional<RegistryValue> stored = key.Query(name);
    if (stored)
        key.Write(std::string(name) + kDamagedSuffix, stored->type, stored->bytes.data(),
                  stored->bytes.size());
}

bool WriteFontList(RegistryKey& key) {
    FontList& list = FontList::Instance();
    uint32_t length = list.Count() > 0 ? static_cast<uint32_t>(list.GetMultiStringSize()) : 0;
    std::vector<char> buffer(length > 0 ? length : 1, '\0');
    if (length > 0 && !WriteFontPairs(buffer.data(), buffer.size())) return false;
    bool ok = key.WriteBinary(kFontSizeValue, &length, sizeof length);
    return key.WriteMultiString(kFontValue, buffer.data(), buffer.size()) && ok;
}
} // namespace

bool ParseFontPairs(const char* multiString, std::size_t size) {
    if (!multiString || !FontPairsWellFormed(multiString, multiString + size)) return false;
    FontList::Instance().ParseMultiString(multiString, size);
    return true;
}

bool WriteFontPairs(char* buffer, std::size_t size) {
    return FontList::Instance().WriteMultiString(buffer, size);
}

bool LoadPreferences() {
    RegistryKey application = RegistryKey::ApplicationKey(true);
    RegistryKey settings = application.Create("Settings");
    RegistryKey recent = application.Create("Recent File List");
    gRecentFilesPresent = recent.QueryBytes("File1", RegistryType::String) ? 1 : 0;
    FontList::Instance().Clear();

    RegistryKey key = settings.Open("ZunaPref");
    if (!key.IsValid()) {
        SetProgramSettingsDefaults();
        ApplyPreferenceGlobals();
        SetPersonalPatchNamesDefaults();
        key = settings.Create("ZunaPref");
        return WriteDefaults(key);
    }
    bool clean = true;
    if (!LoadSettingsBlock(key.QueryBytes(kSettingsValue, RegistryType::Binary))) {
        KeepDamagedCopy(key, kSettingsValue);
        clean = false;
    }
    if (!LoadPatchNames(key.QueryBytes(kPatchNamesValue, RegistryType::Binary))) {
        KeepDamagedCopy(key, kPatchNamesValue);
        clean = false;
    }
    ApplyPreferenceGlobals();
    if (!LoadFontList(key)) {
        FontList::Instance().Clear();
        KeepDamagedCopy(key, kFontSizeValue);
        KeepDamagedCopy(key, kFontValue);
        clean = false;
    }
    return clean;
}

bool SavePreferences() {
    RegistryKey key = RegistryKey::ApplicationKey(true).OpenPath({"Settings", "ZunaPref"}, true);
    if (!key.IsValid()) return false;
    bool ok = key.WriteBinary(kSettingsValue, gProgramSettings, kProgramSettingsSize);
    ok = key.WriteBinary(kPatchNamesValue, PersonalPatchNames, kPersonalPatchNamesSize) && ok;
    return WriteFontList(key) && ok;
}
