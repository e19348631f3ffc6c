/*
 * Turns a template into a window of Qt widgets and passes what those widgets signal to handlers
 * kept by control id and kind of notification. Building comes first: the controls are made,
 * placed, recorded and connected. Showing the dialog then runs the initialisation once and
 * remembers the texts its fields hold. From there signals go through Notify, or through
 * NotifyUser, which stays silent while the program changes a control. Confirming the dialog, or
 * moving the focus out of a field, compares edited number fields with their bounds; nested pages
 * share that check through the dialog of their window.
 */
#include "platform/ui/Dialog.h"

#include "platform/AssertFailed.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DialogTemplates.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/UserMessage.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyle>
#include <QTabBar>

#include <algorithm>

namespace ui {

namespace {
// Enter, without other keys, on a page inside another window that has no
// default button of its own: a page has no OK button, so Enter confirms
// through the page's OnOK, which hands it to the dialog that holds the page,
// as Escape cancels through OnCancel.
bool ConfirmsPage(const QDialog& page, const QKeyEvent& key) {
    // The Enter key of the number pad carries KeypadModifier, so that bit is masked out before the
    // test for no modifiers.
    const bool enter = (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                       (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter || page.isWindow()) return false;
    const QList<QPushButton*> buttons = page.findChildren<QPushButton*>();
    // A default button that is hidden does not count. When a visible one exists the key is left to
    // QDialog, which presses that button itself.
    return std::none_of(buttons.begin(), buttons.end(),
                        [](const QPushButton* button) { return button->isDefault() && button->isVisible(); });
}

// True when the text starts with a number: blanks, a sign, a digit.
bool StartsWithNumber(const QString& text) {
    // The sign moves the tested position by one: "-5" tests index 1 and passes, while "-" alone
    // has no index 1 and an empty text no index 0, so both fail.
    const QString trimmed = text.trimmed();
    const int digit = !trimmed.isEmpty() && (trimmed[0] == u'-' || trimmed[0] == u'+') ? 1 : 0;
    return digit < trimmed.size() && trimmed[digit].isDigit();
}

const DialogTemplate& TemplateOf(int id) {
    const DialogTemplate* found = DialogTemplates::Find(id);
    // Find answers null for an id that is not registered, so the check has to stand before the
    // dereference.
    Check(found != nullptr, "dialogTemplate", "Dialog", __LINE__);
    return *found;
}
} // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent) : QDialog(parent) {
    Build(dialogTemplate);
}

Dialog::Dialog(int templateId, QWidget* parent) : QDialog(parent) {
    Build(TemplateOf(templateId));
}

Dialog::~Dialog() = default;

// Integer arithmetic throughout, each product before its division, so fractions of a pixel are
// dropped. If the 52 letters are 364 pixels wide, baseX is (364 / 26 + 1) / 2 = 7, and 50 units
// across become 50 * 7 / 4 = 87 pixels; with a font 16 pixels high, 14 units down become 28.
QRect Dialog::MapDialogRect(const QRect& rect) const {
    // The average width of the letters over 4 and the font height over 8 make
    // one dialog unit across and down.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int baseY = metrics.height();
    auto x = [baseX](int units) { return units * baseX / 4; };
    auto y = [baseY](int units) { return units * baseY / 8; };
    return QRect(x(rect.x()), y(rect.y()), x(rect.width()), y(rect.height()));
}

// Runs from the constructors, before a subclass is constructed, so nothing here can reach a
// subclass's overrides. A template marked laidOut gets its geometry from LayOutDialog; otherwise
// the size and the rectangles are converted from dialog units.
void Dialog::Build(const DialogTemplate& dialogTemplate) {
    _templateId = dialogTemplate.id;
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    if (dialogTemplate.child) setWindowFlags(Qt::Widget);
    if (!dialogTemplate.laidOut) setFixedSize(MapDialogRect(QRect(QPoint(0, 0), dialogTemplate.size)).size());
    // Lives across the whole loop, as MakeControl both reads and replaces it: the order of the
    // controls in the template decides which radio buttons belong together.
    QButtonGroup* radioGroup = nullptr;
    std::vector<QWidget*> widgets;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, radioGroup);
        if (!dialogTemplate.laidOut) widget->setGeometry(MapDialogRect(control.rect));
        widget->setEnabled(!(control.style & kDisabled));
        if (control.style & kHidden) widget->setVisible(false);
        // Ids 0 and -1 mark controls that nobody looks up, so Item and HasItem do not find them.
        // Of two controls with the same id, the later one is found.
        if (control.id != 0 && control.id != -1) _controls[control.id] = {widget, control.kind};
        Connect(control, widget);
        widgets.push_back(widget);
    }
    if (dialogTemplate.laidOut) LayOutDialog(*this, dialogTemplate, widgets);
    _page = dialogTemplate.child;
    // Setting the title above already raised WindowTitleChange, which FitTitle ignored because
    // _built was still false. The width is fitted here instead, once the layout or the fixed size
    // exists.
    _built = true;
    FitTitle();
}

