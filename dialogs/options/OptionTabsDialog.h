#pragma once

#include "dialogs/options/OptionTabPage.h"
#include "platform/ui/Dialog.h"

#include <memory>
#include <vector>

class QStackedWidget;

// An option dialog of tab pages: a row of tabs (control 1000) above the
// pages, "OK" and "Annuler" below. The pages are added by the derived
// dialog's constructor, each with its tab label; the first is shown when the
// dialog opens, and choosing a tab shows its page and hides the others.
class OptionTabsDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTabs = 1000;

    OptionTabsDialog(int templateId, const char* caption, QWidget* parent);
    ~OptionTabsDialog() override;

    bool OnInitDialog() override;

    int PageCount() const { return int(_pages.size()); }
    OptionTabPage& Page(int index) { return *_pages[size_t(index)]; }
    // The page shown, 0 when none is yet.
    int CurrentPage() const;
    void ShowPage(int index);

protected:
    void RevealPage(ui::Dialog* page) override;
    // Adds a page under its tab; before the dialog is shown.
    OptionTabPage& AddPage(const char* label, const ui::DialogTemplate& pageTemplate);
    // Called after a page has been shown.
    virtual void OnPageShown(int index) { (void)index; }

private:
    std::vector<std::unique_ptr<OptionTabPage>> _pages;
    std::vector<const char*> _labels;
    QStackedWidget* _stack = nullptr;
};
