#include "platform/ui/MenuResource.h"

#include <map>

namespace ui {

namespace {
std::map<int, MenuResource>& Registry() {
    static std::map<int, MenuResource> menus;
    return menus;
}

const MenuItem* FindIn(const std::vector<MenuItem>& items, int command) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.command == command) return &item;
        if (item.kind == MenuItem::Kind::Popup)
            if (const MenuItem* found = FindIn(item.items, command)) return found;
    }
    return nullptr;
}
} // namespace

void MenuResource::Register(MenuResource menu) {
    const int id = menu.Id();
    Registry().insert_or_assign(id, std::move(menu));
}

const MenuResource* MenuResource::Find(int id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : &it->second;
}

const MenuItem* MenuResource::FindCommand(int command) const {
    return FindIn(_popups, command);
}

} // namespace ui
