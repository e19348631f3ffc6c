#include "platform/ui/AcceleratorTable.h"

#include <map>

namespace ui {

namespace {
std::map<int, AcceleratorTable>& RegistryInAcceleratorTable() {
    static std::map<int, AcceleratorTable> tables;
    return tables;
}

// Modifiers that take part in matching; the keypad flag does not.
Qt::KeyboardModifiers Significant(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

void AcceleratorTable::Register(AcceleratorTable table) {
    const int id = table.Id();
    RegistryInAcceleratorTable().insert_or_assign(id, std::move(table));
}

const AcceleratorTable* AcceleratorTable::Find(int id) {
    auto it = RegistryInAcceleratorTable().find(id);
    return it == RegistryInAcceleratorTable().end() ? nullptr : &it->second;
}

std::vector<QKeyCombination> AcceleratorTable::KeysForCharacter(int character) {
    // A control character is typed with Ctrl and the key of the character 64
    // places above it (0x1D is Ctrl+], 0x1F is Ctrl+_). The zoom characters are
    // announced in the menus as "Ctrl+" and "Ctrl-", so the plus and minus keys
    // type them as well.
    std::vector<QKeyCombination> keys;
    if (character < 1 || character > 31) return keys;
    keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_At + character)));
    if (character == 0x1D) {
        keys.push_back(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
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
    return 0;
}

} // namespace ui
