/*
 * Gives one set of calls for all kinds of dialog controls: a call finds out by qobject_cast what
 * the widget is and does what that class offers. A widget of another class, or none, makes it do
 * nothing or answer with a neutral value such as 0, -1 or an empty text. Calls that change a list,
 * slider, spin or tab hold a Dialog::ProgramChange meanwhile, which silences the dialog's
 * NotifyUser until they return.
 */
#include "platform/ui/DialogControl.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUpDown.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabBar>

#include <algorithm>
#include <climits>

namespace ui {

// Writing to a line edit or a multi-line edit is reported to the dialog as Changed, so a Changed
// handler that sets its own field is entered again; it has to settle on a text that no longer
// changes.
void DialogControl::SetText(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(_widget))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(_widget))
        plain->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(_widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(_widget))
        button->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(_widget)) {
        // A combo without an edit field shows one of its entries, chosen with SetCurSel, so a free
        // text is ignored.
        if (combo->isEditable()) combo->setEditText(text);
    } else if (_widget)
        _widget->setWindowTitle(text);
}

QString DialogControl::Text() const {
    if (auto* edit = qobject_cast<QLineEdit*>(_widget)) return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(_widget)) return plain->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(_widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(_widget)) return button->text();
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) return combo->currentText();
    return {};
}

// The whole text must be a number: "12 mm" gives 0 with ok false, where LeadingInt gives 12. An
// empty text counts as a valid 0, so callers that need an entry must test the text themselves.
int DialogControl::Int(bool* ok) const {
    const QString text = Text().trimmed();
    if (text.isEmpty()) {
        if (ok) *ok = true;
        return 0;
    }
    return text.toInt(ok);
}

// Reads blanks, one sign and then digits up to the first other character: "  -42mm" gives -42. A
// text without digits after the sign gives 0.
int DialogControl::LeadingInt(const QString& text) {
    int at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
    long long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at].unicode() - u'0');
        // The test follows each digit, so value is at most INT_MAX before the next multiplication
        // and a long text cannot overflow the long long. "99999999999" stops at its tenth digit
        // and ends as 2147483647.
        if (value > INT_MAX) {
            value = INT_MAX + 1LL; // the nearer end of the range, whatever follows
            break;
        }
    }
    // INT_MAX + 1 negated is exactly INT_MIN, so "-2147483648" and anything below it give INT_MIN,
    // while the positive case is brought down to INT_MAX by the clamp.
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void DialogControl::Enable(bool on) {
    if (_widget) _widget->setEnabled(on);
}

bool DialogControl::IsEnabled() const {
    // Qt counts a control as disabled when a parent is, so this can be false although Enable(true)
    // was called.
    return _widget && _widget->isEnabled();
}

void DialogControl::Show(bool on) {
    if (_widget) _widget->setVisible(on);
}

bool DialogControl::IsVisible() const {
    // Asks whether the control itself was hidden, not whether it is on the screen: a control of a
    // dialog not shown yet counts as visible, which isVisible would deny.
    return _widget && !_widget->isHidden();
}

void DialogControl::SetFocus() {
    if (_widget) _widget->setFocus();
}

// Makes a plain push button checkable as well, since setChecked has no effect on one that is not.
// No Clicked notification follows, as the program's change does not emit clicked.
void DialogControl::SetCheck(bool on) {
    if (auto* button = qobject_cast<QAbstractButton*>(_widget)) {
        button->setCheckable(true);
        // The program may leave every radio button of a group unchecked.
        QButtonGroup* group = button->group();
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for that
        // case. When checking, it must stay in force, as it is what unchecks the other buttons.
        const bool exclusive = group && group->exclusive() && !on;
        if (exclusive) group->setExclusive(false);
        button->setChecked(on);
        if (exclusive) group->setExclusive(true);
    }
}

bool DialogControl::IsChecked() const {
    auto* button = qobject_cast<QAbstractButton*>(_widget);
    return button && button->isChecked();
}

int DialogControl::AddString(const QString& text) {
    Dialog::ProgramChange change(_dialog);
    if (auto* list = qobject_cast<QListWidget*>(_widget)) {
        auto* item = new QListWidgetItem(text);
        list->addItem(item);
        // A sorted list puts the item in its place rather than at the end: adding "Alpha" to a
        // list holding "Beta" returns 0. Callers should use the returned row and not count for
        // themselves; rows found earlier may have moved.
        return list->row(item);
    }
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) {
        combo->addItem(text);
        return combo->count() - 1;
    }
    return -1;
}

// Clearing a list with a selection changes that selection; the ProgramChange keeps this from
// reaching the handlers as a choice of the user.
void DialogControl::ResetContent() {
    Dialog::ProgramChange change(_dialog);
    if (auto* list = qobject_cast<QListWidget*>(_widget)) list->clear();
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) combo->clear();
}

int DialogControl::Count() const {
    if (auto* list = qobject_cast<QListWidget*>(_widget)) return list->count();
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) return combo->count();
    if (auto* tabs = qobject_cast<QTabBar*>(_widget)) return tabs->count();
    return 0;
}