// For a title 100 pixels wide and a bar 20 high the result is 100 + 5 * 20 + 24 = 224.
int Dialog::TitleWidth(const QString& title) const {
    // A title bar holds the window's icon and up to four buttons, each about
    // as wide as the bar is high, and a margin at either end.
    constexpr int kBarButtons = 5;
    constexpr int kBarMargins = 24;
    QFont bold = font();
    bold.setBold(true);
    // Some styles may report a bar lower than the bold text, so the larger of the two heights is
    // taken.
    const int barHeight =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), QFontMetrics(bold).height());
    return QFontMetrics(bold).horizontalAdvance(title) + kBarButtons * barHeight + kBarMargins;
}

// Only ever widens: a shorter title set later does not shrink the window. Pages are left out
// because they have no title bar of their own.
void Dialog::FitTitle() {
    if (!_built || _page || windowTitle().isEmpty()) return;
    const int needed = TitleWidth(windowTitle());
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        // A laid-out dialog takes its layout's size: the column is kept at
        // least as wide as the title needs.
        const QMargins margins = column->contentsMargins();
        // The strut sets a minimum across the column, inside its margins, so these are taken off
        // the width needed: 224 with margins of 9 on both sides gives a strut of 206.
        column->addStrut(needed - margins.left() - margins.right());
        return;
    }
    // Equal minimum and maximum widths mean a fixed width, as Build sets for a dialog that is not
    // laid out. Raising the minimum alone would conflict with the maximum, so both are moved
    // together.
    if (minimumWidth() == maximumWidth()) {
        if (width() < needed) setFixedWidth(needed); // a fixed size keeps its controls where they are
        return;
    }
    if (minimumWidth() < needed) setMinimumWidth(needed);
}

bool Dialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowTitleChange) FitTitle();
    return handled;
}

// The dialog is the parent of each widget made here and so deletes it. The order of the style
// tests matters where a later one overrides an earlier one, as with the two selection modes of a
// list.
QWidget* Dialog::MakeControl(const ControlTemplate& control, QButtonGroup*& radioGroup) {
    const QString text = QString::fromUtf8(control.text);
    // A group of radio buttons runs from a control marked kGroup to the next
    // one: the labels, fields and spins that stand between its buttons (a
    // size number beside its series, a count beside its choice) do not end it.
    if (control.style & kGroup) radioGroup = nullptr;
    switch (control.kind) {
    case ControlKind::Static:
        return new QLabel(text, this);
    case ControlKind::Picture: {
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        // An image that is not in the resources leaves the label empty but still in place.
        if (ResourceImages::HasImage(control.image))
            label->setPixmap(QPixmap::fromImage(ResourceImages::Image(control.image)));
        return label;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(control.style & kReadOnly);
        // The pattern also accepts an empty text, so the user can clear the field. It restrains
        // editing by the user, not a text set by the program.
        if (control.style & kDigitsOnly)
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case ControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(text, this);
        edit->setReadOnly(control.style & kReadOnly);
        return edit;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would then take Enter away from the template's default button.
        button->setAutoDefault(false);
        if (ResourceImages::HasImage(control.image))
            button->setIcon(QIcon(QPixmap::fromImage(ResourceImages::Image(control.image))));
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, this);
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, this);
        // Auto-exclusion would join all the radio buttons of the same parent into one choice. It
        // is switched off so that the QButtonGroup alone decides which ones exclude each other.
        radio->setAutoExclusive(false);
        if (!radioGroup) radioGroup = new QButtonGroup(this);
        radioGroup->addButton(radio);
        return radio;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(text, this);
        // Sent behind its siblings, since a box made after the controls it frames would otherwise
        // lie over them and take their mouse clicks.
        box->lower();
        return box;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        if (control.style & kMultiSelect) list->setSelectionMode(QAbstractItemView::MultiSelection);
        if (control.style & kExtendedSelect) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSortingEnabled(control.style & kSorted);
        if (control.style & kMultiColumn) {
            // Columns as high as the list, side by side, scrolled sideways.
            list->setFlow(QListView::TopToBottom);
            list->setWrapping(true);
            list->setResizeMode(QListView::Adjust);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        }
        return list;
    }
    case ControlKind::ComboBox:
    case ControlKind::EditComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(control.kind == ControlKind::EditComboBox);
        return combo;
    }
    case ControlKind::Slider:
        return new QSlider(control.style & kVertical ? Qt::Vertical : Qt::Horizontal, this);
    case ControlKind::Spin:
        return new DialogUpDown(this);
    case ControlKind::Tab:
        return new QTabBar(this);
    }
    // A kind outside the cases gets an empty label, so Build has a widget to place and connect in
    // any event.
    return new QLabel(this);
}

