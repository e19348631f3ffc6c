// A score's own pages laid out from the ink they hold, through the started
// program: the project's minuet opens with its first system at 1900, under
// "Menuet", its source and its composer; "Centrage automatique", "Mise en
// page" and "Nb. de systèmes par page" spread the page's systems from its top
// margin and laid the first system across the titles ("Menuet" on the treble
// staff, the source line through the bar lines and chords), and "Tempo" raised
// a tempo mark over the first measure into the source line. After each, every
// page is read back as a musician reads the print (support/PageInk): no
// title meets a system's ink or leaves the paper, no system's ink reaches
// the next one's.
#include "EngravedScore.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "platform/ui/Dialog.h"
#include "resources/CommandIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <string>
#include <vector>

namespace systems_under_titles {

// The faults of the drawn pages of the view's score that concern the page
// texts and the systems' room: a title meeting the music or off the paper,
// a system's ink reaching into the next one's.
std::vector<std::string> TitleAndSystemFaults(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> concerned;
    for (const std::string& fault : ScoreInkFaults(view.WindowZuna::GetDocument(), label))
        if (fault.find("PageText") != std::string::npos ||
            fault.find("the ink of system") != std::string::npos)
            concerned.push_back(fault);
    return concerned;
}

struct LayoutCase {
    const char* name;
    int command;
    bool dialog; // the command opens a dialog, confirmed as it shows
};

class SystemsUnderTheTitlesTest : public ShellFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // Runs the case's command, its dialog (if any) confirmed with OK as it shows.
    void RunConfirmed(const LayoutCase& c) {
        bool confirmed = !c.dialog;
        if (c.dialog)
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                static_cast<QAbstractButton*>(dialog->Item(ui::kIdOk).Widget())->click();
                confirmed = true;
            });
        ASSERT_TRUE(RunCommand(c.command));
        EXPECT_TRUE(confirmed) << c.name;
    }
};

TEST_P(SystemsUnderTheTitlesTest, TheMinuetsPagesReadBackWithTheTitlesClearOfTheMusic) {
    CZunaWinView* view =
        OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"), QSize(1300, 1700));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(TitleAndSystemFaults(*view, "opened, "), std::vector<std::string>{});
    RunConfirmed(GetParam());
    EXPECT_EQ(TitleAndSystemFaults(*view, std::string(GetParam().name) + ", "), std::vector<std::string>{});
    // One Undo gives the titles' layout back.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(TitleAndSystemFaults(*view, "undone, "), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemsUnderTheTitlesTest,
                         ::testing::Values(LayoutCase{"CentreSystems", kCmdCenterSystems, false},
                                           LayoutCase{"CentreStaves", kCmdCenterStaves, false},
                                           LayoutCase{"PageLayout", kCmdPageLayout, true},
                                           LayoutCase{"SystemsPerPage", kCmdSystemsPerPage, true},
                                           LayoutCase{"Tempo", kCmdTempo, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace systems_under_titles
