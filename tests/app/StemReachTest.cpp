// Notes entered far above or below the staff, with the note palette and
// clicks as the user enters them: their stems reach the staff as an engraver
// draws them. A stem pointing towards the staff reaches at least its middle
// line, whether it carries one note or a chord, alone or under a beam; a
// grace note's reaches the staff's nearest line. Notes inside the staff keep
// the preference length.
#include "MarkedPage.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Five ledger lines below the bottom line (step 1) and above the top line (step 9).
constexpr int16_t kFarBelow = -9;
constexpr int16_t kFarAbove = 19;
constexpr int16_t kLowSpace = 2;
// Where a stem of a far note must end, as the engraver draws it.
enum class Reach { MiddleLine, NearestLine, Preference };

class StemReachTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("far.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 4, nullptr));
        view = OpenShownScore(path, QSize(1200, 900));
        ASSERT_NE(view, nullptr);
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        for (Staff* each : SystemStaffIterator(system))
            staves.push_back(each);
        ASSERT_GE(staves.size(), 2u);
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        ASSERT_EQ(measures.size(), 4u);
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    Staff* Top() const { return staves.front(); }
    Staff* Bottom() const { return staves.back(); }

    // The pixel of a click at the fraction of the measure's room for notes,
    // on the staff's step, as the view turns it back into a page point.
    QPoint PixelFor(Staff* staff, Measure* measure, double fraction, int16_t step) {
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t h = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          int32_t(fraction * (measure->GetWidth() - header));
        const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        const QPoint near = PageToDevice(view, h, v);
        for (int dy = -3; dy <= 3; ++dy) {
            int32_t pv = near.y() + dy + view->VerticalPosition() * view->VerticalStep();
            view->GetPort()->ScaleFromDevice(pv);
            if (staff->StepFromY(pv - system->GetTop()) == step) return QPoint(near.x(), near.y() + dy);
        }
        return QPoint(-1, -1);
    }
    // The tool chosen on the note palette by its button, then a click.
    void Enter(CommandId tool, Staff* staff, Measure* measure, double fraction, int16_t step,
               bool grace = false) {
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(
            PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)), tool));
        if (grace) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
        const QPoint at = PixelFor(staff, measure, fraction, step);
        ASSERT_GE(at.x(), 0) << "no pixel on step " << step;
        PressAndRelease(view->viewport(), QPointF(at));
        view->UpdateNow();
        QCoreApplication::processEvents();
        if (grace) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
    }
    // The stems of the staff's chords in the measure, in voice order.
    std::vector<Stem*> StemsOf(Staff* staff, Measure* measure) {
        std::vector<Stem*> stems;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (cell->GetStaff() == staff)
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol))
                            stems.push_back(StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next()));
        return stems;
    }
    // The free end's y, system coordinates, as the stem is drawn.
    int32_t EndY(Stem* stem) {
        BorrowedDeviceContext borrowed(*view);
        return stem->GetEndPageY(view->GetPort());
    }
    // The y the stem must reach at least (system coordinates).
    static int32_t Middle(Staff* staff) { return staff->GetTop() + staff->GetHeight() / 2; }
    void ExpectReaches(Stem* stem, Staff* staff, bool up, Reach reach) {
        ASSERT_NE(stem, nullptr);
        EXPECT_EQ(stem->IsUp(), up);
        const int32_t end = EndY(stem);
        switch (reach) {
        case Reach::MiddleLine:
            if (up)
                EXPECT_LE(end, Middle(staff));
            else
                EXPECT_GE(end, Middle(staff));
            break;
        case Reach::NearestLine:
            // The staff's nearest line, not its middle: a grace stem stays short.
            if (up) {
                EXPECT_LE(end, staff->GetBottom());
                EXPECT_GT(end, Middle(staff));
            } else {
                EXPECT_GE(end, staff->GetTop());
                EXPECT_LT(end, Middle(staff));
            }
            break;
        case Reach::Preference:
            EXPECT_EQ(stem->GetLength(), GetPrefStemLength());
            break;
        }
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    std::vector<Staff*> staves;
    std::vector<Measure*> measures;
};

} // namespace

