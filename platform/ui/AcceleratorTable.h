#pragma once

#include <QKeyCombination>
#include <QString>

#include <vector>

namespace ui {

// An accelerator: a key with its modifiers, or a typed control character,
// bound to a command id.
struct Accelerator {
    enum class Kind { Key, Character };

    Kind kind = Kind::Key;
    int key = 0; // a Qt key for Kind::Key, the character code for Kind::Character
    Qt::KeyboardModifiers modifiers;
    int command = 0;
};

// A table of accelerators as the resources describe it; the resources register
// their tables at start-up (table 128 is the main frame's). A key press is
// translated into a command before it reaches any window; a control character
// matches the keys that type it.
class AcceleratorTable {
public:
    AcceleratorTable(int id, std::vector<Accelerator> entries) : _id(id), _entries(std::move(entries)) {}

    // Replaces a table of the same id.
    static void Register(AcceleratorTable table);
    // The table with this resource id, or null.
    static const AcceleratorTable* Find(int id);

    int Id() const { return _id; }
    const std::vector<Accelerator>& Entries() const { return _entries; }

    // The command bound to a key press, or 0 when the table binds none.
    int CommandFor(QKeyCombination press) const;
    // The key presses that type a control character (1 to 31).
    static std::vector<QKeyCombination> KeysForCharacter(int character);

private:
    int _id;
    std::vector<Accelerator> _entries;
};

} // namespace ui
