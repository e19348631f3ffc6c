// Lines drawn over the music (hairpins, octave and pedal lines) stay clear of
// the notes that commands move under them, read back on the drawn page as a
// musician reads it (support/PageInk): after each command no ink of such a
// line meets the ink of anything else, and the attached symbols stay with
// their anchors. Each door runs on the score of every attached symbol
// (support/AttachedSymbolsScore: an octave line over the violin, a hairpin
// between the piano's staves, a pedal line under the lower staff's
// syllables), spaced by "Espacement" and its first two measures marked as
// the arrow's band marks them, or on the piano's part extracted from it:
// - "Armure": the key signature moved the notes under the hairpin and under
//   the octave line's sign, which kept their places;
// - "Hampes > En bas": the lower staff's stems turned down through the
//   pedal line's rising stroke.
// Each page is kept as build/artifacts/lines-clear-<door>.png.
#include "AttachedSymbolsSession.h"
#include "EngravedScore.h"
#include "MarkedPage.h"

#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace lines_clear_of_the_ink {

// The first measures marked before a command, as the sweep marks them.
constexpr int kMarkedMeasures = 2;
// A band reaching over every staff of the page.
constexpr int32_t kBandReach = 30000;

struct Door {
    const char* name;
    bool part; // run on the piano's part, else on the score
    int command;
};

std::string FileName(const char* name) {
    std::string letters;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) letters += *c;
    return letters;
}

// The ink faults of the window's pages that a hairpin, an octave line or a
// pedal line has a part in.
std::vector<std::string> LineInkFaults(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    for (const std::string& fault : ScoreInkFaults(view.WindowZuna::GetDocument(), label))
        for (const char* kind : {"MarkHairpin", "MarkOttava", "MarkPedale"})
            if (fault.find(kind) != std::string::npos) {
                faults.push_back(fault);
                break;
            }
    return faults;
}

class LinesClearOfTheInkTest : public AttachedSymbolsSession, public ::testing::WithParamInterface<Door> {
public:
    // The score of every attached symbol opened and spaced, or its piano's part.
    CZunaWinView* Make(bool part) {
        CZunaWinView* view = OpenSpacedAttachedSymbols();
        return view && part ? ExtractPiano() : view;
    }

    // A band over the page as wide as the first measures of its first system.
    static void MarkFirstMeasures(CZunaWinView& view) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* first = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        if (!first) return;
        Measure* last = first;
        int count = kMarkedMeasures;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (count-- > 0) last = measure;
        const int32_t left = view.GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        MarkPageBand(view, Point{left, -kBandReach},
                     Point{left + last->GetRight() - first->GetLeft(), kBandReach});
    }
};

TEST_P(LinesClearOfTheInkTest, TheLinesStandClearOfTheMusicMovedUnderThem) {
    const Door& door = GetParam();
    answers = Answers::Confirm;
    CZunaWinView* view = Make(door.part);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LineInkFaults(*view, "as made, "), std::vector<std::string>{});
    const swept::ScoreReadings before = swept::ReadScore(view);
    MarkFirstMeasures(*view);
    Step([this, &door] { RunCommand(door.command); });
    view->UpdateNow();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/lines-clear-" +
                                              QString::fromStdString(FileName(door.name)) + ".png"));
    EXPECT_EQ(LineInkFaults(*view, std::string(door.name) + ", "), std::vector<std::string>{});
    EXPECT_EQ(swept::ScoreFaultsAfter(before, view, {}, {}, std::string(door.name) + ", "),
              std::vector<std::string>{});
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

const Door kDoors[] = {
    {"a key signature", false, kCmdKeySignature},
    {"stems down", false, kCmdStemsDown},
    {"a key signature in the part", true, kCmdKeySignature},
    {"stems down in the part", true, kCmdStemsDown},
};

INSTANTIATE_TEST_SUITE_P(Doors, LinesClearOfTheInkTest, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<Door>& info) {
                             return FileName(info.param.name);
                         });

} // namespace lines_clear_of_the_ink
