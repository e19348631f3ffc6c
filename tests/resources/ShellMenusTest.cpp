#include "platform/ui/AcceleratorTable.h"
#include "platform/ui/MenuResource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using ui::Accelerator;
using ui::AcceleratorTable;
using ui::MenuItem;
using ui::MenuResource;

void CollectCommands(const std::vector<MenuItem>& items, std::set<int>& commands) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) commands.insert(item.command);
        if (item.kind == MenuItem::Kind::Popup) CollectCommands(item.items, commands);
    }
}

std::vector<std::string> PopupTitles(const MenuResource& menu) {
    std::vector<std::string> titles;
    for (const MenuItem& popup : menu.Popups())
        titles.push_back(popup.text);
    return titles;
}
} // namespace

TEST(MenuResourceTest, TheMainFrameMenuOffersOnlyItsEightCommands) {
    const MenuResource* menu = MenuResource::Find(128);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupTitles(*menu), (std::vector<std::string>{"&Fichier", "&Afficher", "?"}));
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    EXPECT_EQ(commands, (std::set<int>{57600, 57601, 32772, 57606, 57616, 57665, 59392, 57664}));
    EXPECT_STREQ(menu->FindCommand(57606)->text, "Configuration de l'i&mprimante...");
}

TEST(MenuResourceTest, TheDocumentMenuCarriesTheShellsCommands) {
    const MenuResource* menu = MenuResource::Find(129);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupTitles(*menu), (std::vector<std::string>{"&Fichier", "&Edition", "&Afficher", "&Partition",
                                                            "&Notes", "&Outils", "&MIDI", "Fenê&tre", "?"}));
    const std::vector<std::pair<int, std::string>> items = {
        {57600, "&Nouveau\tCtrl+N"},
        {57604, "En&registrer sous..."},
        {32773, "Préférences\tCtrl+M"},
        {57644, "&Refaire\tCtrl+Shift+Z"},
        {32774, "Effacer"},
        {33078, "Ajuster à la page"},
        {33080, "Zoom +\tCtrl+"},
        {33083, "Silences"},
        {32797, "Codas, renvois"},
        {32801, "Portées"},
        {33029, "Chaises"},
        {32816, "En bas\tCtrl+D"},
        {33036, "Enharmonique"},
        {33049, "Liaison d'articulation"},
        {33090, "Table des polices"},
        {33118, "Panique\tCtrl + F"},
        {57648, "Nouvelle fenêtre"},
        {57664, "A propos d'Zuna"},
    };
    for (const auto& [command, text] : items) {
        const MenuItem* item = menu->FindCommand(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(std::string(item->text), text) << command;
    }
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    EXPECT_EQ(commands.size(), 125u);     // 33050 stands in two menus
    EXPECT_EQ(commands.count(33095), 0u); // the graphic handle kinds have no item
}

TEST(MenuResourceTest, EveryAcceleratorShownInTheDocumentMenuIsInTheTable) {
    const MenuResource* menu = MenuResource::Find(129);
    const AcceleratorTable* table = AcceleratorTable::Find(128);
    ASSERT_TRUE(menu && table);
    std::set<int> bound;
    for (const Accelerator& entry : table->Entries())
        bound.insert(entry.command);
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    for (int command : commands) {
        const std::string text = menu->FindCommand(command)->text;
        if (text.find('\t') != std::string::npos) {
            EXPECT_EQ(bound.count(command), 1u) << text;
        }
    }
}

TEST(AcceleratorTableTest, KeysMapToTheirCommands) {
    const AcceleratorTable* table = AcceleratorTable::Find(128);
    ASSERT_NE(table, nullptr);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<std::pair<QKeyCombination, int>> cases = {
        {QKeyCombination(ctrl, Qt::Key_N), 57600},
        {QKeyCombination(ctrl, Qt::Key_Z), 57643},
        {QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), 57643},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Z), 57644},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), 57635},
        {QKeyCombination(ctrl, Qt::Key_Insert), 57634},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), 57637},
        {QKeyCombination(Qt::Key_Delete), 32774},
        {QKeyCombination(Qt::Key_Backspace), 32774},
        {QKeyCombination(ctrl, Qt::Key_J), 32807},
        {QKeyCombination(ctrl, Qt::Key_BracketRight), 33080},
        {QKeyCombination(ctrl, Qt::Key_Plus), 33080},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Underscore), 33081},
        {QKeyCombination(ctrl, Qt::Key_Minus), 33081},
        {QKeyCombination(ctrl, Qt::Key_F), 33118},
        {QKeyCombination(Qt::Key_Left), 33109},
        {QKeyCombination(Qt::Key_Down), 33112},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Up), 33111},
        {QKeyCombination(Qt::Key_N), 0},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_N), 0},
        {QKeyCombination(ctrl, Qt::Key_Left), 0},
    };
    for (const auto& [press, command] : cases)
        EXPECT_EQ(table->CommandFor(press), command) << press.toCombined();
    EXPECT_EQ(AcceleratorTable::Find(129), nullptr);
}
