#include "dialogs/commands/DvaiPagina.h"

#include "platform/ui/UserMessage.h"

#include <algorithm>

namespace {

// clang-format off
const ui::DialogTemplate kGoToPage = {
    DvaiPagina::kTemplate, "Aller à la page", QSize(120, 50),
    {
        {0, ui::ControlKind::Static, "Page", QRect(7, 9, 25, 10)},
        {DvaiPagina::kPageField, ui::ControlKind::Edit, "", QRect(35, 7, 40, 12), ui::kDigitsOnly},
        {ui::kIdOk, ui::ControlKind::DefaultButton, "OK", QRect(7, 30, 50, 14)},
        {ui::kIdCancel, ui::ControlKind::Button, "Annuler", QRect(63, 30, 50, 14)},
    },
};
// clang-format on

} // namespace

DvaiPagina::DvaiPagina(int pageCount, QWidget* parent)
    : ui::Dialog(kGoToPage, parent), _pageCount(std::max(1, pageCount)) {
    OnNotify(kPageField, ui::Notification::Changed, [this] { OnPageChanged(); });
}

bool DvaiPagina::OnInitDialog() {
    SetItemInt(kPageField, 1);
    return true;
}

void DvaiPagina::OnPageChanged() {
    bool ok = false;
    const int typed = ItemInt(kPageField, &ok);
    const int page = std::clamp(ok ? typed : 1, 1, _pageCount);
    if (page != typed || !ok) {
        ui::UserMessage::Beep();
        SetItemInt(kPageField, page); // notifies again, with a number in bounds
        return;
    }
    _page = int16_t(page);
}
