#pragma once

#include "platform/ui/Dialog.h"

#include <functional>

// A tab page of an option dialog: a child dialog whose controls the owning
// dialog fills and listens to. The page keeps no values of its own; its
// initialiser, set by the owner, writes the owner's values into the controls
// when the page is made. Enter and Escape on the page act on the owner.
class OptionTabPage : public ui::Dialog {
public:
    OptionTabPage(ui::Dialog& owner, const ui::DialogTemplate& pageTemplate);

    void SetInitialiser(std::function<void()> initialise) { _initialise = std::move(initialise); }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    ui::Dialog& _owner;
    std::function<void()> _initialise;
};
