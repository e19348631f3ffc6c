#pragma once

// "Configuration des voix" filled in as the user fills it: the stems of
// voices 1 and 2 chosen in its lists ("haut" or "bas"), then OK.
#include "ModalDialog.h"
#include "dialogs/options/DOpzioniVoci.h"

#include <QComboBox>

inline void ChooseVoiceStems(DOpzioniVoci& dialog, int voice1Stems, int voice2Stems) {
    const auto choose = [&](int list, int entry) {
        auto* combo = static_cast<QComboBox*>(dialog.Item(list).Widget());
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
    };
    choose(DOpzioniVoci::kVoiceList, 0);
    choose(DOpzioniVoci::kStemList, voice1Stems);
    choose(DOpzioniVoci::kVoiceList, 1);
    choose(DOpzioniVoci::kStemList, voice2Stems);
    ClickItem(dialog, ui::kIdOk);
}
