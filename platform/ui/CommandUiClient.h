#pragma once

namespace ui {

class CommandRouter;

// A bar whose buttons show the state of their commands: the main frame asks it
// to refresh on every idle pass.
class CommandUiClient {
public:
    virtual ~CommandUiClient() = default;
    virtual void UpdateCommandUi(CommandRouter& router) = 0;
};

} // namespace ui
