#pragma once

// A started shell that extracts parts through "Extraction de parties" as the
// user does, the part written to a path the test gives instead of the one the
// file dialog would ask for.
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/TaskEstrazione.h"
#include "dialogs/commands/Estrai.h"
#include "platform/ui/DialogControl.h"
#include "resources/CommandIds.h"

#include <QListWidget>
#include <QString>

#include <vector>

class PartExtractingShell : public ShellFixture {
protected:
    void TearDown() override {
        TaskEstrazione::SetSavePathChooser(nullptr);
        ShellFixture::TearDown();
    }

    // The staff (or group of staves) on that line of the dialog's list
    // chosen, then OK: the part is written to the path and opens in a window
    // of its own. True when the dialog ran.
    bool Extract(int line, const QString& path) { return Extract(std::vector<int>{line}, path); }
    // The same with the staves on several lines chosen together: one part of them all.
    bool Extract(const std::vector<int>& lines, const QString& path) {
        TaskEstrazione::SetSavePathChooser([path] { return path; });
        return DriveModalDialog<DEstrai>([this] { ASSERT_TRUE(RunCommand(kCmdPartExtraction)); },
                                         [&](DEstrai& dialog) {
                                             auto* list = qobject_cast<QListWidget*>(
                                                 dialog.Item(DEstrai::kStaffList).Widget());
                                             ASSERT_NE(list, nullptr);
                                             for (int line : lines) {
                                                 ASSERT_LT(line, list->count());
                                                 list->item(line)->setSelected(true);
                                             }
                                             ClickItem(dialog, ui::kIdOk);
                                         });
    }
};
