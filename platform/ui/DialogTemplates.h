#pragma once

#include "platform/ui/DialogTemplate.h"

namespace ui {

// The dialog templates of the resources, found by id. The dialogs register
// their templates at start-up.
class DialogTemplates {
public:
    // Replaces a template of the same id.
    static void Register(DialogTemplate dialogTemplate);
    // The template of an id, or null.
    static const DialogTemplate* Find(int id);
};

} // namespace ui
