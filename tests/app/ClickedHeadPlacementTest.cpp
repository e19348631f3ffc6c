// A note clicked into a measure that opens with a clef, a key and a time
// signature is drawn where the user clicked: the left edge of its head lies
// at the click's x, at the staff sizes a new score and the example scores
// have. The insertion turns the click into a place in the measure and the
// drawing turns that place back into a page x; both must subtract the same
// header.
#include "EngravedScore.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

struct PlacementCase {
    int32_t lineSpace; // page units between staff lines
    CommandId zoom;
};

class ClickedHeadPlacementTest : public ShellFixture, public ::testing::WithParamInterface<PlacementCase> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }
    // A score whose first measures open with a treble clef, two sharps and
    // 3/4 on every staff, its staves at the line space of the case, and no
    // automatic spacing.
    void Open(int32_t lineSpace, CommandId zoom) {
        const QString path = folder.filePath("header.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 2, 2, [&](ScoreBuilder& score, GraphicPort* port) {
            constexpr uint8_t kTreble = 1;
            // Without automatic spacing a note stays where it was clicked.
            DocumentPreferencesRel::Get<NotePref>(score.GetDocument())->SetAutoSpacing(0);
            for (int system = 0; system < 2; ++system) {
                for (MultiStaff* entry : Children<SystemStaffRel>(score.SystemAt(0, system)))
                    entry->SetLineSpace(lineSpace);
                Measure* first = score.MeasuresOf(system).at(0);
                for (int docStaff = 0; docStaff < 3; ++docStaff) {
                    score.Clef(port, first, docStaff, kTreble);
                    score.Key(port, first, docStaff, kTreble, 2);
                    if (system == 0) score.Time(port, first, docStaff, 3, 4);
                }
            }
        }));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        view->resize(1100, 700);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(RunCommand(zoom));
        view->UpdateNow();
        QCoreApplication::processEvents();
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        measure = Children<SystemMeasureRel>(system).Next();
        cell = Children<MeasureMeasureStaffRel>(measure).Next();
        staff = cell->GetStaff();
    }
    // The device pixel of a page point.
    QPoint Device(int32_t h, int32_t v) { return PageToDevice(view, h, v); }
    // The y of a staff step, on the first staff unless another is named.
    int32_t StepY(int step, Staff* on = nullptr) {
        const Staff* of = on ? on : staff;
        return system->GetTop() + of->GetBottom() - (step - 1) * of->GetLineSpace() / 2;
    }
    std::vector<Chords*> ChordsOf(MeasureStaff* measureStaff) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    // The leftmost inked pixel of the window's row from `from` on.
    int FirstInk(int row, int from) {
        const QImage& image = view->GetSurface().Image();
        for (int x = from; x < image.width(); ++x)
            if (image.pixel(x, row) != qRgb(255, 255, 255)) return x;
        return -1;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Measure* measure = nullptr;
    MeasureStaff* cell = nullptr;
    Staff* staff = nullptr;
};

} // namespace

TEST_P(ClickedHeadPlacementTest, TheHeadOfAClickedNoteStartsAtTheClick) {
    const PlacementCase c = GetParam();
    Open(c.lineSpace, c.zoom);
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
    ASSERT_TRUE(PressPaletteButton(palette, kCmdToolQuarterNote));
    const int32_t measureLeft = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
    // A head in the space of step 4 (stem up, head left of the stem) at two
    // thirds of the measure, past its header: its row lies between two staff
    // lines.
    const QPoint click = Device(measureLeft + measure->GetWidth() * 2 / 3, StepY(4));
    const int blankFrom = click.x() - 12;
    const int before = FirstInk(click.y(), blankFrom);
    PressAndRelease(view->viewport(), QPointF(click));
    view->UpdateNow();
    QCoreApplication::processEvents();
    ASSERT_EQ(ChordsOf(cell).size(), 1u);
    const int head = FirstInk(click.y(), blankFrom);
    view->GetSurface().Image().save(QString(ZUNA_TEST_ARTIFACTS) + "/clicked-head-" +
                                    QString::number(c.lineSpace) + "-" + QString::number(c.zoom) + ".png");
    ASSERT_NE(head, before) << "no head drawn on the clicked row";
    EXPECT_NEAR(head, click.x(), 1) << "line space " << c.lineSpace;
}

