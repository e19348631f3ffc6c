#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

// "Autres clés": which of the five C clefs the clef tool inserts (baritone,
// tenor, alto, mezzo-soprano, soprano: a C clef on the fifth, fourth,
// third, second or first staff line), chosen on picture buttons, the chosen
// one shown pressed. It opens with the tool's C clef; a tool without a C
// clef is first given the alto clef. OK makes the clef tool current with the
// chosen clef; the dialog does not change the score.
class DChiaviDo : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 407;
    static constexpr int kClefs = 5;
    static constexpr std::array<int, kClefs> kClefButtons = {1007, 1008, 1009, 1010, 1011};
    // The choices 5 (baritone) .. 9 (soprano).
    static constexpr int16_t kFirstChoice = 5;
    static constexpr int16_t kLastChoice = 9;

    explicit DChiaviDo(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void ShowChoice();

    int16_t _choice;
};