TEST_F(StemReachTest, NotesClickedFarFromTheStaffGetStemsThatReachIt) {
    const struct {
        const char* what;
        CommandId tool;
        bool top; // the system's top staff, else its bottom one
        int measure;
        double fraction;
        std::vector<int16_t> steps; // clicked one after another on one stem
        bool grace;
        bool up;
        Reach reach;
    } cases[] = {
        {"quarter far below",
         kCmdToolQuarterNote,
         false,
         0,
         0.1,
         {kFarBelow},
         false,
         true,
         Reach::MiddleLine},
        {"half far below", kCmdToolHalfNote, false, 0, 0.6, {kFarBelow + 2}, false, true, Reach::MiddleLine},
        {"chord far below",
         kCmdToolQuarterNote,
         false,
         1,
         0.1,
         {kFarBelow, kFarBelow + 4},
         false,
         true,
         Reach::MiddleLine},
        {"grace far below", kCmdToolEighthNote, false, 1, 0.6, {kFarBelow}, true, true, Reach::NearestLine},
        {"quarter in the staff",
         kCmdToolQuarterNote,
         false,
         2,
         0.1,
         {kLowSpace},
         false,
         true,
         Reach::Preference},
        {"quarter far above",
         kCmdToolQuarterNote,
         true,
         2,
         0.6,
         {kFarAbove},
         false,
         false,
         Reach::MiddleLine},
        {"eighth far above",
         kCmdToolEighthNote,
         true,
         3,
         0.1,
         {kFarAbove - 2},
         false,
         false,
         Reach::MiddleLine},
        {"grace far above", kCmdToolEighthNote, true, 3, 0.6, {kFarAbove}, true, false, Reach::NearestLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Staff* staff = c.top ? Top() : Bottom();
        Measure* measure = measures.at(size_t(c.measure));
        const size_t before = StemsOf(staff, measure).size();
        for (int16_t step : c.steps)
            Enter(c.tool, staff, measure, c.fraction, step, c.grace);
        const std::vector<Stem*> stems = StemsOf(staff, measure);
        ASSERT_EQ(stems.size(), before + 1);
        // The new chord: the one whose lowest note is the lowest clicked.
        const int16_t lowest = *std::min_element(c.steps.begin(), c.steps.end());
        Stem* stem = nullptr;
        for (Stem* each : stems)
            if (each->LastNote() && each->LastNote()->GetStep() == lowest) stem = each;
        ExpectReaches(stem, staff, c.up, c.reach);
    }
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(
        view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/stems-far-from-the-staff.png"));
}

TEST_F(StemReachTest, ABeamOverNotesFarFromTheStaffLetsEveryStemReachItsMiddleLine) {
    const struct {
        const char* what;
        bool top;
        int measure;
        std::vector<int16_t> steps;
        bool up;
    } cases[] = {
        {"below", false, 0, {kFarBelow, kFarBelow + 2, kFarBelow - 1, kFarBelow + 3}, true},
        {"above", true, 1, {kFarAbove, kFarAbove - 2, kFarAbove + 1, kFarAbove - 3}, false},
    };
    // Each click near the measure's right end appends the next eighth after
    // those already there, wherever their spacing has put them.
    for (const auto& c : cases)
        for (size_t i = 0; i < c.steps.size(); ++i)
            Enter(kCmdToolEighthNote, c.top ? Top() : Bottom(), measures.at(size_t(c.measure)), 0.95,
                  c.steps[i]);
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Staff* staff = c.top ? Top() : Bottom();
        const std::vector<Stem*> stems = StemsOf(staff, measures.at(size_t(c.measure)));
        ASSERT_EQ(stems.size(), c.steps.size());
        Beam* beam = FindBeamOfBeamSymbol(stems.front());
        ASSERT_NE(beam, nullptr);
        EXPECT_EQ(beam->GetDirection(), c.up ? Beam::kUp : Beam::kDown);
        BorrowedDeviceContext borrowed(*view);
        const Point first = beam->Markers().front()->GetPoint(view->GetPort());
        const Point last = beam->Markers().back()->GetPoint(view->GetPort());
        for (size_t i = 0; i < stems.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(FindBeamOfBeamSymbol(stems[i]), beam);
            ExpectReaches(stems[i], staff, c.up, Reach::MiddleLine);
            // The stems still end on the beam's line.
            const Point end{stems[i]->GetBeamX(view->GetPort()), EndY(stems[i])};
            const int32_t line = first.v + (last.v - first.v) * (end.h - first.h) / (last.h - first.h);
            EXPECT_LE(std::abs(end.v - line), 2);
        }
    }
    EXPECT_TRUE(
        view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/beams-far-from-the-staff.png"));
}

// A stem whose stored end lies between its notes (its handle dragged down
// into the chord) is drawn to its outer note's head, and its flag hangs from
// there: the page looks as it does when the end is stored at that head.
TEST_F(StemReachTest, AFlagHangsFromTheDrawnEndOfAStemStoredBetweenItsNotes) {
    constexpr int32_t kBetweenTheNotes = -200;
    constexpr int32_t kAtTheOuterHead = 0;
    constexpr uint8_t kEighth = 8;
    const auto pageWithStemsOf = [this](const char* name, int32_t length) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [length](ScoreBuilder& built, GraphicPort* port) {
            for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
                ChordSpec spec;
                spec.x = direction == Stem::kUp ? 200 : 600;
                spec.value = kEighth;
                spec.steps = {3, 11};
                spec.direction = direction;
                spec.length = length;
                built.Chord(port, built.MeasuresOf(0).front(), spec);
            }
        }));
        CZunaWinView* shown = OpenShownScore(path, QSize(1200, 900));
        EXPECT_NE(shown, nullptr);
        return shown ? ShownPage(shown) : QImage();
    };
    const QImage between = pageWithStemsOf("between.zun", kBetweenTheNotes);
    const QImage atHead = pageWithStemsOf("at-head.zun", kAtTheOuterHead);
    EXPECT_TRUE(SamePixels(between, atHead, "flag-of-a-stem-between-its-notes"));
}
