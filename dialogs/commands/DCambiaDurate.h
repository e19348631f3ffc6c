#pragma once

#include "dialogs/commands/DurationButtons.h"
#include "platform/ui/Dialog.h"

class Document;

// "Changer les durées": one note value and one number of augmentation dots
// for the selected notes, chosen on two rows of picture buttons, the chosen
// ones shown pressed. The dialog opens with the choice the document's
// "AuxNotePref" record kept from the last run; a kept value it cannot show
// opens as a quarter note without dots. The keyboard focus stays on OK, so
// Enter confirms the choice shown.
class DCambiaDurate : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 311;
    static constexpr DurationButtons::ValueIds kValueButtons = {1007, 1008, 1009, 1010,
                                                                1011, 1012, 1015, 1016};
    static constexpr DurationButtons::DotIds kDotButtons = {1040, 1041, 1042, 1043};

    explicit DCambiaDurate(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    void Refresh();

    DurationButtons _buttons;
};
