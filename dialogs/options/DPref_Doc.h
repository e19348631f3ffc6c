#pragma once

#include "dialogs/options/DPrefPage.h"

// The page "Document": the systems and measures of new documents, their bar numbers, and margins for all
// pages.
class DPref_Doc : public DPrefPage {
public:
    static constexpr int kPage = 1;
    static constexpr int kTemplate = 151;

    explicit DPref_Doc(DPreferenze* dialog) : DPrefPage(dialog, kPage, kTemplate) {}
};
