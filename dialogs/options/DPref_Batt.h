#pragma once

#include "dialogs/options/DPrefPage.h"

// The page "Mesure": the gap of double bar lines and the stem length of new notes.
class DPref_Batt : public DPrefPage {
public:
    static constexpr int kPage = 3;
    static constexpr int kTemplate = 153;

    explicit DPref_Batt(DPreferenze* dialog) : DPrefPage(dialog, kPage, kTemplate) {}
};