// The choice of Notify or NotifyUser decides whether changes by the program are reported: text
// fields go straight to Notify, while lists, combos, sliders, spins and tabs go through the
// filter. Buttons need no filter, as clicked is not emitted by setChecked.
void Dialog::Connect(const ControlTemplate& control, QWidget* widget) {
    const int id = control.id;
    widget->installEventFilter(this);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this, [this, id] { Notify(id, Notification::Changed); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, [this, id] { Notify(id, Notification::Changed); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { ButtonClicked(id); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, id] { NotifyUser(id, Notification::SelectionChanged); });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, id] { NotifyUser(id, Notification::DoubleClicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The activated signal comes from a choice of the user, even of the entry already current;
        // currentIndexChanged would miss that and also fire for the program's changes.
        connect(combo, &QComboBox::activated, this,
                [this, id] { NotifyUser(id, Notification::SelectionChanged); });
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this,
                    [this, id] { NotifyUser(id, Notification::Changed); });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        connect(slider, &QAbstractSlider::valueChanged, this,
                [this, id] { NotifyUser(id, Notification::Scrolled); });
    } else if (auto* spin = qobject_cast<DialogUpDown*>(widget)) {
        connect(spin, &DialogUpDown::Moved, this, [this, id] { NotifyUser(id, Notification::Scrolled); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        connect(tabs, &QTabBar::currentChanged, this,
                [this, id] { NotifyUser(id, Notification::SelectionChanged); });
    }
}

// Key presses are looked at only when the page watches itself, which CreateChild arranges. Enter
// is consumed even when a field is refused, so that it does not travel on to the window and
// confirm a second time.
bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress &&
        ConfirmsPage(*this, *static_cast<QKeyEvent*>(event))) {
        if (TopDialog().CheckNumberFields()) OnOK();
        return true;
    }
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        for (const auto& [id, control] : _controls) {
            if (control.widget != watched) continue;
            if (event->type() == QEvent::FocusOut) {
                // The FocusLost handler runs before the check, so a text it corrects is judged in
                // its corrected form.
                Notify(id, Notification::FocusLost);
                OnFieldLeft(id, *event);
            } else {
                Notify(id, Notification::FocusGained);
            }
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Both this and reject lead to virtual methods that end the dialog with done. An override of OnOK
// must not call accept, or the two would call each other without end.
void Dialog::accept() {
    if (CheckNumberFields()) OnOK();
}

// One handler is kept for a pair of id and notification; a second registration replaces the first.
void Dialog::OnNotify(int id, Notification notification, std::function<void()> handler) {
    _handlers[{id, notification}] = std::move(handler);
}

void Dialog::Notify(int id, Notification notification) {
    auto it = _handlers.find({id, notification});
    if (it == _handlers.end()) return;
    std::function<void()> handler = it->second; // the handler may replace itself
    handler();
}

// The count is a number rather than a flag because ProgramChange objects can nest: the
// notifications resume when the last of them is gone.
void Dialog::NotifyUser(int id, Notification notification) {
    if (_programChanges == 0) Notify(id, notification);
}

// The number check comes before a registered handler, so a refused field stops both the handler
// and OnOK. A handler for button 1 or 2 takes the place of OnOK or OnCancel and has to end the
// dialog itself if it should close.
void Dialog::ButtonClicked(int id) {
    if (id == kIdOk && !TopDialog().CheckNumberFields()) return;
    if (_handlers.count({id, Notification::Clicked})) {
        Notify(id, Notification::Clicked);
        return;
    }
    if (id == kIdOk) OnOK();
    if (id == kIdCancel) OnCancel();
}

DialogControl Dialog::Item(int id) {
    auto it = _controls.find(id);
    if (it == _controls.end()) return {};
    return DialogControl(this, id, it->second.widget, it->second.kind);
}

// Gaps in the range are skipped. 0 can stand for none, as Build records no control under that id.
int Dialog::CheckedRadioButton(int first, int last) {
    for (int id = first; id <= last; ++id)
        if (HasItem(id) && IsItemChecked(id)) return id;
    return 0;
}

// Uses the Clicked slot of each button, replacing a handler set there before. Clicked comes after
// the group has updated its marks, so the handler sees the new choice; a click on the button
// already checked is reported too.
void Dialog::OnRadioChoice(int first, int last, std::function<void(int checked)> handler) {
    for (int id = first; id <= last; ++id)
        if (HasItem(id))
            OnNotify(id, Notification::Clicked,
                     [this, first, last, handler] { handler(CheckedRadioButton(first, last)); });
}

// With bounds 1..50, "75" gives 50: the field is rewritten, its change calls the Changed handler
// again, and this time typed and value agree, which ends the recursion. "abc" reads as 0 and
// returns 1, with the field untouched.
int Dialog::BoundItemInt(int id, int lower, int upper) {
    SetNumberField(id, lower, upper);
    DialogControl field = Item(id);
    const int typed = field.LeadingInt();
    // An upper bound below the lower one would make std::clamp undefined; the max turns such a
    // range into the single value lower.
    const int value = std::clamp(typed, lower, std::max(lower, upper));
    if (Initialising()) return typed;
    if (value != typed && StartsWithNumber(field.Text())) {
        Beep();
        field.SetInt(value);
    }
    return value;
}

// BoundItemInt calls this on each change without a label, so an empty label leaves the one given
// earlier alone.
void Dialog::SetNumberField(int id, int lower, int upper, const QString& label) {
    auto [it, added] = _numberFields.try_emplace(id, lower, upper, label);
    if (added) return;
    it->second.SetBounds(lower, upper);
    if (!label.isEmpty()) it->second.SetLabel(label);
}

void Dialog::SetNumberReader(int id, NumberField::Reader reader) {
    // Creates the entry if the reader is set before the bounds; SetNumberField then finds it and
    // keeps the reader.
    _numberFields[id].SetReader(std::move(reader));
}

bool Dialog::IsEdited(int id) {
    // A field without a remembered text counts as edited. Typing the first text back in makes the
    // field count as unchanged again.
    auto shown = _shownTexts.find(id);
    return shown == _shownTexts.end() || shown->second != ItemText(id);
}

bool Dialog::IsRefused(int id) {
    auto field = _numberFields.find(id);
    if (field == _numberFields.end() || !Item(id).IsEnabled() || !IsEdited(id)) return false;
    return !field->second.Accepts(ItemText(id));
}

// The dialog's own fields come before those of the dialogs below it at any depth, and within a
// dialog they go by rising id. The search stops at the first refusal, so the user gets one message
// at a time.
bool Dialog::CheckNumberFields() {
    std::vector<Dialog*> dialogs{this};
    for (Dialog* page : findChildren<Dialog*>())
        dialogs.push_back(page);
    for (Dialog* dialog : dialogs)
        for (const auto& [id, field] : dialog->_numberFields)
            if (dialog->IsRefused(id)) {
                // The page must be in front before RefuseField sets the focus on a field in it.
                if (dialog != this) RevealPage(dialog);
                dialog->RefuseField(id, *this);
                return false;
            }
    return true;
}

void Dialog::RefuseField(int id, Dialog& top) {
    // The message and SetFocus both move the focus and so bring further FocusOut events; the flag
    // keeps OnFieldLeft from refusing again in the middle of this refusal. It is kept in the top
    // dialog because the events may belong to another page.
    top._refusing = true;
    _lastRefusal = _numberFields[id].RefusalMessage();
    Beep();
    top.ShowRefusal(_lastRefusal);
    DialogControl field = Item(id);
    field.SetFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field.Widget())) edit->selectAll();
    top._refusing = false;
}

