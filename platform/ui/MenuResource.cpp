/*
 * Holds the menu descriptions in one table keyed by resource id and searches their item trees for
 * a command. Menus are copied or moved in by Register and handed out by Find as pointers into the
 * table.
 */
#include "platform/ui/MenuResource.h"

#include <map>

namespace ui {

namespace {
std::map<int, MenuResource>& RegistryInMenuResource() {
    // Being local to the function, the table is built on first use, so menus can be registered
    // even during static initialisation.
    static std::map<int, MenuResource> menus;
    return menus;
}

const MenuItem* FindInInMenuResource(const std::vector<MenuItem>& items, int command) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.command == command) return &item;
        if (item.kind == MenuItem::Kind::Popup)
            if (const MenuItem* found = FindInInMenuResource(item.items, command)) return found;
    }
    return nullptr;
}
} // namespace

void MenuResource::Register(MenuResource menu) {
    const int id = menu.Id();
    RegistryInMenuResource().insert_or_assign(id, std::move(menu));
}

const MenuResource* MenuResource::Find(int id) {
    auto it = RegistryInMenuResource().find(id);
    return it == RegistryInMenuResource().end() ? nullptr : &it->second;
}

const MenuItem* MenuResource::FindCommand(int command) const {
    return FindInInMenuResource(_popups, command);
}

} // namespace ui
