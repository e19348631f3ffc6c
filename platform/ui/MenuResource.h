#pragma once

#include <vector>

namespace ui {

// A menu as the program's resources describe it: a bar of popups, each holding
// command items, separators and nested popups. Texts are UTF-8 and keep the
// resource notation: "&" marks the mnemonic letter and "\t" starts the
// accelerator column. The resources register their menus at start-up (menu
// 128 is the main frame's menu while no document is open, menu 129 the
// document menu).
struct MenuItem {
    enum class Kind { Command, Popup, Separator };

    Kind kind = Kind::Separator;
    const char* text = "";
    int command = 0;
    std::vector<MenuItem> items; // the entries of a popup

    static MenuItem Command(const char* text, int command) { return {Kind::Command, text, command, {}}; }
    static MenuItem Popup(const char* text, std::vector<MenuItem> items) {
        return {Kind::Popup, text, 0, std::move(items)};
    }
    static MenuItem Separator() { return {}; }
};

class MenuResource {
public:
    int Id() const { return _id; }
    const std::vector<MenuItem>& Popups() const { return _popups; }

    // Replaces a menu of the same id.
    static void Register(MenuResource menu);
    // The menu with this resource id, or null when the resources hold none.
    static const MenuResource* Find(int id);
    // The first command item with this id, searched depth first, or null.
    const MenuItem* FindCommand(int command) const;

    MenuResource(int id, std::vector<MenuItem> popups) : _id(id), _popups(std::move(popups)) {}

private:
    int _id;
    std::vector<MenuItem> _popups;
};

} // namespace ui