void Dialog::ShowRefusal(const QString& message) {
    _lastRefusal = message;
    UserMessage::Show(message, MessageButtons::Ok, MessageIcon::Warning, windowTitle(), this);
}

void Dialog::OnFieldLeft(int id, const QEvent& event) {
    // A field hidden with its page (another tab chosen) is checked when the dialog is confirmed.
    if (!_numberFields.count(id) || !Item(id).IsVisible()) return;
    Dialog& top = TopDialog();
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    // Leaving the window, for a menu or for a message, is no confirmation.
    if (top._refusing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    // Qt has already recorded the new focus widget when FocusOut arrives, so this is the control
    // the user is going to, not the field being left.
    QWidget* next = QApplication::focusWidget();
    if (!next || next->window() != window()) return;
    // "Annuler" confirms nothing, and "OK" checks every field itself.
    for (int button : {kIdOk, kIdCancel})
        if (top.HasItem(button) && top.Item(button).Widget() == next) return;
    if (IsRefused(id)) RefuseField(id, top);
}

Dialog& Dialog::TopDialog() {
    // A page held by a window that is not a Dialog is its own top, so its checks still work there.
    auto* top = qobject_cast<Dialog*>(window());
    return top ? *top : *this;
}

bool Dialog::Initialising() {
    Dialog& top = TopDialog();
    // A page made inside the OnInitDialog of its dialog has finished its own initialisation, yet
    // what the outer one still writes into it counts as initial too.
    return _initialising || top._initialising;
}

// Called again for the pages when the outer dialog finishes, so texts it wrote into their fields
// after they were made become the new point of comparison.
void Dialog::TakeShownTexts() {
    std::vector<Dialog*> dialogs{this};
    for (Dialog* page : findChildren<Dialog*>())
        dialogs.push_back(page);
    for (Dialog* dialog : dialogs)
        for (const auto& [id, control] : dialog->_controls)
            if (control.kind == ControlKind::Edit || control.kind == ControlKind::EditComboBox)
                dialog->_shownTexts[id] = dialog->ItemText(id);
}

void Dialog::Beep() {
    ++_beeps;
    UserMessage::Beep();
}

void Dialog::Initialise() {
    if (_initialised) return;
    // Set before OnInitDialog, so a call coming back here from inside it returns at once. It is
    // not reset, so showing the same object again does not repeat the initialisation.
    _initialised = true;
    _initialising = true;
    OnInitDialog();
    _initialising = false;
    TakeShownTexts();
}

int Dialog::DoModal() {
    if (!parentWidget() && Application::Instance() && Application::Instance()->GetMainFrame()) {
        // The flags are passed along because setParent without them would turn the dialog into a
        // child widget embedded in the frame.
        setParent(Application::Instance()->GetMainFrame(), windowFlags());
    }
    Initialise();
    // EnterModal and LeaveModal have to stay paired around exec, which returns when done is
    // called. Cancel ends with code 2 by default, not with QDialog::Rejected, which is 0.
    Application::EnterModal();
    const int code = exec();
    Application::LeaveModal();
    return code;
}

void Dialog::CreateModeless(bool show) {
    Initialise();
    if (show) QDialog::show();
}

void Dialog::CreateChild(QWidget* parent) {
    // A change of parent hides the widget, hence the show at the end.
    setParent(parent, Qt::Widget);
    // Enter reaching the page itself confirms through OnOK (eventFilter).
    installEventFilter(this);
    Initialise();
    show();
}

void Dialog::EndDialog(int code) {
    // Goes to done directly: accept and reject are overridden to call OnOK and OnCancel, which end
    // up here.
    done(code);
}

// The flag is set first, so an OnDestroy that calls this again does no harm. Deletion waits for
// the event loop, since the call may come from a handler of one of the dialog's own controls.
void Dialog::DestroyWindow() {
    if (_destroyed) return;
    _destroyed = true;
    hide();
    OnDestroy();
    if (_deleteOnDestroy) deleteLater();
}

} // namespace ui
