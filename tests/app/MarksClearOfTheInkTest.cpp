// Marks that clicks and commands add, or under which commands move the music,
// stand clear of the notes and of each other, read back on the drawn page as
// a musician reads it (support/PageInk): no ink of a dynamics mark, a staff
// text or a coda meets the ink of anything else, and none reaches into another system or
// off the paper. Each door works on a score made as a user makes it:
// - the wizard's song (a voice over a piano, three verses under the voice,
//   "mp" over it, "mf" and a hairpin under the right hand): an "mf" clicked
//   under the voice's first note, where the verses stand (it landed on verse
//   3), "dolce" typed in the text dialog and clicked on the "mp" with the
//   text tool (it stood there), and the first measure pasted into the second voice beside
//   itself (the copies of its dynamics landed on them);
// - the minuet: a coda from "Répétitions > Codas, renvois" (it stood on the
//   beamed notes over the staff), and, its page marked, a key signature (the
//   notes it moved met the "p" between the piano's staves).
// Each page is kept as build/artifacts/marks-clear-<door>.png.
#include "MarkedPage.h"
#include "SweptScores.h"

#include "app/BorrowedDeviceContext.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/Testo.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "tools/insert/PaletteToolState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace marks_clear_of_the_ink {

constexpr int kMezzoForteItem = 6; // the dynamics palette's item, from 1
constexpr int16_t kTextItem = 1;   // the text palette's item of texts

enum class Score { kSong, kMinuet, kMarkedMinuet };

// What the door does: a click of the dynamics palette or the text tool, a
// paste, or a command.
constexpr int kMezzoForteClick = -1;
constexpr int kPasteBeside = -2;
constexpr int kDolceClick = -3;

struct Door {
    const char* name;
    Score score;
    int what; // a command id, or one of the three above
};

// The door's name in letters and digits only.
std::string FileName(const char* name) {
    std::string letters;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) letters += *c;
    return letters;
}

// The ink faults of the window's pages that a dynamics mark, a staff text or
// a coda has a part in; nothing is taken for placed by hand.
std::vector<std::string> MarkInkFaults(CZunaWinView& view, const std::string& label) {
    std::vector<std::string> faults;
    for (const std::string& fault : ScoreInkFaults(view.WindowZuna::GetDocument(), label))
        for (const char* kind : {"Dinamiche", "MeasureStaffText", "Coda"})
            if (fault.find(kind) != std::string::npos) {
                faults.push_back(fault);
                break;
            }
    return faults;
}

class MarksClearOfTheInkTest : public SweptScoresSession, public ::testing::WithParamInterface<Door> {
public:
    void TearDown() override {
        ResetPaletteToolState();
        SweptScoresSession::TearDown();
    }

    CZunaWinView* Make(Score score) {
        if (score == Score::kSong) return MakeSong();
        CZunaWinView* view = OpenCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        if (view && score == Score::kMarkedMinuet) MarkPage(*view);
        return view;
    }

    void Go(CZunaWinView& view, int what) {
        if (what == kMezzoForteClick)
            ClickMezzoForteUnderTheVoice(view);
        else if (what == kDolceClick)
            ClickOnTheMezzoPiano(view);
        else if (what == kPasteBeside)
            Step([&] { PasteIntoTheSecondVoice(view, false); });
        else
            Step([this, what] { RunCommand(what); });
    }

    // "mf" chosen in the dynamics palette.
    void ChooseMezzoForte() {
        RunCommand(kCmdPaletteDynamics);
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kDynamics));
        ASSERT_TRUE(palette && PressPaletteButton(palette, kCmdToolDynamicsFirst + kMezzoForteItem - 1));
    }

    // The text tool chosen, and "dolce" for one staff typed in its dialog.
    void TypeDolce() { TypeOneStaffText(kTextItem, "dolce"); }

    // "dolce" clicked with the text tool, its baseline at the bottom of the
    // "mp" over the voice's first note.
    void ClickOnTheMezzoPiano(CZunaWinView& view) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        Dinamiche* mark = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (!mark) mark = dynamic_cast<Dinamiche*>(symbol);
        ASSERT_NE(mark, nullptr);
        RectList ink;
        {
            BorrowedDeviceContext bracket(view);
            mark->AddBoundsToRegion(view.GetPort(), view.GetPage(), ink, nullptr);
        }
        ASSERT_FALSE(ink.empty());
        Step([this] { TypeDolce(); });
        Step([&] {
            RunCommand(kCmdCursorInsert);
            PressAndRelease(view.viewport(),
                            QPointF(PageToDevice(&view, ink.front().left, ink.front().bottom)));
        });
        Step([this] { RunCommand(kCmdCursorArrow); });
    }

    // "mf" from the dynamics palette, clicked a line space under the voice
    // staff's bottom line, under the first note's head: over the verses.
    void ClickMezzoForteUnderTheVoice(CZunaWinView& view) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        Voice* voice = Children<MeasureStaffVoiceRel>(cell).Next();
        auto* chord = dynamic_cast<Chords*>(Children<VoiceVoiceSymbolRel>(voice).Next());
        ASSERT_TRUE(chord && chord->GetChordSymbol());
        Rect head{0, 0, 0, 0};
        {
            BorrowedDeviceContext bracket(view);
            head = chord->GetChordSymbol()->GetHeadBounds(view.GetPort());
        }
        const Staff* staff = cell->GetStaff();
        Step([this] { ChooseMezzoForte(); });
        Step([&] {
            RunCommand(kCmdCursorInsert);
            PressAndRelease(
                view.viewport(),
                QPointF(PageToDevice(&view, head.left + staff->GetLineSpace() / 4,
                                     system->GetTop() + staff->GetBottom() + staff->GetLineSpace())));
        });
        Step([this] { RunCommand(kCmdCursorArrow); });
    }
};

TEST_P(MarksClearOfTheInkTest, TheMarksStandClearOfTheInkAroundThem) {
    const Door& door = GetParam();
    CZunaWinView* view = Make(door.score);
    ASSERT_NE(view, nullptr);
    Go(*view, door.what);
    // The page as the window shows it, kept for the eye.
    view->UpdateNow();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/marks-clear-" +
                                              QString::fromStdString(FileName(door.name)) + ".png"));
    EXPECT_EQ(MarkInkFaults(*view, std::string(door.name) + ", "), std::vector<std::string>{});
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

const Door kDoors[] = {
    {"an mf clicked under the voice's verses", Score::kSong, kMezzoForteClick},
    {"dolce clicked on the voice's mp", Score::kSong, kDolceClick},
    {"the first measure pasted into the second voice", Score::kSong, kPasteBeside},
    {"a coda", Score::kMinuet, kCmdCodas},
    {"a key signature", Score::kMarkedMinuet, kCmdKeySignature},
};

INSTANTIATE_TEST_SUITE_P(Doors, MarksClearOfTheInkTest, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<Door>& info) {
                             return FileName(info.param.name);
                         });

} // namespace marks_clear_of_the_ink
