/*
 * Checks the guards that save part of a device context and put it back when their scope ends. Each
 * clip case sets a starting clip, changes it inside an inner block and compares what is left after
 * the block; mix mode and character spacing follow on a second context.
 */
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SavedClip.h"
#include "platform/gdi/SavedMixMode.h"
#include "platform/gdi/SavedState.h"

#include <gtest/gtest.h>

#include <optional>

using gdi::IntRect;

namespace {

// The clip of a context, or none.
std::optional<IntRect> ClipBounds(const gdi::DeviceContext& dc) {
    gdi::Region clip;
    if (!dc.GetClipRegion(clip)) return std::nullopt;
    return clip.Bounds();
}

} // namespace

TEST(SavedDeviceState, EachGuardGivesBackWhatItsScopeChanged) {
    const IntRect kInner{0, 0, 5, 5};
    const IntRect kOuter{1, 2, 30, 40};
    const IntRect kFallback{0, 0, 9, 9};
    struct Case {
        const char* name;
        std::optional<IntRect> clipBefore;
        bool withFallback;
        std::optional<IntRect> clipAfter;
    } const cases[] = {
        {"a clip comes back", kOuter, false, kOuter},
        {"no clip comes back as none", std::nullopt, false, std::nullopt},
        {"no clip comes back as the fallback", std::nullopt, true, kFallback},
        {"a clip wins over the fallback", kOuter, true, kOuter},
    };
    for (const Case& c : cases) {
        gdi::DeviceContext dc;
        gdi::Region before(c.clipBefore.value_or(IntRect{}));
        // A null pointer selects no clip at all, which is not the same as an empty region.
        dc.SelectClipRegion(c.clipBefore ? &before : nullptr);
        {
            // The optional lets either constructor be used while the guard still lives until the
            // end of the block, where it restores the clip.
            std::optional<gdi::SavedClip> saved;
            if (c.withFallback)
                saved.emplace(&dc, gdi::Region(kFallback));
            else
                saved.emplace(&dc);
            gdi::Region inner(kInner);
            dc.SelectClipRegion(&inner);
        }
        EXPECT_EQ(ClipBounds(dc), c.clipAfter) << c.name;
    }

    gdi::DeviceContext dc;
    {
        // Guards are destroyed in reverse order, so the mix mode is put back before the whole
        // state is.
        gdi::SavedState state(&dc);
        gdi::SavedMixMode mix(&dc, gdi::MixMode::Xor);
        EXPECT_EQ(dc.GetMixMode(), gdi::MixMode::Xor);
        dc.SetCharacterExtra(4);
    }
    EXPECT_EQ(dc.GetMixMode(), gdi::MixMode::Copy);
    EXPECT_EQ(dc.CharacterExtra(), 0);
    // Restoring fails when no saved state is left on the context.
    EXPECT_FALSE(dc.Restore(-1)) << "the saved state was taken back";
    // A null context is left alone.
    gdi::SavedState noState(nullptr);
    gdi::SavedClip noClip(nullptr);
    gdi::SavedMixMode noMix(nullptr, gdi::MixMode::Invert);
}
