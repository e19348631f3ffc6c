#pragma once

// "Espacement" as the shell's tests run it: through its command and its
// dialog, the way the user does.
#include "ModalDialog.h"

#include "app/CZunaWinApp.h"
#include "dialogs/commands/DSpazia.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <cstdint>

// "Espacement" over the measures 1 to `last`: the command opens the dialog,
// the range is typed, "espacer toutes les portées" ticked or not, and OK
// clicked. False when the dialog did not run.
inline bool SpaceMeasures(CZunaWinApp& app, int16_t last, bool allStaves) {
    return DriveModalDialog<DSpazia>([&app] { ASSERT_TRUE(app.ExecuteCommand(kCmdSpacing)); },
                                     [last, allStaves](DSpazia& dialog) {
                                         dialog.SetItemInt(DSpazia::kFromField, 1);
                                         dialog.SetItemInt(DSpazia::kToField, last);
                                         dialog.CheckItem(DSpazia::kAllStaves, allStaves);
                                         ClickItem(dialog, ui::kIdOk);
                                     });
}

// "Espacement" over the measures 1 to `last` on every staff.
inline bool SpaceMeasuresOnEveryStaff(CZunaWinApp& app, int16_t last) {
    return SpaceMeasures(app, last, true);
}

// "Espacement" over the measures 1 to `last` on the staves the marked area
// touches.
inline bool SpaceMeasuresOnMarkedStaves(CZunaWinApp& app, int16_t last) {
    return SpaceMeasures(app, last, false);
}
