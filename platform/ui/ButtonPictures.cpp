/*
 * Keeps one picture provider for the whole program and passes lookups to it; installing again
 * replaces the earlier one.
 */
#include "platform/ui/ButtonPictures.h"
#include "platform/HookSlots.h"

namespace ui {

namespace {
ButtonPictures::Provider& CurrentProvider() {
    // A local static exists from its first use, even during the static initialisation of other
    // files.
    static ButtonPictures::Provider provider;
    return provider;
}
[[maybe_unused]] const bool kSlotInButtonPictures =
    HookSlots::Register("ButtonPictures provider", [] { return bool(CurrentProvider()); });
} // namespace

void ButtonPictures::Install(Provider provider) {
    CurrentProvider() = std::move(provider);
}

std::optional<ButtonPicture> ButtonPictures::Find(int id) {
    const Provider& provider = CurrentProvider();
    return provider ? provider(id) : std::nullopt;
}

} // namespace ui
