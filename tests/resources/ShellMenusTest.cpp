/*
 * Checks the texts, command ids and key bindings that the shell registers for menus 128 and 129
 * and for accelerator table 128. The two helpers reduce a menu to plain values that can be
 * compared at once: the titles of its top level and the set of command ids in its whole tree. One
 * test joins both resources by checking that a shortcut shown in a menu text has a table entry for
 * its command. The tests only read the tables, which must have been registered before the first of
 * them runs.
 */
#include "platform/ui/AcceleratorTable.h"
#include "platform/ui/MenuResource.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
using ui::Accelerator;
using ui::AcceleratorTable;
using ui::MenuItem;
using ui::MenuResource;

// Walks the tree depth first and adds to the set that the caller passes in, so one set gathers all
// levels. An id met twice is kept once, a popup contributes only what it contains, and other item
// kinds are skipped.
void CollectCommands(const std::vector<MenuItem>& items, std::set<int>& commands) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command) commands.insert(item.command);
        if (item.kind == MenuItem::Kind::Popup) CollectCommands(item.items, commands);
    }
}

// Reads the top level only and keeps its order, so comparing the result with a vector also checks
// the order of the popups.
std::vector<std::string> PopupTitles(const MenuResource& menu) {
    std::vector<std::string> titles;
    for (const MenuItem& popup : menu.Popups())
        titles.push_back(popup.text);
    return titles;
}
} // namespace

TEST(MenuResourceTest, TheMainFrameMenuOffersOnlyItsEightCommands) {
    // Find gives null for an id that is not registered; the assertion ends the test before the
    // pointer is used.
    const MenuResource* menu = MenuResource::Find(128);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupTitles(*menu), (std::vector<std::string>{"&Fichier", "&Afficher", "?"}));
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    // Comparing whole sets catches both a command that is missing and one that was added to the
    // menu.
    EXPECT_EQ(commands, (std::set<int>{kCmdFileNew, kCmdFileOpen, kCmdImportMidi, kCmdFilePrintSetup,
                                       kCmdRecentFileFirst, kCmdAppExit, kCmdViewToolbar, kCmdAppAbout}));
    EXPECT_STREQ(menu->FindCommand(kCmdFilePrintSetup)->text, "Configuration de l'i&mprimante...");
}

TEST(MenuResourceTest, TheDocumentMenuCarriesTheShellsCommands) {
    const MenuResource* menu = MenuResource::Find(129);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(PopupTitles(*menu), (std::vector<std::string>{"&Fichier", "&Edition", "&Afficher", "&Partition",
                                                            "&Notes", "&Outils", "&MIDI", "Fenê&tre", "?"}));
    // The texts are compared exactly, with the & that marks the mnemonic and the tab that
    // separates the label from its shortcut.
    const std::vector<std::pair<int, std::string>> items = {
        {kCmdFileNew, "&Nouveau\tCtrl+N"},
        {kCmdFileSaveAs, "En&registrer sous..."},
        {kCmdPreferences, "Préférences\tCtrl+M"},
        {kCmdEditRedo, "&Refaire\tCtrl+Shift+Z"},
        {kCmdEditErase, "Effacer"},
        {kCmdZoomFitPage, "Ajuster à la page"},
        {kCmdZoomIn, "Zoom +\tCtrl+"},
        {kCmdShowHideRests, "Silences"},
        {kCmdCodas, "Codas, renvois"},
        {kCmdCenterStaves, "Portées"},
        {kCmdCrossStaffBeams, "Chaises"},
        {kCmdStemsDown, "En bas\tCtrl+D"},
        {kCmdEnharmonic, "Enharmonique"},
        {kCmdHandlesSlurs, "Liaison d'articulation"},
        {kCmdFontTable, "Table des polices"},
        {kCmdSymbolLibrary, "Bibliothèque de symboles..."},
        {kCmdHandlesLines, "Lignes"},
        {kCmdHandlesRectangles, "Rectangles"},
        {kCmdHandlesEllipses, "Ellipses"},
        {kCmdHandlesGroups, "Groupes d'objets graphiques"},
        {kCmdPanic, "Panique\tCtrl + F"},
        {kCmdWindowNew, "Nouvelle fenêtre"},
        {kCmdAppAbout, "A propos de Zuna"},
    };
    for (const auto& [command, text] : items) {
        const MenuItem* item = menu->FindCommand(command);
        // A missing command ends the test here, because the next line reads the item's text.
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(std::string(item->text), text) << command;
    }
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    // The mixer stands in two menus; the graphic handle kinds and the symbol
    // library have their items in "Outils", so that the user can reach them.
    EXPECT_EQ(commands.size(), 130u);
}

