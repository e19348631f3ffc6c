// The marks that "Tuplets" and "Articulations" put over the notes (a
// tuplet's number with its bracket, an articulation) stand clear of the ink
// around them, read back on the drawn page as a musician reads it
// (support/PageInk): where one came to stand on a dynamic, a syllable, a
// hairpin, a staff text, an octave line or a tempo mark, the mark that may
// move gives way, or the tuplet's number or the articulation stands further
// out from its notes, never away from them along the staff. The attached
// symbols stay with their anchors (support/AttachedSymbols). Each case marks
// the first measures of a score as the arrow's band marks them and runs the
// command with its dialog's defaults: the minuet, the score of every
// attached symbol after "Espacement", and that score's piano part. Each page
// is kept as build/artifacts/note-marks-clear-<case>.png.
#include "AttachedSymbolsSession.h"
#include "EngravedScore.h"
#include "MarkedPage.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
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

namespace note_marks_clear_of_the_ink {

enum class Score { kMinuet, kAttachedSymbols, kAttachedSymbolsPart };

struct Case {
    const char* name;
    Score score;
    int marked; // the first measures of the first system marked; the whole page for kWholePage
    int command;
};

constexpr int kWholePage = 0;
// Far enough over and under the page to take in every staff of the band.
constexpr int32_t kBandReach = 30000;

std::string FileName(const char* name) {
    std::string letters;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) letters += *c;
    return letters;
}

// The ink faults of the window's pages that a tuplet or an articulation has
// a part in, but those still listed open (OpenInkFaults.h) for the state
// that leads the label.
std::vector<std::string> NoteMarkInkFaults(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    for (const std::string& fault : ScoreInkFaults(view.WindowZuna::GetDocument(), label))
        if (fault.find("MarkIrreg") != std::string::npos || fault.find("Articolazione") != std::string::npos)
            faults.push_back(fault);
    return swept::NotListedInkFaults(faults);
}

class NoteMarksClearOfTheInkTest : public AttachedSymbolsSession, public ::testing::WithParamInterface<Case> {
public:
    CZunaWinView* Make(Score score) {
        if (score == Score::kMinuet)
            return OpenCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        CZunaWinView* view = OpenSpacedAttachedSymbols();
        return view && score == Score::kAttachedSymbolsPart ? ExtractPiano() : view;
    }

    // A band over the page as wide as the first measures of its first system.
    static void MarkFirstMeasures(CZunaWinView& view, int count) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* first = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        ASSERT_NE(first, nullptr);
        Measure* last = first;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (count-- > 0) last = measure;
        const int32_t left = view.GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft();
        MarkPageBand(view, Point{left, -kBandReach},
                     Point{left + last->GetRight() - first->GetLeft(), kBandReach});
    }
};

TEST_P(NoteMarksClearOfTheInkTest, TheMarksOverTheNotesStandClearOfTheInkAroundThem) {
    const Case& each = GetParam();
    CZunaWinView* view = Make(each.score);
    ASSERT_NE(view, nullptr);
    view->MakeCurrent();
    Settle();
    const swept::ScoreReadings before = swept::ReadScore(view);
    if (each.marked == kWholePage)
        MarkWholePage(*view);
    else
        MarkFirstMeasures(*view, each.marked);
    Step([this, &each] { RunCommand(each.command); });
    view->UpdateNow();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/note-marks-clear-" +
                                              QString::fromStdString(FileName(each.name)) + ".png"));
    EXPECT_EQ(NoteMarkInkFaults(*view, std::string(each.name) + ", "), std::vector<std::string>{});
    EXPECT_EQ(swept::ScoreFaultsAfter(before, view, {}, {}, std::string(each.name) + ", "),
              std::vector<std::string>{});
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

const Case kCases[] = {
    {"MarkedFirstMeasures, the minuet's first measure in tuplets", Score::kMinuet, 1, kCmdTuplets},
    {"MarkedRange, the minuet's page in tuplets", Score::kMinuet, kWholePage, kCmdTuplets},
    {"AttachedSymbols, the first measures in tuplets", Score::kAttachedSymbols, 2, kCmdTuplets},
    {"AttachedSymbols, the first measures articulated", Score::kAttachedSymbols, 2, kCmdArticulations},
    {"AttachedSymbolsPart, the piano's first measures in tuplets", Score::kAttachedSymbolsPart, 2,
     kCmdTuplets},
    {"AttachedSymbolsPart, the piano's first measures articulated", Score::kAttachedSymbolsPart, 2,
     kCmdArticulations},
};

INSTANTIATE_TEST_SUITE_P(Cases, NoteMarksClearOfTheInkTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return FileName(info.param.name);
                         });

} // namespace note_marks_clear_of_the_ink
