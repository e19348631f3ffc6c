#pragma once

#include "dialogs/options/OptionField.h"
#include "dialogs/options/OptionPage.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class QStackedWidget;

// The frame of the option dialogs that set up how a document looks: tab pages
// (or none) and checked numeric fields. Each field has its value in the dialog
// and, where the page has them, a "Rétablir" button that puts the field's
// fixed default back and an "Enregistrer" button (BindSaveButton). Each is a
// number field of its page (ui::Dialog::SetNumberField): a changed value
// outside its bounds, an empty field among them, is refused with a beep and a
// message naming the field and its bounds when the focus leaves it and when
// the dialog is confirmed; its page is shown and the field takes the focus,
// and the dialog stays open; otherwise the values are kept and the dialog
// ends. Nothing reaches the document before OK.
class OptionDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTabs = 1000;

    explicit OptionDialog(const ui::DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~OptionDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The one rule of every "Enregistrer" button of every option dialog (these
    // and the rows of SavedValueFields): the button checks its field at once as
    // OK will, a changed value that is empty, unreadable or outside the bounds
    // being refused with a beep and the field's bounds, and stores nothing. OK
    // stores what the fields show, as one undoable step; Cancel leaves the
    // document as it was, whatever was saved.
    static void BindSaveButton(ui::Dialog& page, int saveButton, int field);

    int PageCount() const { return int(_pages.size()); }
    OptionPage* Page(int index) { return _pages[size_t(index)].get(); }
    // The page shown (0 without pages).
    int CurrentPage() const;
    void ShowPage(int index);

protected:
    void RevealPage(ui::Dialog* page) override;
    // Builds a page (in the constructor); its tab bears the label.
    OptionPage* AddPage(const char* label, const ui::DialogTemplate& pageTemplate);
    // A numeric field on a page (-1: on the dialog itself) for the value.
    void AddField(int page, const OptionField& field, int32_t* value);
    // Fills the controls from the values, after the pages exist.
    virtual void InitControls() {}
    // A check of several values together, after each field is within its
    // bounds: the refusal, or empty when the values go together.
    virtual QString CheckTogether() { return QString(); }
    // A field whose text is still what the dialog showed keeps its value,
    // even outside the bounds: a value stored before (by another version, or
    // in a file) is left as it is unless the user edits it. Every option
    // dialog does so, as every number field of a dialog does
    // (ui::Dialog::SetNumberField); the call says it where a dialog relies on it.
    void KeepUnchangedFields() { _keepUnchanged = true; }

private:
    struct Field {
        int page;
        OptionField field;
        int32_t* value;
        QString shown; // the text the field was filled with
    };

    ui::Dialog& Owner(int page);
    // Reads the field; refuses it with its message when it is out of bounds.
    bool CheckField(const Field& field);
    void Refuse(const QString& message);

    std::vector<std::unique_ptr<OptionPage>> _pages;
    std::vector<const char*> _labels;
    std::vector<Field> _fields;
    QStackedWidget* _stack = nullptr;
    bool _keepUnchanged = true;
};
