#pragma once

#include "dialogs/options/DPrefPage.h"

// The page "Général": the display, backup and playback switches and the default zoom.
class DPref_Gen : public DPrefPage {
public:
    static constexpr int kPage = 0;
    static constexpr int kTemplate = 107;

    explicit DPref_Gen(DPreferenze* dialog) : DPrefPage(dialog, kPage, kTemplate) {}
};
