/*
 * Runs a dialog of checked number fields that sit on tab pages or on the dialog itself. AddPage
 * and AddField come first; OnInitDialog then creates the pages, fills the fields from the values
 * they point to and remembers the text shown. OnOK takes the fields in the order they were added,
 * writes accepted numbers back through those pointers, and goes on to the base class once
 * CheckTogether has no objection.
 */
#include "dialogs/options/OptionDialog.h"

#include "platform/ui/UserMessage.h"

#include <QGridLayout>
#include <QLayout>
#include <QStackedWidget>

OptionDialog::OptionDialog(const ui::DialogTemplate& dialogTemplate, QWidget* parent)
    : ui::Dialog(dialogTemplate, parent) {
    if (HasItem(kTabs))
        OnNotify(kTabs, ui::Notification::SelectionChanged, [this] { ShowPage(Item(kTabs).CurSel()); });
}

OptionDialog::~OptionDialog() {
    // The pages live in the stack, which the dialog owns: they go first.
    for (auto& page : _pages)
        if (page) page->setParent(nullptr);
}

OptionPage* OptionDialog::AddPage(const char* label, const ui::DialogTemplate& pageTemplate) {
    // Each page is a heap object of its own, so the returned pointer and the references held by
    // button handlers stay valid when the vector grows.
    _pages.push_back(std::make_unique<OptionPage>(this, pageTemplate));
    _labels.push_back(label);
    return _pages.back().get();
}

// A negative page number means the dialog itself, which lets fields without a tab page go through
// the same code.
ui::Dialog& OptionDialog::Owner(int page) {
    return page < 0 ? static_cast<ui::Dialog&>(*this) : *_pages[size_t(page)];
}

void OptionDialog::AddField(int page, const OptionField& field, int32_t* value) {
    // The pointer is kept, not the number: the target must outlive the dialog's use of it and hold
    // its starting value before OnInitDialog reads it.
    _fields.push_back({page, field, value, QString()});
    ui::Dialog& owner = Owner(page);
    owner.SetNumberField(field.id, field.lower, field.upper, QString::fromUtf8(field.label));
    if (field.resetButton)
        owner.OnNotify(field.resetButton, ui::Notification::Clicked,
                       [&owner, field] { owner.SetItemInt(field.id, field.reset); });
    if (field.saveButton) BindSaveButton(owner, field.saveButton, field.id);
}

void OptionDialog::BindSaveButton(ui::Dialog& page, int saveButton, int field) {
    page.OnNotify(saveButton, ui::Notification::Clicked, [&page, field] {
        if (page.IsRefused(field)) page.RefuseNumberField(field);
    });
}

bool OptionDialog::OnInitDialog() {
    if (!_pages.empty() && HasItem(kTabs)) {
        ui::DialogControl tabs = Item(kTabs);
        for (const char* label : _labels)
            tabs.AddTab(QString::fromUtf8(label));
        _stack = new QStackedWidget(this);
        for (auto& page : _pages) {
            page->CreateChild(_stack);
            _stack->addWidget(page.get());
        }
        // The pages stand below the tabs.
        if (auto* body = qobject_cast<QGridLayout*>(layout()->itemAt(0)->layout()))
            body->addWidget(_stack, 1, 0);
        ShowPage(0);
    }
    for (Field& field : _fields) {
        Owner(field.page).SetItemInt(field.field.id, *field.value);
        // The text is read back from the control, so CheckField later compares like with like.
        field.shown = Owner(field.page).ItemText(field.field.id);
    }
    InitControls();
    return true;
}

int OptionDialog::CurrentPage() const {
    return _stack ? _stack->currentIndex() : 0;
}

void OptionDialog::ShowPage(int index) {
    // A field on the dialog itself passes -1 here when it is refused, and the current page then
    // stays in front.
    if (!_stack || index < 0 || index >= PageCount()) return;
    _stack->setCurrentIndex(index);
    ui::Dialog::ProgramChange change(this);
    // The tab row is set too, because a refused field or RevealPage can change the page without a
    // click on a tab.
    Item(kTabs).SetCurSel(index);
}

void OptionDialog::Refuse(const QString& message) {
    Beep();
    ShowRefusal(message);
}

bool OptionDialog::CheckField(const Field& field) {
    ui::Dialog& owner = Owner(field.page);
    int32_t value = 0;
    if (_keepUnchanged && owner.ItemText(field.field.id) == field.shown) return true;
    if (field.field.Parse(owner.ItemText(field.field.id), value)) {
        *field.value = value;
        return true;
    }
    ShowPage(field.page);
    Refuse(field.field.RangeMessage());
    owner.Item(field.field.id).SetFocus();
    return false;
}

void OptionDialog::OnOK() {
    for (const Field& field : _fields)
        if (!CheckField(field)) return;
    // Runs after the loop, so an override can compare values that have each passed their own
    // check.
    const QString together = CheckTogether();
    if (!together.isEmpty()) {
        Refuse(together);
        return;
    }
    ui::Dialog::OnOK();
}

void OptionDialog::RevealPage(ui::Dialog* page) {
    for (int index = 0; index < PageCount(); ++index)
        if (Page(index) == page) ShowPage(index);
}
