// Where a click with the note tool puts its note, as a musician clicks: a run
// of eighths clicked at even distances across a measure gives as many
// eighths in that measure, in the order clicked, and no chord; a click on a
// drawn head with the same value adds a head to that chord. The run is kept
// as build/artifacts/eighth-run-clicks.png.
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <climits>
#include <vector>

namespace {

// Opens a built score at a fixed window size and zoom, and keeps pointers to the first measure's
// first staff for the tests to click on and inspect. Open has to come first: it fills the
// pointers, shows the note palette that PressTool uses and settles the view that Device converts
// with. The pointers belong to the open document, so they are stale once it is closed, until the
// next Open replaces them.
class ClickInsertionPointTest : public ShellFixture {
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
    // The change fills the score before it is saved; a null one leaves the first measure without
    // chords. Each call writes the same file name, so a test that opens twice closes the first
    // document in between.
    void Open(const std::function<void(ScoreBuilder&)>& change) {
        const QString path = folder.filePath("score.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, change));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        view->resize(1100, 700);
        view->UpdateNow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(RunCommand(kCmdZoom200));
        view->UpdateNow();
        QCoreApplication::processEvents();
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        measure = Children<SystemMeasureRel>(system).Next();
        cell = Children<MeasureMeasureStaffRel>(measure).Next();
        staff = cell->GetStaff();
    }
    void PressTool(CommandId command) {
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        ASSERT_TRUE(PressPaletteButton(palette, command));
    }
    // The device pixel of a page point.
    QPoint Device(int32_t h, int32_t v) { return PageToDevice(view, h, v); }
    // Step 1 is the bottom line and each step is half a line space higher. With a line space of
    // 100, step 4 lies 3 * 100 / 2 = 150 above the bottom line, midway between the second and
    // third lines.
    int32_t StepY(int step) {
        return system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
    }
    // Goes voice by voice, so the result is in playing order only within one voice. Symbols that
    // are not chords, such as rests, are left out.
    std::vector<Chords*> ChordsOf(MeasureStaff* measureStaff) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static int NoteCount(Chords* chord) {
        int count = 0;
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            (void)note;
            ++count;
        }
        return count;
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

TEST_F(ClickInsertionPointTest, EightEighthsClickedAtEvenDistancesFillTheMeasureInTheirOrder) {
    // Two runs of even clicks: the middles of the eighths of the usable
    // width, and eight clicks 11 % of the measure apart from its left edge,
    // as a musician clicked them in the editor.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Open(nullptr);
        PressTool(kCmdToolEighthNote);
        // The first run spaces its clicks over what is left of the measure after its header, the
        // second over the full width.
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t usable = measure->GetWidth() - header;
        const int32_t measureLeft = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        // Neighbouring steps always differ, so two notes that changed places would show up in the
        // order check.
        const std::vector<int> steps =
            run == 0 ? std::vector<int>{3, 4, 5, 6, 7, 6, 5, 4} : std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3};
        for (int k = 0; k < 8; ++k) {
            // Run 0 clicks at odd sixteenths of the usable width, 1/16 for k = 0 up to 15/16 for k
            // = 7. Run 1 clicks from 6.6 % to 86.4 % of the measure's width. Multiplying before
            // dividing keeps the fractions in whole numbers.
            const int32_t x = run == 0 ? measureLeft + header + usable * (2 * k + 1) / 16
                                       : measureLeft + measure->GetWidth() * (66 + 114 * k) / 1000;
            PressAndRelease(view->viewport(), QPointF(Device(x, StepY(steps[k]))));
            view->UpdateNow();
            QCoreApplication::processEvents();
            // Counted after every click, so a note that joined an earlier chord or landed in
            // another measure is reported at the click that caused it.
            EXPECT_EQ(ChordsOf(cell).size(), size_t(k + 1)) << "click " << k + 1;
        }
        // What the clicks left on the window is what a full redraw shows.
        const QImage shown = ShownPage(view);
        EXPECT_TRUE(
            shown.save(QString(ZUNA_TEST_ARTIFACTS) + "/eighth-run-clicks-" + QString::number(run) + ".png"));
        EXPECT_TRUE(SamePixels(shown, FullyRedrawnPage(view), "eighth-run-" + std::to_string(run)));
        const std::vector<Chords*> chords = ChordsOf(cell);
        // Must stop the test on a wrong count, since the loop below uses k to index the eight
        // steps.
        ASSERT_EQ(chords.size(), 8u);
        int k = 0;
        // Lets the first stem pass the strict comparison; after that, two chords at the same x
        // fail.
        int32_t previous = INT32_MIN;
        for (Chords* chord : chords) {
            EXPECT_EQ(NoteCount(chord), 1) << k;
            Stem* stem = Children<ChordSymbolStemRel>(ChordSymbolChordRel::GetChordSymbol(chord)).Next();
            EXPECT_EQ(stem->FirstNote()->GetStep(), steps[k]) << "in the order clicked, " << k;
            EXPECT_GT(stem->GetPlacement().x, previous) << k;
            previous = stem->GetPlacement().x;
            ++k;
        }
        MeasureStaff* next = nullptr;
        // Keeps the first staff of the first measure other than the clicked one, to show that no
        // click spilled over.
        for (Measure* each : Children<SystemMeasureRel>(system))
            if (each != measure && !next) next = Children<MeasureMeasureStaffRel>(each).Next();
        EXPECT_TRUE(ChordsOf(next).empty());
        app->m_pDocTemplate->CloseAllDocuments();
        // Qt holds back deferred deletions until control returns to the event loop, so they are
        // sent by hand before the next run opens the file again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClickInsertionPointTest, AClickOnADrawnHeadAddsANoteToItsChord) {
    // A quarter note with its stem up and one with its stem down.
    Open([](ScoreBuilder& score) {
        RecordingPort port;
        Measure* first = score.MeasuresOf(0).at(0);
        for (auto [x, direction] : {std::pair{300, uint8_t(1)}, std::pair{700, uint8_t(0)}}) {
            ChordSpec spec;
            spec.x = x, spec.steps = {4}, spec.direction = direction;
            score.Chord(&port, first, spec);
        }
    });
    PressTool(kCmdToolQuarterNote);
    const QImage& image = view->GetSurface().Image();
    // Step 4 lies in a space, so no staff line inks this row and the heads stand out as separate
    // runs.
    const int row = Device(0, StepY(4)).y();
    // The ink runs of the row through both heads, left to right.
    std::vector<std::pair<int, int>> heads;
    const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
    // Starting past the header keeps the clef's ink out of the scan, and stopping short of the
    // right edge keeps out the bar line.
    const int from = Device(page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header, 0).x();
    const int to = Device(page->GetLeftMargin() + measure->GetRight() - system->GetLeft(), 0).x();
    for (int x = from + 1; x < to - 3; ++x) {
        const bool ink = image.pixel(x, row) != qRgb(255, 255, 255);
        const bool before = image.pixel(x - 1, row) != qRgb(255, 255, 255);
        // A blank pixel followed by ink opens a run, and each further inked pixel moves its end:
        // ink from 40 to 52 gives {40, 52}. Ink already under way where the scan starts opens no
        // run.
        if (ink && !before) heads.push_back({x, x});
        if (ink && !heads.empty()) heads.back().second = x;
    }
    ASSERT_EQ(heads.size(), 2u);
    // Fetched before the clicks and matched to the heads by index: the chord at 300 comes before
    // the one at 700, as do their runs.
    const std::vector<Chords*> chords = ChordsOf(cell);
    ASSERT_EQ(chords.size(), 2u);
    // The leftmost and the rightmost pixel of each head, a third above it.
    int added = 0;
    for (size_t i = 0; i < 2; ++i)
        for (int x : {heads[i].first + 1, heads[i].second - 1}) {
            // The x stays one pixel inside the head's ink while the step rises with each click, 6,
            // 7, 8, 9, so no click repeats a note already in the chord.
            PressAndRelease(view->viewport(), QPointF(x, Device(0, StepY(6 + added)).y()));
            ++added;
            EXPECT_EQ(ChordsOf(cell).size(), 2u) << "head " << i << " at " << x;
            // Each chord starts with one note and gets two clicks, so added = 1, 2, 3, 4 expects
            // 2, 3, 2, 3 notes.
            EXPECT_EQ(NoteCount(chords[i]), 1 + (added - 1) % 2 + 1) << "head " << i << " at " << x;
        }
}
