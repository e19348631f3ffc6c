/*
 * Turns a key press into a command id by way of fixed tables of accelerators. A caller fetches a
 * table by its id and asks it for the command of each press. The table's entries are tried in
 * order, and the first that matches decides. An entry is either a key with an exact set of
 * modifiers or a control character, which is expanded at lookup into the key combinations that
 * type it.
 */
#include "resources/AcceleratorTable.h"

#include "resources/CommandIds.h"

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// The modifiers must match exactly: Ctrl+Z and Ctrl+Shift+Z are separate entries, and neither
// answers for the other.
Accelerator Key(int key, Qt::KeyboardModifiers modifiers, int command) {
    return {Accelerator::Kind::Key, key, modifiers, command};
}
// The code goes into the entry's key field, so it must be read together with the kind. CommandFor
// does not look at the Ctrl stored here; the combinations from KeysForCharacter bring their own.
Accelerator Character(int code, int command) {
    return {Accelerator::Kind::Character, code, kCtrl, command};
}

// clang-format off
AcceleratorTable MainFrameTable() {
    return AcceleratorTable(128, {
        Key(Qt::Key_N, kCtrl, kCmdFileNew),
        Key(Qt::Key_O, kCtrl, kCmdFileOpen),
        Key(Qt::Key_S, kCtrl, kCmdFileSave),
        Key(Qt::Key_P, kCtrl, kCmdFilePrint),
        Key(Qt::Key_Q, kCtrl, kCmdAppExit),
        Key(Qt::Key_M, kCtrl, kCmdPreferences),
        Key(Qt::Key_Z, kCtrl, kCmdEditUndo),
        Key(Qt::Key_Backspace, kAlt, kCmdEditUndo),
        Key(Qt::Key_Z, kCtrl | kShift, kCmdEditRedo),
        Key(Qt::Key_X, kCtrl, kCmdEditCut),
        Key(Qt::Key_Delete, kShift, kCmdEditCut),
        Key(Qt::Key_C, kCtrl, kCmdEditCopy),
        Key(Qt::Key_Insert, kCtrl, kCmdEditCopy),
        Key(Qt::Key_V, kCtrl, kCmdEditPaste),
        Key(Qt::Key_Insert, kShift, kCmdEditPaste),
        Key(Qt::Key_Delete, kNone, kCmdEditErase),
        Key(Qt::Key_Backspace, kNone, kCmdEditErase),
        Key(Qt::Key_T, kCtrl, kCmdTies),
        Key(Qt::Key_I, kCtrl, kCmdTuplets),
        Key(Qt::Key_Y, kCtrl, kCmdBeamOnBeat),
        Key(Qt::Key_B, kCtrl, kCmdBeamSelection),
        Key(Qt::Key_J, kCtrl, kCmdSpacing),
        Key(Qt::Key_U, kCtrl, kCmdStemsUp),
        Key(Qt::Key_D, kCtrl, kCmdStemsDown),
        Character(0x1D, kCmdZoomIn),
        Character(0x1F, kCmdZoomOut),
        Key(Qt::Key_F, kCtrl, kCmdPanic),
        Key(Qt::Key_Left, kNone, kCmdHandleLeft),
        Key(Qt::Key_Right, kNone, kCmdHandleRight),
        Key(Qt::Key_Up, kNone, kCmdHandleUp),
        Key(Qt::Key_Down, kNone, kCmdHandleDown),
    });
}
// clang-format on

// Modifiers that take part in matching; the keypad flag does not.
Qt::KeyboardModifiers Significant(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

const AcceleratorTable* AcceleratorTable::Find(int id) {
    // Built on the first call and kept until the program ends, so the returned pointers stay valid
    // and callers must not delete them.
    static const AcceleratorTable tables[] = {MainFrameTable()};
    for (const AcceleratorTable& table : tables)
        if (table.Id() == id) return &table;
    return nullptr;
}

std::vector<QKeyCombination> AcceleratorTable::KeysForCharacter(int character) {
    // A control character is typed with Ctrl and the key of the character 64
    // places above it (0x1D is Ctrl+], 0x1F is Ctrl+_). The zoom characters are
    // announced in the menus as "Ctrl+" and "Ctrl-", so the plus and minus keys
    // type them as well.
    std::vector<QKeyCombination> keys;
    // Only 1 to 31 map to a key here; any other code gives an empty list, which matches no press.
    if (character < 1 || character > 31) return keys;
    // Qt::Key_At is 64, so 0x1D (29) gives 93, the key "]", and 0x1F (31) gives 95, the
    // underscore.
    keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_At + character)));
    if (character == 0x1D) {
        keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
        // On layouts where plus is Shift and the equals key, the press may be reported as the
        // equals key.
        keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key_Equal));
    }
    if (character == 0x1F) keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key_Minus));
    return keys;
}

int AcceleratorTable::CommandFor(QKeyCombination press) const {
    const Qt::KeyboardModifiers modifiers = Significant(press.keyboardModifiers());
    for (const Accelerator& entry : _entries) {
        if (entry.kind == Accelerator::Kind::Key) {
            if (entry.key == press.key() && Significant(entry.modifiers) == modifiers) return entry.command;
            continue;
        }
        // Typed characters ignore Shift, which some layouts need to reach the key.
        for (QKeyCombination keys : KeysForCharacter(entry.key))
            if (keys.key() == press.key() && (modifiers & ~Qt::ShiftModifier) == keys.keyboardModifiers())
                return entry.command;
    }
    // Zero means no command; it cannot be mistaken for one, as command ids start at 32768.
    return 0;
}