// A note or a rest clicked right of a system's last bar line goes into the
// last measure, the nearest, and stands inside it: laid out as one clicked
// before the measure's first chord is, where it kept a place past the
// measure's end and was drawn off the page, out of the window's sight. In a
// measure whose staves already hold their beats, it stands right of every
// chord that plays before it: a whole rest after its voice's quarters was
// set in the measure's middle, left of the other staff's third quarter.
TEST_P(ClickedHeadPlacementTest, ANoteOrRestClickedPastTheLastBarStandsInsideTheLastMeasure) {
    constexpr int32_t kMeasureEnd = 1000; // a place in thousandths of the measure's usable width
    constexpr int kFullMeasure = 3;       // quarters in 3/4
    constexpr int kStep = 4;              // the space below the middle line
    const PlacementCase c = GetParam();
    for (const CommandId tool : {kCmdToolQuarterNote, kCmdToolEighthRest, kCmdToolWholeRest})
        for (const int quarters : {0, kFullMeasure}) {
            SCOPED_TRACE(std::to_string(tool) + " after " + std::to_string(quarters) + " quarters");
            Open(c.lineSpace, c.zoom);
            Measure* last = Children<SystemMeasureRel>(system).Previous();
            std::vector<MeasureStaff*> lastCells;
            for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(last))
                lastCells.push_back(each);
            ASSERT_GE(lastCells.size(), 2u);
            auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
            // The quarters of the first two staves, clicked in line at the
            // middles of the measure's thirds.
            ASSERT_TRUE(PressPaletteButton(palette, kCmdToolQuarterNote));
            const int32_t left = page->GetLeftMargin() + last->GetLeft() - system->GetLeft();
            for (int quarter = 0; quarter < quarters; ++quarter)
                for (size_t each = 0; each < 2; ++each)
                    PressAndRelease(
                        view->viewport(),
                        QPointF(Device(left + last->GetWidth() * (2 * quarter + 1) / (2 * quarters),
                                       StepY(kStep, lastCells[each]->GetStaff()))));
            ASSERT_TRUE(PressPaletteButton(palette, tool));
            const int32_t right = page->GetLeftMargin() + last->GetRight() - system->GetLeft();
            PressAndRelease(view->viewport(),
                            QPointF(Device(right + 4 * staff->GetLineSpace(), StepY(kStep))));
            view->UpdateNow();
            QCoreApplication::processEvents();
            // The places of the first staff's voice, in the order it plays them.
            std::vector<int32_t> places;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(lastCells.front()))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* rest = dynamic_cast<Pause*>(symbol))
                        places.push_back(rest->GetOffset().h);
                    else if (auto* chord = dynamic_cast<Chords*>(symbol))
                        places.push_back(ChordSymbolChordRel::GetChordSymbol(chord)->GetX());
            ASSERT_EQ(places.size(), size_t(quarters) + 1);
            EXPECT_GE(places.front(), 0);
            EXPECT_LE(places.back(), kMeasureEnd);
            EXPECT_TRUE(std::adjacent_find(places.begin(), places.end(), std::greater_equal<>()) ==
                        places.end())
                << "each later symbol of the voice stands right of the one before";
            EXPECT_EQ(ScoreReadingFaults(*view, ""), std::vector<std::string>{});
            app->m_pDocTemplate->CloseAllDocuments();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

INSTANTIATE_TEST_SUITE_P(LineSpaces, ClickedHeadPlacementTest,
                         ::testing::Values(PlacementCase{100, kCmdZoom100}, PlacementCase{100, kCmdZoom200},
                                           PlacementCase{75, kCmdZoom100}, PlacementCase{160, kCmdZoom100},
                                           PlacementCase{160, kCmdZoom200}));
