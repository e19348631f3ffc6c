#pragma once

#include "dialogs/options/DPrefPage.h"

// The page "Portée": staff lines, sizes and distances, the connection signs and instrument names.
class DPref_Pent : public DPrefPage {
public:
    static constexpr int kPage = 2;
    static constexpr int kTemplate = 152;

    explicit DPref_Pent(DPreferenze* dialog) : DPrefPage(dialog, kPage, kTemplate) {}
};
