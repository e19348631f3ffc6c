// Measures removed from an imported performance move the measures after them
// back: a measure that comes to a system's start takes the clef and key that
// open the system, and its notes still stand at least a head apart, as the
// pages read back (support/PageReading) say the music after each removal.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "dialogs/commands/RimuoviBattuta.h"
#include "midi/ImportTranscription.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"

#include <QString>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class RoomAfterRemovedMeasuresTest : public ShellFixture {};

TEST_F(RoomAfterRemovedMeasuresTest, MeasuresBroughtToASystemStartKeepTheirNotesApart) {
    struct Removal {
        const char* file;
        int from, to;
    };
    // The first measure, as the dialog offers it; a run inside a system; a
    // run across a system's end. The eighths' first system is indented for
    // its names, which the measures shared out again must keep.
    const std::vector<Removal> removals = {{"piano-human", 1, 1},
                                           {"piano-human", 2, 3},
                                           {"piano-human", 3, 5},
                                           {"straight-eighths-div960", 1, 1}};
    for (const Removal& removal : removals) {
        const std::string name =
            std::string(removal.file) + " " + std::to_string(removal.from) + "-" + std::to_string(removal.to);
        ASSERT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/") +
                                               QString::fromLatin1(removal.file) + ".mid",
                                           ImportSettings{}));
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(ScoreReadingFaults(*view, "imported, ").empty()) << name;
        EXPECT_TRUE(DriveModalDialog<DRimuoviBattuta>(
            [this] { ASSERT_TRUE(RunCommand(kCmdRemoveMeasures)); },
            [&](DRimuoviBattuta& dialog) {
                dialog.SetItemInt(MeasureRangeFields::kFromField, removal.from);
                dialog.SetItemInt(MeasureRangeFields::kToField, removal.to);
                ClickItem(dialog, ui::kIdOk);
            }))
            << name;
        const std::vector<std::string> faults = ScoreReadingFaults(*view, name + " removed, ");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(messages.empty());
}

} // namespace
