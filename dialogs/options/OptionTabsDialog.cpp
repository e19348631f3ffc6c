/*
 * Builds a tabbed dialog whose pages are gathered by AddPage and put into one widget stack by
 * OnInitDialog. Tab clicks, RevealPage and the opening of the dialog all go through ShowPage,
 * which keeps stack and tab row on the same index and then calls OnPageShown.
 */
#include "dialogs/options/OptionTabsDialog.h"

#include <QGridLayout>
#include <QLayout>
#include <QStackedWidget>

namespace {

// The tab row takes cell 0, 0; OnInitDialog adds the page stack at row 1, column 0.
ui::DialogTemplate TabsTemplate(int templateId, const char* caption) {
    // clang-format off
    return {.id = templateId, .caption = caption, .controls = {
        {.id = OptionTabsDialog::kTabs, .kind = ui::ControlKind::Tab, .cell = {0, 0}},
        {.id = ui::kIdOk, .kind = ui::ControlKind::DefaultButton, .text = "OK"},
        {.id = ui::kIdCancel, .kind = ui::ControlKind::Button, .text = "Annuler"},
    }, .laidOut = true};
    // clang-format on
}

} // namespace

OptionTabsDialog::OptionTabsDialog(int templateId, const char* caption, QWidget* parent)
    : ui::Dialog(TabsTemplate(templateId, caption), parent) {
    OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
}

OptionTabsDialog::~OptionTabsDialog() {
    // The pages live in the stack, which the dialog owns: they go first.
    for (auto& page : _pages)
        if (page) page->setParent(nullptr);
}

OptionTabPage& OptionTabsDialog::AddPage(const char* label, const ui::DialogTemplate& pageTemplate) {
    _pages.push_back(std::make_unique<OptionTabPage>(*this, pageTemplate));
    // Labels and pages are pushed in pairs, so a tab's index is also its page's index. The text is
    // not copied and must last until OnInitDialog.
    _labels.push_back(label);
    return *_pages.back();
}

bool OptionTabsDialog::OnInitDialog() {
    ui::DialogControl tabs = Item(kTabs);
    for (const char* label : _labels)
        tabs.AddTab(QString::fromUtf8(label));
    _stack = new QStackedWidget(this);
    for (auto& page : _pages) {
        page->CreateChild(_stack);
        _stack->addWidget(page.get());
    }
    // The pages stand below the tabs.
    if (auto* body = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout())) body->addWidget(_stack, 1, 0);
    // This already calls OnPageShown with 0, so an override must be ready to run during
    // initialisation.
    ShowPage(0);
    return true;
}

int OptionTabsDialog::CurrentPage() const {
    return _stack ? _stack->currentIndex() : 0;
}

void OptionTabsDialog::ShowPage(int index) {
    if (!_stack || index < 0 || index >= PageCount()) return;
    _stack->setCurrentIndex(index);
    {
        // The guard ends with this block, so OnPageShown runs outside the program change.
        ui::Dialog::ProgramChange change(this);
        Item(kTabs).SetCurSel(index);
    }
    OnPageShown(index);
}

void OptionTabsDialog::RevealPage(ui::Dialog* page) {
    for (int index = 0; index < PageCount(); ++index)
        if (&Page(index) == page) ShowPage(index);
}
