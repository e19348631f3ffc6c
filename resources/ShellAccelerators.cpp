#include "resources/ShellAccelerators.h"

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
        Key(Qt::Key_N, kCtrl, 57600),
        Key(Qt::Key_O, kCtrl, 57601),
        Key(Qt::Key_S, kCtrl, 57603),
        Key(Qt::Key_P, kCtrl, 57607),
        Key(Qt::Key_Q, kCtrl, 57665),
        Key(Qt::Key_M, kCtrl, 32773),
        Key(Qt::Key_Z, kCtrl, 57643),
        Key(Qt::Key_Backspace, kAlt, 57643),
        Key(Qt::Key_Z, kCtrl | kShift, 57644),
        Key(Qt::Key_X, kCtrl, 57635),
        Key(Qt::Key_Delete, kShift, 57635),
        Key(Qt::Key_C, kCtrl, 57634),
        Key(Qt::Key_Insert, kCtrl, 57634),
        Key(Qt::Key_V, kCtrl, 57637),
        Key(Qt::Key_Insert, kShift, 57637),
        Key(Qt::Key_Delete, kNone, 32774),
        Key(Qt::Key_Backspace, kNone, 32774),
        Key(Qt::Key_T, kCtrl, 32804),
        Key(Qt::Key_I, kCtrl, 32805),
        Key(Qt::Key_Y, kCtrl, 33027),
        Key(Qt::Key_B, kCtrl, 33028),
        Key(Qt::Key_J, kCtrl, 32807),
        Key(Qt::Key_U, kCtrl, 32815),
        Key(Qt::Key_D, kCtrl, 32816),
        Character(0x1D, 33080),
        Character(0x1F, 33081),
        Key(Qt::Key_F, kCtrl, 33118),
        Key(Qt::Key_Left, kNone, 33109),
        Key(Qt::Key_Right, kNone, 33110),
        Key(Qt::Key_Up, kNone, 33111),
        Key(Qt::Key_Down, kNone, 33112),
    });
}
// clang-format on

} // namespace

void RegisterShellAccelerators() {
    AcceleratorTable::Register(MainFrameTable());
}
