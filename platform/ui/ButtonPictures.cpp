#include "platform/ui/ButtonPictures.h"

namespace ui {

namespace {
ButtonPictures::Provider& CurrentProvider() {
    static ButtonPictures::Provider provider;
    return provider;
}
} // namespace

void ButtonPictures::Install(Provider provider) {
    CurrentProvider() = std::move(provider);
}

std::optional<ButtonPicture> ButtonPictures::Find(int id) {
    const Provider& provider = CurrentProvider();
    return provider ? provider(id) : std::nullopt;
}

} // namespace ui
