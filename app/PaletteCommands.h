#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ui {
class CommandTarget;
class CommandUpdate;
} // namespace ui

// The handlers of the symbol palettes' buttons: the button at position k
// (counted from 1 in its palette's toolbar resource) stores item k for the
// palette's tool kind, except the three modifier switches, which flip their
// modifier, the clef palette's C-clef button, which stores the C clef last
// chosen, and the clef palette's tenth button, which has no handler. The
// update rules check the button of the current item and the switches that
// are on.
class PaletteCommands {
public:
    enum class Action { StoreItem, GraceSwitch, AccidentalSwitch, OrnamentSwitch, CClef };
    struct Button {
        uint8_t kind;
        int16_t item; // the position in the palette, counted from 1
        Action action;
    };

    // The symbol palettes: tool kind and toolbar resource, in tool-kind order.
    struct PaletteBar {
        uint8_t kind;
        int toolbarResource;
    };
    static const PaletteBar* Bars(int* count);

    // The button of a command on a symbol palette; none for other commands
    // and for the button without a handler.
    static std::optional<Button> Find(int command);
    static void Run(const Button& button);
    static void Update(const Button& button, ui::CommandUpdate& update);
    // "Autres clés", opened by a double click on the clef palette while its
    // item is the C clef: the chosen C clef becomes the clef tool's item.
    static void OpenOtherClefs();
    // Installs the handlers and the update rules on the main frame.
    static void Register(ui::CommandTarget& frame);
};
