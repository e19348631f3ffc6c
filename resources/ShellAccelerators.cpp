/*
 * Builds accelerator table 128, which maps key strokes to command numbers, and registers it. The
 * menus only print their shortcuts as text, so a changed key must be changed here and in the menu
 * label.
 */
#include "resources/ShellAccelerators.h"

#include "resources/CommandIds.h"

#include "platform/ui/AcceleratorTable.h"

namespace {

using ui::Accelerator;
using ui::AcceleratorTable;

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// Fills the entry by position: kind, key, modifiers, command.
Accelerator KeyInShellAccelerators(int key, Qt::KeyboardModifiers modifiers, int command) {
    return {Accelerator::Kind::Key, key, modifiers, command};
}
// Entries of this kind carry a character code instead of a Qt key, and have Ctrl built in.
Accelerator Character(int code, int command) {
    return {Accelerator::Kind::Character, code, kCtrl, command};
}

// clang-format off
AcceleratorTable MainFrameTable() {
    // Several commands have two keys: Ctrl+Z and Alt+Backspace both undo, Ctrl+X and Shift+Delete
    // both cut. The modifiers tell apart entries on the same key, as Delete alone erases while
    // Shift+Delete cuts, and Ctrl+G groups while Ctrl+Shift+G ungroups. The table also serves
    // commands that menu 128 lacks, such as Ctrl+T for ties, which is found in the document menu.
    // A new entry needs a pair of key and modifiers not yet taken.
    return AcceleratorTable(128, {
        KeyInShellAccelerators(Qt::Key_N, kCtrl, kCmdFileNew),
        KeyInShellAccelerators(Qt::Key_O, kCtrl, kCmdFileOpen),
        KeyInShellAccelerators(Qt::Key_S, kCtrl, kCmdFileSave),
        KeyInShellAccelerators(Qt::Key_P, kCtrl, kCmdFilePrint),
        KeyInShellAccelerators(Qt::Key_Q, kCtrl, kCmdAppExit),
        KeyInShellAccelerators(Qt::Key_M, kCtrl, kCmdPreferences),
        KeyInShellAccelerators(Qt::Key_Z, kCtrl, kCmdEditUndo),
        KeyInShellAccelerators(Qt::Key_Backspace, kAlt, kCmdEditUndo),
        KeyInShellAccelerators(Qt::Key_Z, kCtrl | kShift, kCmdEditRedo),
        KeyInShellAccelerators(Qt::Key_X, kCtrl, kCmdEditCut),
        KeyInShellAccelerators(Qt::Key_Delete, kShift, kCmdEditCut),
        KeyInShellAccelerators(Qt::Key_C, kCtrl, kCmdEditCopy),
        KeyInShellAccelerators(Qt::Key_Insert, kCtrl, kCmdEditCopy),
        KeyInShellAccelerators(Qt::Key_V, kCtrl, kCmdEditPaste),
        KeyInShellAccelerators(Qt::Key_Insert, kShift, kCmdEditPaste),
        KeyInShellAccelerators(Qt::Key_Delete, kNone, kCmdEditErase),
        KeyInShellAccelerators(Qt::Key_Backspace, kNone, kCmdEditErase),
        KeyInShellAccelerators(Qt::Key_T, kCtrl, kCmdTies),
        KeyInShellAccelerators(Qt::Key_I, kCtrl, kCmdTuplets),
        KeyInShellAccelerators(Qt::Key_Y, kCtrl, kCmdBeamOnBeat),
        KeyInShellAccelerators(Qt::Key_B, kCtrl, kCmdBeamSelection),
        KeyInShellAccelerators(Qt::Key_J, kCtrl, kCmdSpacing),
        KeyInShellAccelerators(Qt::Key_U, kCtrl, kCmdStemsUp),
        KeyInShellAccelerators(Qt::Key_D, kCtrl, kCmdStemsDown),
        Character(0x1D, kCmdZoomIn),
        Character(0x1F, kCmdZoomOut),
        KeyInShellAccelerators(Qt::Key_F, kCtrl, kCmdPanic),
        // Group and Ungroup of the graphic objects, which no menu shows.
        KeyInShellAccelerators(Qt::Key_G, kCtrl, kCmdGroupGraphics),
        KeyInShellAccelerators(Qt::Key_G, kCtrl | kShift, kCmdUngroupGraphics),
        KeyInShellAccelerators(Qt::Key_Left, kNone, kCmdHandleLeft),
        KeyInShellAccelerators(Qt::Key_Right, kNone, kCmdHandleRight),
        KeyInShellAccelerators(Qt::Key_Up, kNone, kCmdHandleUp),
        KeyInShellAccelerators(Qt::Key_Down, kNone, kCmdHandleDown),
    });
}
// clang-format on

} // namespace

void RegisterShellAccelerators() {
    AcceleratorTable::Register(MainFrameTable());
}
