#pragma once

#include "platform/ui/DialogControl.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/NumberField.h"

#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class QButtonGroup;

namespace ui {

// What a control tells its dialog.
enum class Notification {
    Clicked,
    Changed,
    SelectionChanged,
    DoubleClicked,
    Scrolled,
    FocusLost,
    FocusGained
};

// End codes of a dialog, and the ids of its OK and Cancel buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// A dialog built from a template: its controls are made at construction and
// found by id. It runs modally (DoModal) or modeless (CreateModeless), or as a
// page inside another window (CreateChild); OnInitDialog runs before it shows.
// The buttons 1 and 2, Enter and Escape end it through OnOK and OnCancel.
// Notifications follow the platform's rules: a text field reports every
// change, also those made by the program; lists, combos, buttons, sliders,
// spins and tabs report only what the user does.
class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    // The template registered under this id (an unknown id is a fault of the resources).
    explicit Dialog(int templateId, QWidget* parent = nullptr);
    ~Dialog() override;

    int TemplateId() const { return _templateId; }

    int DoModal();
    // Made and initialised as a modeless window; shown at once unless the
    // caller shows it later itself.
    void CreateModeless(bool show = true);
    void CreateChild(QWidget* parent);
    void EndDialog(int code);
    // Closes a modeless dialog or a page; OnDestroy runs, then the object is
    // deleted when DeleteOnDestroy is set.
    void DestroyWindow();
    void SetDeleteOnDestroy(bool on) { _deleteOnDestroy = on; }

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    virtual void OnDestroy() {}

    DialogControl Item(int id);
    bool HasItem(int id) const { return _controls.count(id) != 0; }
    void OnNotify(int id, Notification notification, std::function<void()> handler);

    void SetItemText(int id, const QString& text) { Item(id).SetText(text); }
    QString ItemText(int id) { return Item(id).Text(); }
    void SetItemInt(int id, int value) { Item(id).SetInt(value); }
    int ItemInt(int id, bool* ok = nullptr) { return Item(id).Int(ok); }
    void CheckItem(int id, bool on) { Item(id).SetCheck(on); }
    bool IsItemChecked(int id) { return Item(id).IsChecked(); }
    void EnableItem(int id, bool on) { Item(id).Enable(on); }
    // The id of the first checked button among the ids first..last, 0 when none is.
    int CheckedRadioButton(int first, int last);
    // The radio buttons first..last as one choice: after a click of the user on
    // any of them, the handler hears which one is checked.
    void OnRadioChoice(int first, int last, std::function<void(int checked)> handler);

    // The check of a numeric field as it changes, which also makes it a number
    // field of these bounds (SetNumberField): the number the field starts with
    // (DialogControl::LeadingInt) when it lies within lower..upper; otherwise
    // the bound it passes, written back into the field (which reports the
    // change again, now in range) with a beep. An empty field, or one that does
    // not start with a number, is left as it is (it reads as 0 brought within
    // the bounds) for the confirmation to refuse; and so is every value the
    // dialog writes while it is being initialised, so that a value stored
    // outside the bounds is shown as it is.
    int BoundItemInt(int id, int lower, int upper);

    // Number fields. A field of a dialog or of a page inside it whose text
    // changed since the dialog showed must hold a number within its bounds
    // when the dialog is confirmed (OK, Enter) and when the focus leaves it for
    // another control of the window than "OK" and "Annuler": otherwise the
    // field is refused with a beep and a message giving its bounds, it takes
    // the focus with its text selected, and the dialog stays open. A field the
    // user did not change keeps its value, inside the bounds or not.
    void SetNumberField(int id, int lower, int upper, const QString& label = QString());
    void SetNumberReader(int id, NumberField::Reader reader);
    const std::map<int, NumberField>& NumberFields() const { return _numberFields; }
    // True when the field's text is no longer the one the dialog showed first.
    bool IsEdited(int id);
    // True when the field is a number field, changed, enabled, and its text
    // not a number within its bounds.
    bool IsRefused(int id);
    // Checks the number fields of the dialog and of its pages; refuses the
    // first that does not hold its number, and then answers false.
    bool CheckNumberFields();
    // Refuses a number field as a confirmation does: a beep, the message
    // with its bounds, the focus on the field with its text selected.
    void RefuseNumberField(int id) { RefuseField(id, TopDialog()); }
    // The text of the refusal shown last (empty when none).
    const QString& LastRefusal() const { return _lastRefusal; }
    // The warning beep of a refused input; the dialog counts its beeps.
    void Beep();
    int BeepCount() const { return _beeps; }

    // Dialog units to pixels, from the dialog's font.
    QRect MapDialogRect(const QRect& rect) const;
    // The width a window needs for its whole title to show in its title bar:
    // the title in a bold face of the dialog's font, and the room of the
    // bar's icon and buttons.
    int TitleWidth(const QString& title) const;

    // Kept while the program changes a list, combo, slider, spin or tab.
    class ProgramChange {
    public:
        explicit ProgramChange(Dialog* dialog) : _dialog(dialog) {
            if (_dialog) ++_dialog->_programChanges;
        }
        ~ProgramChange() {
            if (_dialog) --_dialog->_programChanges;
        }

    private:
        Dialog* _dialog;
    };

protected:
    void accept() override;
    // The message of a refusal, over this dialog (the caller beeps).
    void ShowRefusal(const QString& message);
    // Shows the page (a dialog inside this one) that holds a refused field.
    virtual void RevealPage(Dialog* page) { (void)page; }
    void reject() override { OnCancel(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Control {
        QWidget* widget;
        ControlKind kind;
    };

    void Build(const DialogTemplate& dialogTemplate);
    QWidget* MakeControl(const ControlTemplate& control, QButtonGroup*& radioGroup);
    void Connect(const ControlTemplate& control, QWidget* widget);
    void Notify(int id, Notification notification);
    void NotifyUser(int id, Notification notification);
    void ButtonClicked(int id);
    void Initialise();
    // The window's dialog: the one that holds this page, or this dialog.
    Dialog& TopDialog();
    // Remembers the texts the fields show, of this dialog and of its pages.
    void TakeShownTexts();
    bool Initialising();
    void RefuseField(int id, Dialog& top);
    // The focus left a field for another control.
    void OnFieldLeft(int id, const QEvent& event);
    // Widens a window (not a page inside another) that is narrower than its title.
    void FitTitle();

    int _templateId = 0;
    std::map<int, Control> _controls;
    std::map<std::pair<int, Notification>, std::function<void()>> _handlers;
    int _programChanges = 0;
    int _beeps = 0;
    std::map<int, NumberField> _numberFields;
    std::map<int, QString> _shownTexts;
    QString _lastRefusal;
    bool _refusing = false;
    bool _initialising = false;
    bool _initialised = false;
    bool _deleteOnDestroy = false;
    bool _destroyed = false;
    bool _built = false;
    bool _page = false; // a page shown inside another window
};

} // namespace ui
