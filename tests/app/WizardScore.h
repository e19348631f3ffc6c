#pragma once

// A new score made as a user makes one: "Nouveau", the wizard's staves
// chosen, the measures a system and systems a page typed where given, OK;
// then its window shown at the size the click tests read it at, fitted to
// its width and drawn.
#include "ModalDialog.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/D_Nuovo_Sub_B.h"
#include "dialogs/options/Nuovo.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSize>
#include <QTimer>

struct WizardScore {
    // The wizard's staves item: D_Nuovo_Sub_A::kSimple, kVoice...
    int staves;
    // What is typed into the systems page's fields; null keeps the default.
    const char* measuresASystem = nullptr;
    const char* systemsAPage = nullptr;
};

// The window size the click tests show a new score at.
inline constexpr QSize kWizardScoreWindow{1400, 1000};

// The new score's window, shown and drawn; null when "Nouveau" made none.
inline CZunaWinView* NewWizardScore(CZunaWinApp& app, const WizardScore& choice) {
    QTimer::singleShot(0, [choice] {
        auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget());
        if (!wizard) return;
        ClickItem(wizard->StavesPage(), choice.staves);
        if (choice.measuresASystem)
            wizard->SystemsPage().SetItemText(D_Nuovo_Sub_B::kMeasures, choice.measuresASystem);
        if (choice.systemsAPage)
            wizard->SystemsPage().SetItemText(D_Nuovo_Sub_B::kSystems, choice.systemsAPage);
        wizard->OnOK();
    });
    if (!app.ExecuteCommand(kCmdFileNew)) return nullptr;
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    if (!view) return nullptr;
    view->resize(kWizardScoreWindow);
    if (!app.ExecuteCommand(kCmdZoomFitWidth)) return nullptr;
    view->UpdateNow();
    QCoreApplication::processEvents();
    return view;
}
