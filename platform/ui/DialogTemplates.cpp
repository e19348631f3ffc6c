/*
 * Keeps the templates in one map by id, built on first use so that static initialisers may
 * register in any order.
 */
#include "platform/ui/DialogTemplates.h"

#include <map>

namespace ui {

namespace {
std::map<int, DialogTemplate>& RegistryInDialogTemplates() {
    static std::map<int, DialogTemplate> templates;
    return templates;
}
} // namespace

void DialogTemplates::Register(DialogTemplate dialogTemplate) {
    const int id = dialogTemplate.id;
    RegistryInDialogTemplates()[id] = std::move(dialogTemplate);
}

const DialogTemplate* DialogTemplates::Find(int id) {
    auto it = RegistryInDialogTemplates().find(id);
    // The address outlives later registrations; registering the same id again overwrites the
    // template behind it.
    return it == RegistryInDialogTemplates().end() ? nullptr : &it->second;
}

} // namespace ui
