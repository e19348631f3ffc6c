#pragma once

#include <QString>

#include <optional>

namespace ui {

// What an update rule decides about one command before it is shown or run:
// enabled or not, a check mark, a new text. A rule that wants the targets
// further along the route to decide asks to continue routing. A rule that sets
// no enabled state leaves the command enabled exactly when a handler serves it.
class CommandUpdate {
public:
    explicit CommandUpdate(int command) : _command(command) {}

    int Command() const { return _command; }

    void Enable(bool on = true) { _enabled = on; }
    void SetCheck(bool on = true) { _checked = on; }
    void SetText(const QString& text) { _text = text; }
    void ContinueRouting() { _continueRouting = true; }

    std::optional<bool> Enabled() const { return _enabled; }
    std::optional<bool> Checked() const { return _checked; }
    std::optional<QString> Text() const { return _text; }

    // Used by the router between targets.
    bool TakeContinueRouting() {
        bool value = _continueRouting;
        _continueRouting = false;
        return value;
    }

private:
    int _command;
    std::optional<bool> _enabled;
    std::optional<bool> _checked;
    std::optional<QString> _text;
    bool _continueRouting = false;
};

// The outcome of evaluating a command's update rules.
struct CommandState {
    bool enabled = false;
    bool handled = false; // some target of the route has a handler
    std::optional<bool> checked;
    std::optional<QString> text;
};

} // namespace ui
