// Edit > "Coller" of music into the second voice beside the music it was
// copied from: the imported performance's first measures of every system
// (a band over the first measure marks them all), pasted into the second
// voice at the first measure. The paste brings a second voice into measures
// whose chords had one, and the voices' stems point apart; the measures are
// laid out by the stems' new sides, so that the chords of each moment stand
// in one column, set beside each other only where a head or stem of one
// would meet the other's as they now point.
#include "EngravedScore.h"
#include "SweptSession.h"

#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"

#include <string>
#include <vector>

namespace {

// The performance, imported as the user imports it.
constexpr const char* kPerformanceBeside = "piano-human.mid";
// What the reading says of a moment whose chords stand apart.
constexpr const char* kApartFromItsColumn = "stands in more than one column";

class PasteBesideTheMusicTest : public SweptSession {};

// Before, the paste laid the measures out while the pasted chords' stems
// still pointed as the copied ones did (down, as the first voice's), set a
// pasted chord beside the first voice's where their stems would have met,
// and then turned the second voice's stems up: the chords a second or a
// third apart stood half a column apart ("the moment 1/8 stands in more than
// one column"), though nothing met any more.
TEST_F(PasteBesideTheMusicTest, ThePastedChordsStandInTheColumnsOfTheChordsTheySoundWith) {
    ASSERT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/") + kPerformanceBeside,
                                       ImportSettings{}));
    Settle();
    CZunaWinView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(ScoreReadingFaults(*view, "imported: "), std::vector<std::string>{});
    PasteIntoTheSecondVoice(*view, false);
    Settle();
    std::vector<std::string> apart;
    for (const std::string& fault : ScoreReadingFaults(*view, "pasted: "))
        if (fault.find(kApartFromItsColumn) != std::string::npos) apart.push_back(fault);
    EXPECT_EQ(apart, std::vector<std::string>{});
}

} // namespace
