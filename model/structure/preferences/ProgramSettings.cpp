/*
 * Holds the settings block, its start values and the drawing variables taken from it. The drawing
 * variables are copies: after SetProgramSettingsDefaults or a setter changes the block, they keep
 * their old values until ApplyPreferenceGlobals runs.
 */
#include "model/structure/preferences/ProgramSettings.h"

#include "platform/AssertFailed.h"

#include <algorithm>
#include <array>

int16_t gProgramSettings[kProgramSettingCount];

int16_t gDoubleStaffSpacing;
uint8_t gShowMargins;
int32_t gBracketSpacing;
int32_t gBraceSpacing;
int32_t gBracketThickness;

namespace {
// Button 1 lies at field 37 and button 8 at 37 + 8 - 1 = 44, just before FollowPlayback at 45.
constexpr int kFirstToolbarField = 37;

// clang-format off
constexpr auto kDefaults = std::to_array<int16_t>({
    1, 1, 100, 1, 3, 1, 1, 100, 500, 450, 1, 40, 1, 50, 100, 100, // 0-15: preferences dialog
    299, 100, 246, 100, 140, 100, 564, 100, 193, 100,             // 16-25: clef .. dynamics palettes
    352, 100, 300, 474, 405, 100, 458, 100, 511, 100,             // 26-35: text .. symbols 3 palettes
    300,                                                          // 36: stem length
    6001, 6003, 6004, 6005, 7024, 8002, 8004, 9007,               // 37-44: user toolbar codes
    1, 1, 250, 400,                                               // 45-48: follow playback, spare, audio palette
    -10, 6, 1, 3, 0, 0, 10, 60, 64, 2, 61, 64, 2, 1, -10, 1,      // 49-64: metronome and recording
    100, 100, 0,                                                  // 65-67: mixer, step recording
    0, 1, 1, 0, 1, 0, 1, 0, 1,                                    // 68-76: show/hide, slanted beams
    617, 100,                                                     // 77-78: graphics palette
});
// clang-format on
static_assert(kDefaults.size() == kProgramSettingCount);
} // namespace

int16_t ProgramSettingDefault(int field) {
    Check(field >= 0 && field < kProgramSettingCount, "field < kProgramSettingCount", "ProgramSettings",
          __LINE__);
    // The table is in field order, so a value's position is its index: StaffDistance, field 8,
    // gives 500.
    return kDefaults[field];
}

void SetProgramSettingsDefaults() {
    // Overwrites the whole block, the toolbar codes and the getter-only graphics palette position
    // included.
    std::copy(kDefaults.begin(), kDefaults.end(), gProgramSettings);
}

int16_t GetPrefUserToolbarCode(int button) {
    Check(button >= 1 && button <= kUserToolbarButtons, "button >= 1 && button <= 8", "ProgramSettings",
          __LINE__);
    return gProgramSettings[kFirstToolbarField + button - 1];
}

void SetPrefUserToolbarCode(int button, int32_t code) {
    Check(button >= 1 && button <= kUserToolbarButtons, "button >= 1 && button <= 8", "ProgramSettings",
          __LINE__);
    // The cast keeps the low 16 bits, so a code of 40000 would read back as -25536.
    gProgramSettings[kFirstToolbarField + button - 1] = static_cast<int16_t>(code);
}

int ApplyPreferenceGlobals() {
    gDoubleStaffSpacing = GetPrefDoubleStaffSpacing();
    // Any nonzero setting counts as shown: a stored 5 gives 1 here and a return value of 0.
    gShowMargins = GetPrefShowMargins() != 0 ? 1 : 0;
    gBracketSpacing = GetPrefBracketSpacing();
    gBraceSpacing = GetPrefBraceSpacing();
    gBracketThickness = GetPrefBracketThickness();
    return GetPrefShowMargins() == 0 ? 1 : 0;
}
