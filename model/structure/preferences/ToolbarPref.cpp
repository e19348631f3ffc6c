/*
 * Holds the toolbar codes a document was created with, while button reads and writes go past them
 * to the program-wide settings. The constructor alone fills the record's codes here, so GetButton
 * can return something other than what NewDocumentRecord put in.
 */
#include "model/structure/preferences/ToolbarPref.h"

#include "model/structure/preferences/ProgramSettings.h"

#include <cstring>

namespace {
constexpr int32_t kToolbarPrefPointers[] = {CLASS_PREFERENCES_POINTERS};
// One 16-bit entry for each of the eight codes, from 24 to 38; changing kButtons means changing
// this list.
constexpr FieldSwap kToolbarPrefSwaps[] = {CLASS_PREFERENCES_SWAPS,
                                           Word16(24),
                                           Word16(26),
                                           Word16(28),
                                           Word16(30),
                                           Word16(32),
                                           Word16(34),
                                           Word16(36),
                                           Word16(38)};
} // namespace

PERSISTENT_CLASS(ToolbarPref, "ToolbarPref", ToolbarPrefCreator, kToolbarPrefPointers, kToolbarPrefSwaps);

ToolbarPref::ToolbarPref(const std::array<int16_t, kButtons>& codes) : ClassPreferences("ToolbarPref") {
    std::memcpy(_codes, codes.data(), sizeof _codes);
}

ToolbarPref* ToolbarPref::NewDocumentRecord() {
    return new ToolbarPref({6002, 6003, 6004, 7024, 8001, 8002, 8004, 9007});
}

int16_t ToolbarPref::GetButton(int button) const {
    return GetPrefUserToolbarCode(button);
}

void ToolbarPref::SetButton(int button, int32_t code) {
    // Touches the record although its own codes stay unchanged.
    MemoryManager::Touch(this);
    SetPrefUserToolbarCode(button, code);
}
