#include "platform/ui/DialogTemplates.h"

#include <map>

namespace ui {

namespace {
std::map<int, DialogTemplate>& Registry() {
    static std::map<int, DialogTemplate> templates;
    return templates;
}
} // namespace

void DialogTemplates::Register(DialogTemplate dialogTemplate) {
    const int id = dialogTemplate.id;
    Registry()[id] = std::move(dialogTemplate);
}

const DialogTemplate* DialogTemplates::Find(int id) {
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : &it->second;
}

} // namespace ui
