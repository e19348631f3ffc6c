// "Centrage automatique > Portées" spreads the staves of the page's systems
// over the page and leaves each system's ink room above and below its staff
// lines, read back on the drawn page as a musician reads it (support/PageInk):
// on the score of every attached symbol (support/AttachedSymbolsScore: a
// tempo mark raised over the octave line over the violin's second system,
// syllables and a pedal line under the piano's lower staff), spread by
// "Espacement", the staves spread over each system's share of the page left
// the tempo mark of the second system printed through the syllables and the
// pedal line of the first, and no system's ink may reach into another's or
// meet the ink of another system. In the piano's part too. Each page is kept
// as build/artifacts/spread-staves-<case>.png.
#include "AttachedSymbolsSession.h"
#include "EngravedScore.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace spread_staves_clear_of_the_ink {

struct SpreadCase {
    const char* name;
    bool part; // run on the piano's part, else on the score
};

// The ink faults of the window's pages between two systems: a system's ink
// reaching into another's, or meeting ink of another system (the faults
// name each owner by its system first).
std::vector<std::string> FaultsBetweenSystems(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    for (const std::string& fault : ScoreInkFaults(view.WindowZuna::GetDocument(), label))
        if (fault.find("the ink of system") != std::string::npos || fault.find("Time") != std::string::npos)
            faults.push_back(fault);
    return faults;
}

class SpreadStavesClearOfTheInkTest : public AttachedSymbolsSession,
                                      public ::testing::WithParamInterface<SpreadCase> {
public:
    // The score of every attached symbol opened and spaced, or its piano's part.
    CZunaWinView* Make(bool part) {
        CZunaWinView* view = OpenSpacedAttachedSymbols();
        return view && part ? ExtractPiano() : view;
    }
};

TEST_P(SpreadStavesClearOfTheInkTest, TheSpreadSystemsKeepTheirInkApart) {
    const SpreadCase& c = GetParam();
    answers = Answers::Confirm;
    CZunaWinView* view = Make(c.part);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(FaultsBetweenSystems(*view, "as made, "), std::vector<std::string>{});
    const swept::ScoreReadings before = swept::ReadScore(view);
    Step([this] { RunCommand(kCmdCenterStaves); });
    view->UpdateNow();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(
        view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/spread-staves-" + c.name + ".png"));
    EXPECT_EQ(FaultsBetweenSystems(*view, std::string(c.name) + ", "), std::vector<std::string>{});
    EXPECT_EQ(swept::ScoreFaultsAfter(before, view, {}, {}, std::string(c.name) + ", "),
              std::vector<std::string>{});
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // One Undo gives the systems back as they stood.
    Step([this] { RunCommand(kCmdEditUndo); });
    EXPECT_EQ(FaultsBetweenSystems(*view, std::string(c.name) + ", undone, "), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pages, SpreadStavesClearOfTheInkTest,
                         ::testing::Values(SpreadCase{"score", false}, SpreadCase{"part", true}),
                         [](const ::testing::TestParamInfo<SpreadCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace spread_staves_clear_of_the_ink