// Only the presence of a binding is checked, not that its key is the one shown: "Panique\tCtrl +
// F" passes as soon as some entry carries kCmdPanic. The reverse is not required, so "Effacer" may
// have keys without showing them.
TEST(MenuResourceTest, EveryAcceleratorShownInTheDocumentMenuIsInTheTable) {
    const MenuResource* menu = MenuResource::Find(129);
    const AcceleratorTable* table = AcceleratorTable::Find(128);
    ASSERT_TRUE(menu && table);
    std::set<int> bound;
    // Several keys may lead to one command; the set keeps its id once, so the count below is 0 or
    // 1.
    for (const Accelerator& entry : table->Entries())
        bound.insert(entry.command);
    std::set<int> commands;
    CollectCommands(menu->Popups(), commands);
    for (int command : commands) {
        const std::string text = menu->FindCommand(command)->text;
        // The tab is what tells a text with a shortcut from one without.
        if (text.find('\t') != std::string::npos) {
            EXPECT_EQ(bound.count(command), 1u) << text;
        }
    }
}

// Several keys can share a command, as Ctrl+Z and Alt+Backspace do for undo. Modifiers count:
// Ctrl+N is bound, while N alone and Ctrl+Shift+N give 0, the result for no command. The keypad
// modifier does not prevent a match, so Up from the keypad still gives kCmdHandleUp.
TEST(AcceleratorTableTest, KeysMapToTheirCommands) {
    const AcceleratorTable* table = AcceleratorTable::Find(128);
    ASSERT_NE(table, nullptr);
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<std::pair<QKeyCombination, int>> cases = {
        {QKeyCombination(ctrl, Qt::Key_N), kCmdFileNew},
        {QKeyCombination(ctrl, Qt::Key_Z), kCmdEditUndo},
        {QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), kCmdEditUndo},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Z), kCmdEditRedo},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), kCmdEditCut},
        {QKeyCombination(ctrl, Qt::Key_Insert), kCmdEditCopy},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), kCmdEditPaste},
        {QKeyCombination(Qt::Key_Delete), kCmdEditErase},
        {QKeyCombination(Qt::Key_Backspace), kCmdEditErase},
        {QKeyCombination(ctrl, Qt::Key_J), kCmdSpacing},
        {QKeyCombination(ctrl, Qt::Key_BracketRight), kCmdZoomIn},
        {QKeyCombination(ctrl, Qt::Key_Plus), kCmdZoomIn},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Underscore), kCmdZoomOut},
        {QKeyCombination(ctrl, Qt::Key_Minus), kCmdZoomOut},
        {QKeyCombination(ctrl, Qt::Key_F), kCmdPanic},
        {QKeyCombination(Qt::Key_Left), kCmdHandleLeft},
        {QKeyCombination(Qt::Key_Down), kCmdHandleDown},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Up), kCmdHandleUp},
        {QKeyCombination(Qt::Key_N), 0},
        {QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_N), 0},
        {QKeyCombination(ctrl, Qt::Key_Left), 0},
    };
    for (const auto& [press, command] : cases)
        EXPECT_EQ(table->CommandFor(press), command) << press.toCombined();
    // Menus and accelerator tables are looked up separately: 129 names a menu but no table.
    EXPECT_EQ(AcceleratorTable::Find(129), nullptr);
}
