#pragma once

#include "dialogs/commands/DQuantizzazione_Sub_A.h"
#include "dialogs/commands/DQuantizzazione_Sub_B.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

// "Importer MIDI": the quantisation settings of a Standard MIDI File import,
// on two tabs, "Quantification" (the level) and "Réglages avancés" (tuplets
// allowed, the largest tuplet tried and the shortest value inside one). The
// values start at their defaults every time the dialog is built.
class DQuantizzazione : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 575;
    static constexpr int kTabs = 1000;
    static constexpr int kPageHost = 1001;

    explicit DQuantizzazione(QWidget* parent = nullptr);

    bool OnInitDialog() override;

    // Level 1 "Aucune" .. 8 "Quintuple-croche"; tuplet size 1 "Triolet" .. 5
    // "11olet"; resolution 1 "Blanche" .. 7 "Quintuple-croche".
    int16_t _level = 5;
    int16_t _tupletSize = 1;
    int16_t _resolution = 1;
    bool _tupletsOn = false;

protected:
    void ShowPage(int index);

    DQuantizzazione_Sub_A _levelPage;
    DQuantizzazione_Sub_B _tupletPage;
};
