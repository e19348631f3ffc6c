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

Accelerator Key(int key, Qt::KeyboardModifiers modifiers, int command) {
    return {Accelerator::Kind::Key, key, modifiers, command};
}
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
        // Group and Ungroup of the graphic objects, which no menu shows.
        Key(Qt::Key_G, kCtrl, kCmdGroupGraphics),
        Key(Qt::Key_G, kCtrl | kShift, kCmdUngroupGraphics),
        Key(Qt::Key_Left, kNone, kCmdHandleLeft),
        Key(Qt::Key_Right, kNone, kCmdHandleRight),
        Key(Qt::Key_Up, kNone, kCmdHandleUp),
        Key(Qt::Key_Down, kNone, kCmdHandleDown),
    });
}
// clang-format on

} // namespace

void RegisterShellAccelerators() {
    AcceleratorTable::Register(MainFrameTable());
}
