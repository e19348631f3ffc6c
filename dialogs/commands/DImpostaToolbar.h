#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

// "Configuration de la barre d'outils": chooses the function of each of the
// main toolbar's eight user buttons. A click on a user button selects it; its
// group's radio button is checked and its function selected in the group's
// list, the only list enabled. Choosing a group gives the selected button the
// function shown in that group's list; confirming a list entry gives it that
// entry's function. The dialog works on a copy of the eight codes, which the
// caller reads after OK.
class DImpostaToolbar : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 156;
    static constexpr int kButtons = 8;
    static constexpr std::array<int, kButtons> kButtonIds = {1007, 1008, 1009, 1010, 1011, 1012, 1015, 1016};
    static constexpr int kFirstRadio = 1019;
    static constexpr int kFirstList = 1031;

    // Starts from these codes; an invalid code is kept but shown with no function selected.
    explicit DImpostaToolbar(const std::array<int16_t, kButtons>& codes, QWidget* parent = nullptr);

    int16_t GetCode(int button) const { return _codes[size_t(button)]; }
    int Selected() const { return _selected; }

    bool OnInitDialog() override;

    // What the user does, also for tests.
    void SelectButton(int index);
    void ChooseGroup(int group);
    void ChooseListEntry(int group);

private:
    void Refresh();
    void ShowCode(int index);

    std::array<int16_t, kButtons> _codes;
    int _selected = 0;
};
