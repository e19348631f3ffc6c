/*
 * Builds a two-tab dialog for MIDI import settings, whose pages are child dialogs stacked in one
 * host control. The pages write each choice straight into this dialog's fields, so nothing is left
 * to collect at OK. OnInitDialog makes the tabs and then the pages, and ShowPage keeps the tab,
 * the stack and the pages' visibility in step.
 */
#include "dialogs/commands/DQuantizzazione.h"

#include <QStackedLayout>

namespace {

using ui::ControlKind;
using Q = DQuantizzazione;

// The order must match the pages array in ShowPage, because a tab's index picks its page.
const char* const kDQuantizzazioneTabLabels[] = {"Quantification", "Réglages avancés"};
constexpr int kDQuantizzazionePageCount = 2;

ui::DialogTemplate ImportSettingsTemplate() {
    // clang-format off
    ui::DialogTemplate t{.id = Q::kTemplate, .caption = "Importer MIDI", .laidOut = true};
    t.controls = {
        {.id = Q::kTabs, .kind = ControlKind::Tab, .cell = {0, 0}},
        {.id = Q::kPageHost, .kind = ControlKind::Static, .cell = {1, 0}},
        {.id = ui::kIdOk, .kind = ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ControlKind::Button, .text = "Annuler"},
    };
    // clang-format on
    return t;
}

} // namespace

DQuantizzazione::DQuantizzazione(QWidget* parent)
    : ui::Dialog(ImportSettingsTemplate(), parent), _levelPage(this), _tupletPage(this) {
    OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
}

bool DQuantizzazione::OnInitDialog() {
    ui::DialogControl tabs = Item(kTabs);
    for (const char* label : kDQuantizzazioneTabLabels)
        tabs.AddTab(QString::fromUtf8(label));
    QWidget* host = Item(kPageHost).Widget();
    auto* stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    for (ui::Dialog* page : {static_cast<ui::Dialog*>(&_levelPage), static_cast<ui::Dialog*>(&_tupletPage)}) {
        page->CreateChild(host);
        stack->addWidget(page);
    }
    // A stacked layout's size hint covers its largest page, so this waits until both pages are in.
    host->setMinimumSize(stack->sizeHint());
    ShowPage(0);
    return true;
}

void DQuantizzazione::ShowPage(int index) {
    if (index < 0 || index >= kDQuantizzazionePageCount) return;
    ui::Dialog* pages[kDQuantizzazionePageCount] = {&_levelPage, &_tupletPage};
    if (auto* stack = qobject_cast<QStackedLayout*>(Item(kPageHost).Widget()->layout()))
        stack->setCurrentWidget(pages[index]);
    for (int page = 0; page < kDQuantizzazionePageCount; ++page)
        pages[page]->setVisible(page == index);
    // Writing only a differing index lets a call that came from the tab itself end here without
    // selecting again.
    if (Item(kTabs).CurSel() != index) Item(kTabs).SetCurSel(index);
}