QString DialogControl::ItemText(int index) const {
    if (auto* list = qobject_cast<QListWidget*>(_widget))
        return list->item(index) ? list->item(index)->text() : QString();
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) return combo->itemText(index);
    if (auto* tabs = qobject_cast<QTabBar*>(_widget)) return tabs->tabText(index);
    return {};
}

void DialogControl::SetCurSel(int index) {
    Dialog::ProgramChange change(_dialog);
    if (auto* list = qobject_cast<QListWidget*>(_widget)) {
        // Rows selected before would otherwise stay selected in a list that allows several. With
        // index -1 the list ends up with no selection.
        list->clearSelection();
        list->setCurrentRow(index);
    } else if (auto* combo = qobject_cast<QComboBox*>(_widget)) {
        combo->setCurrentIndex(index);
    } else if (auto* tabs = qobject_cast<QTabBar*>(_widget)) {
        tabs->setCurrentIndex(index);
    }
}

int DialogControl::CurSel() const {
    if (auto* list = qobject_cast<QListWidget*>(_widget)) {
        // The selection is asked, not the current row, which a list can keep while nothing is
        // selected.
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    if (auto* combo = qobject_cast<QComboBox*>(_widget)) return combo->currentIndex();
    if (auto* tabs = qobject_cast<QTabBar*>(_widget)) return tabs->currentIndex();
    return -1;
}

void DialogControl::SetSel(int index, bool selected) {
    Dialog::ProgramChange change(_dialog);
    if (auto* list = qobject_cast<QListWidget*>(_widget)) {
        // A negative index stands for all the rows.
        if (index < 0) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(selected);
        } else if (QListWidgetItem* item = list->item(index)) {
            item->setSelected(selected);
        }
    }
}

bool DialogControl::IsSelected(int index) const {
    auto* list = qobject_cast<QListWidget*>(_widget);
    return list && list->item(index) && list->item(index)->isSelected();
}

// Walks the rows from the top, so the result is in ascending order whatever order the user
// selected them in.
std::vector<int> DialogControl::SelectedItems() const {
    std::vector<int> rows;
    if (auto* list = qobject_cast<QListWidget*>(_widget))
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

// Call this before SetPos: a slider brings its position within the range it has at that moment.
// With the default 0..99 of a QSlider, a position of 150 would become 99 and stay there after the
// range is widened. Narrowing the range can move the slider too, which goes unreported here.
void DialogControl::SetRange(int minimum, int maximum) {
    Dialog::ProgramChange change(_dialog);
    if (auto* slider = qobject_cast<QAbstractSlider*>(_widget)) slider->setRange(minimum, maximum);
    if (auto* spin = qobject_cast<DialogUpDown*>(_widget)) spin->SetRange(minimum, maximum);
}

void DialogControl::SetPos(int position) {
    Dialog::ProgramChange change(_dialog);
    if (auto* slider = qobject_cast<QAbstractSlider*>(_widget)) slider->setValue(position);
    if (auto* spin = qobject_cast<DialogUpDown*>(_widget)) spin->SetPos(position);
}

int DialogControl::Pos() const {
    if (auto* slider = qobject_cast<QAbstractSlider*>(_widget)) return slider->value();
    if (auto* spin = qobject_cast<DialogUpDown*>(_widget)) return spin->Pos();
    return 0;
}

void DialogControl::SetBuddy(const DialogControl& field) {
    // A field that is not a line edit, an editable combo for instance, is passed on as null.
    if (auto* spin = qobject_cast<DialogUpDown*>(_widget))
        spin->SetBuddy(qobject_cast<QLineEdit*>(field.Widget()));
}

int DialogControl::AddTab(const QString& label) {
    // The first tab added becomes the current one and signals it; without this the dialog would
    // report a choice nobody made.
    Dialog::ProgramChange change(_dialog);
    auto* tabs = qobject_cast<QTabBar*>(_widget);
    return tabs ? tabs->addTab(label) : -1;
}

void DialogControl::SetImage(const QImage& image) {
    if (auto* label = qobject_cast<QLabel*>(_widget)) label->setPixmap(QPixmap::fromImage(image));
    if (auto* button = qobject_cast<QAbstractButton*>(_widget))
        button->setIcon(QIcon(QPixmap::fromImage(image)));
}

// Makes a picture button that stays down: the checked state selects the pressed image through
// QIcon::On, and SetState switches it.
void DialogControl::SetImages(const QImage& released, const QImage& pressed) {
    auto* button = qobject_cast<QAbstractButton*>(_widget);
    if (!button) return;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(released), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(pressed), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    // The size is taken in device-independent pixels, so an image of 48 by 48 with a pixel ratio
    // of 2 gives an icon of 24 by 24.
    button->setIconSize(released.deviceIndependentSize().toSize());
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because the size hint is worked out from the icon and its size set above.
    button->setFixedSize(button->sizeHint());
}

// Unlike SetCheck this leaves an exclusive group as it is, so the checked button of such a group
// stays checked when false is passed.
void DialogControl::SetState(bool pressed) {
    if (auto* button = qobject_cast<QAbstractButton*>(_widget)) {
        button->setCheckable(true);
        button->setChecked(pressed);
    }
}

bool DialogControl::GetState() const {
    auto* button = qobject_cast<QAbstractButton*>(_widget);
    return button && button->isCheckable() && button->isChecked();
}

} // namespace ui
