/*
 * Connects palette toolbar buttons to the stored tool item and its modifier switches. Register
 * walks the bars in kBars, asks Find for a Button for each command and installs handlers that
 * carry a copy of it. Find takes the position from Locate and lets kExceptions replace the action,
 * and Run and Update then branch on that action. The current item and the switch states are read
 * afresh through functions such as GetPaletteToolItem and GraceMode, so nothing is cached here.
 */
#include "app/PaletteCommands.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/ChiaviDo.h"
#include "display/WindowZuna.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/CommandUpdate.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "tools/insert/PaletteToolState.h"

#include <iterator>

namespace {

using ActionInPaletteCommands = PaletteCommands::Action;

// Locate searches the bars in this order and stops at the first one that holds the command, so a
// command placed on two bars would get the kind of the earlier one.
const PaletteCommands::PaletteBar kBars[] = {
    {kToolNotes, 330},    {kToolClefs, 338},    {kToolDynamics, 334}, {kToolArticulations, 336},
    {kToolSymbols1, 342}, {kToolSymbols2, 344}, {kToolSymbols3, 346}, {kToolText, 340},
};

// Replaces the StoreItem action that Locate gives to a button. An entry has an effect only if its
// command also sits on one of the bars, because Find looks for the position first.
struct Exception {
    int command;
    std::optional<ActionInPaletteCommands> action; // none: the button has no handler
};
const Exception kExceptions[] = {
    {kCmdToolGraceNoteSwitch, ActionInPaletteCommands::GraceSwitch},
    {kCmdToolAccidentalParenthesesSwitch, ActionInPaletteCommands::AccidentalSwitch},
    {kCmdToolOrnamentParenthesesSwitch, ActionInPaletteCommands::OrnamentSwitch},
    {kCmdToolCClefVariant, ActionInPaletteCommands::CClef},
    {kCmdToolClefUnused, std::nullopt},
};

const Exception* FindException(int command) {
    for (const Exception& exception : kExceptions)
        if (exception.command == command) return &exception;
    return nullptr;
}

// The kind and position of a command on the symbol palettes.
std::optional<PaletteCommands::Button> Locate(int command) {
    for (const PaletteCommands::PaletteBar& bar : kBars) {
        const ToolbarResource* resource = ToolbarResource::Find(bar.toolbarResource);
        // A toolbar resource that is not found counts like one without the command: -1 sends the
        // search on to the next bar.
        const int position = resource ? resource->PositionOf(command) : -1;
        // Positions start at 0 and items at 1, so the button at position 0 stores item 1 and the
        // one at position 9 stores item 10.
        if (position >= 0)
            return PaletteCommands::Button{bar.kind, int16_t(position + 1),
                                           ActionInPaletteCommands::StoreItem};
    }
    return std::nullopt;
}

// StoreItem and CClef are no switches and fall to the default; Update handles both before it would
// call this.
bool SwitchOn(ActionInPaletteCommands action) {
    switch (action) {
    case ActionInPaletteCommands::GraceSwitch:
        return GraceMode() != 0;
    case ActionInPaletteCommands::AccidentalSwitch:
        return BracketedAccidental() != 0;
    case ActionInPaletteCommands::OrnamentSwitch:
        return BracketedOrnamentAccidental() != 0;
    default:
        return false;
    }
}

} // namespace

// The count pointer is written without a test and must not be null. The array is static, so
// callers may keep the pointer and must not free it.
const PaletteCommands::PaletteBar* PaletteCommands::Bars(int* count) {
    *count = int(std::size(kBars));
    return kBars;
}

std::optional<PaletteCommands::Button> PaletteCommands::Find(int command) {
    std::optional<Button> button = Locate(command);
    if (!button) return std::nullopt;
    if (const Exception* exception = FindException(command)) {
        // An entry without an action makes the button look like an unknown command, so Register
        // installs neither a handler nor an update rule for it.
        if (!exception->action) return std::nullopt;
        button->action = *exception->action;
    }
    return button;
}

void PaletteCommands::Run(const Button& button) {
    switch (button.action) {
    case ActionInPaletteCommands::StoreItem:
        SetPaletteToolItem(button.item);
        break;
    case ActionInPaletteCommands::GraceSwitch:
        ToggleGraceMode();
        break;
    case ActionInPaletteCommands::AccidentalSwitch:
        ToggleBracketedAccidental();
        break;
    case ActionInPaletteCommands::OrnamentSwitch:
        ToggleBracketedOrnamentAccidental();
        break;
    case ActionInPaletteCommands::CClef:
        // The button's own item is ignored here: what is stored is the C clef tool's value at the
        // time of the click.
        SetPaletteToolItem(GetCClefTool());
        break;
    }
}

void PaletteCommands::Update(const Button& button, ui::CommandUpdate& update) {
    // The items are chosen for a score window; while the score plays they stay
    // usable, and the item store itself leaves the items alone.
    update.Enable(WindowZuna::instance != nullptr);
    const int16_t current = GetPaletteToolItem(button.kind);
    switch (button.action) {
    case ActionInPaletteCommands::StoreItem:
        update.SetCheck(current == button.item);
        break;
    case ActionInPaletteCommands::CClef:
        // Checked for a C clef chosen before; with none chosen yet nothing is checked.
        update.SetCheck(GetCClefTool() != 0 && current == GetCClefTool());
        break;
    default:
        update.SetCheck(SwitchOn(button.action));
        break;
    }
}

void PaletteCommands::OpenOtherClefs() {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    // The dialog's OK makes the clef tool current with the chosen C clef.
    ChiaviDo dialog(view);
    dialog.DoModal();
}

void PaletteCommands::Register(ui::CommandTarget& frame) {
    SymbolPalette::SetDialogOpener(SymbolPalette::SetupDialog::CClefs, &OpenOtherClefs);
    for (const PaletteBar& bar : kBars) {
        const ToolbarResource* resource = ToolbarResource::Find(bar.toolbarResource);
        if (!resource) continue;
        for (int command : resource->Buttons()) {
            const std::optional<Button> button = Find(command);
            if (!button) continue;
            // The button is captured by value because the local optional is gone by the time the
            // command arrives.
            frame.OnCommand(command, [button] { Run(*button); });
            frame.OnUpdate(command, [button](ui::CommandUpdate& update) { Update(*button, update); });
        }
    }
}
