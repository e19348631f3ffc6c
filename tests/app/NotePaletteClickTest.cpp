// The main road of note entry as the user takes it: a value chosen on the note
// palette by its button, then clicks on a staff in the editor's view; each
// click draws its note, respaced after the ones before. The view is kept as
// build/artifacts/note-entry-clicks.png for a musician to look at. A click
// that would overfill the measure inserts nothing and the status bar says why.
#include "EngravedMeasure.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/ChildFrame.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

class NotePaletteClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("empty.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, nullptr));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    static void Press(QWidget* widget, QPointF at) { PressAndRelease(widget, at); }
    void PressTool(CommandId command) {
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        if (!PressPaletteButton(palette, command)) FAIL() << "no palette button for the command";
    }
    // The device pixel of the view whose page point lies nearest the target.
    static QPoint PixelAt(CZunaWinView* view, Point target) {
        QPoint best(-1, -1);
        int64_t bestDistance = INT64_MAX;
        for (int py = 0; py < view->viewport()->height(); ++py)
            for (int px = 0; px < view->viewport()->width(); ++px) {
                int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
                int32_t v = py + view->VerticalPosition() * view->VerticalStep();
                view->GetPort()->ScaleFromDevice(h);
                view->GetPort()->ScaleFromDevice(v);
                const int64_t distance = int64_t(std::abs(h - target.h)) + std::abs(v - target.v);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = QPoint(px, py);
                }
            }
        return best;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

// The notes palette chosen from "Afficher > Palettes" while the clef tool is
// in use is the tool the next click uses: its eighth shows pressed, and a
// click on the staff makes an eighth note.
TEST_F(NotePaletteClickTest, TheNotesPaletteChosenFromTheMenuIsTheToolTheClicksUse) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteClefs));
    ASSERT_TRUE(PressPaletteButton(frame->Palette(CMainFrame::kClefs), kCmdToolBassClef));
    ASSERT_EQ(GetPaletteToolKind(), kToolClefs);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(frame->Palette(CMainFrame::kNotes)->isVisible());
    EXPECT_EQ(GetPaletteToolKind(), kToolNotes);
    EXPECT_EQ(app->EvaluateCommand(kCmdToolEighthNote).checked, std::optional<bool>(true));

    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    Staff* staff = SystemStaffIterator(system).Next();
    ASSERT_NE(staff, nullptr);
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    MeasureStaff* cell = nullptr;
    for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(measure))
        if (each->GetStaff() == staff) cell = each;
    ASSERT_NE(cell, nullptr);
    const int32_t x =
        page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + measure->GetWidth() / 2;
    const int32_t y = system->GetTop() + staff->GetBottom() - 2 * staff->GetLineSpace();
    Press(view->viewport(), QPointF(PixelAt(view, Point{x, y})));
    QCoreApplication::processEvents();
    std::vector<Chords*> chords;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
    ASSERT_EQ(chords.size(), 1u) << "the click made no note";
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
        EXPECT_EQ(dynamic_cast<MovingClaf*>(symbol), nullptr) << "the click made a clef";
}

TEST_F(NotePaletteClickTest, NotesClickedOnTheStaffAreMadeDrawnAndRespaced) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    auto* document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    // Large enough for a musician to read the notes in the kept picture.
    ASSERT_TRUE(RunCommand(kCmdZoom200));
    view->UpdateNow();
    QCoreApplication::processEvents();

    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    Staff* staff = nullptr;
    for (Staff* each : SystemStaffIterator(system)) {
        staff = each; // the violin's staff, the system's first
        break;
    }
    ASSERT_NE(staff, nullptr);
    TypedCursor<RelationWalk<SystemMeasureRel>> measures(system);
    Measure* measure = measures.Next();
    MeasureStaff* measureStaff = nullptr;
    for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(measure))
        if (each->GetStaff() == staff) measureStaff = each;
    ASSERT_NE(measureStaff, nullptr);
    Voice* voice = Children<MeasureStaffVoiceRel>(measureStaff).Next();
    ASSERT_NE(voice, nullptr);

    // Each click near the measure's right end, on the given step.
    struct Entry {
        CommandId tool;
        int16_t step;
    };
    const Entry entries[] = {
        {kCmdToolQuarterNote, 6}, {kCmdToolEighthNote, 8}, {kCmdToolEighthNote, 7}, {kCmdToolHalfNote, 4}};
    const int32_t x =
        page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + measure->GetWidth() - 60;
    size_t count = 0;
    for (const Entry& entry : entries) {
        PressTool(entry.tool);
        ASSERT_EQ(GetPaletteToolKind(), kToolNotes);
        const int32_t y =
            system->GetTop() + staff->GetBottom() - (entry.step - 1) * staff->GetLineSpace() / 2;
        const QPoint at = PixelAt(view, Point{x, y});
        ASSERT_GE(at.x(), 0);
        view->ClearUndo();
        Press(view->viewport(), QPointF(at));
        view->UpdateNow();
        QCoreApplication::processEvents();
        std::vector<Chords*> chords;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        ASSERT_EQ(chords.size(), ++count);
        ChordSymbol* last = ChordSymbolChordRel::GetChordSymbol(chords.back());
        Stem* stem = Children<ChordSymbolStemRel>(last).Next();
        EXPECT_NEAR(stem->FirstNote()->GetStep(), entry.step, 1);
        EXPECT_TRUE(view->GetSheet()->Contains(last)); // filed for drawing
        EXPECT_TRUE(view->CanUndo());
    }
    // Respaced: in time order from the measure's start.
    int32_t previous = INT32_MIN;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        auto* chord = dynamic_cast<Chords*>(symbol);
        Stem* stem = Children<ChordSymbolStemRel>(ChordSymbolChordRel::GetChordSymbol(chord)).Next();
        EXPECT_GT(stem->GetPlacement().x, previous);
        previous = stem->GetPlacement().x;
    }
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/note-entry-clicks.png"));

    // A rest or a note clicked into the full measure is refused, and the
    // status bar says why. The refusal is no edit: the saved score is not
    // marked modified, and Undo still takes the last note back.
    ASSERT_TRUE(document->DoSave(folder.filePath("full.zun"), true));
    ASSERT_FALSE(document->IsModified());
    const int32_t middle = system->GetTop() + staff->GetBottom() - 2 * staff->GetLineSpace();
    for (CommandId tool : {kCmdToolQuarterRest, kCmdToolQuarterNote}) {
        frame->statusBar()->clearMessage();
        PressTool(tool);
        Press(view->viewport(), QPointF(PixelAt(view, Point{x, middle})));
        view->UpdateNow();
        QCoreApplication::processEvents();
        int symbols = 0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            symbols += symbol != nullptr;
        EXPECT_EQ(symbols, 4) << tool;
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
                  "La mesure est pleine\u00a0: cette durée dépasserait l'indication de mesure.")
            << tool;
    }
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(view->CanUndo());

    // Undo takes the last note back.
    view->Undo();
    std::vector<VoiceSymbol*> left;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        left.push_back(symbol);
    EXPECT_EQ(left.size(), 3u);
}

TEST_F(NotePaletteClickTest, NotesClickedOneAfterAnotherOrAfterAClefChangeAreNotDrawnOverIt) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(RunCommand(kCmdZoom200));
    view->UpdateNow();
    QCoreApplication::processEvents();
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    Staff* staff = nullptr;
    for (Staff* each : SystemStaffIterator(system)) {
        staff = each; // the violin's staff, the system's first
        break;
    }
    ASSERT_NE(staff, nullptr);
    TypedCursor<RelationWalk<SystemMeasureRel>> measures(system);
    Measure* first = measures.Next();
    Measure* second = measures.Next();
    // The pixel of the point that far from the measure's left, on the step.
    auto pixel = [&](Measure* measure, int32_t fromLeft, int16_t step) {
        const int32_t x = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + fromLeft;
        const int32_t y = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        return QPointF(PixelAt(view, Point{x, y}));
    };
    auto click = [&](QPointF at) {
        Press(view->viewport(), at);
        view->UpdateNow();
        QCoreApplication::processEvents();
    };
    auto chordsOf = [&](Measure* measure) {
        std::vector<ChordSymbol*> chords;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (cell->GetStaff() == staff)
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol))
                            chords.push_back(ChordSymbolChordRel::GetChordSymbol(chord));
        return chords;
    };
    // What a chord inks, without the room its bounds keep beside the stem
    // for clicks and redraws.
    auto drawn = [&](ChordSymbol* chord) { return chord->GetInkBounds(view->GetPort()); };
    // B4 and C5 eighths, each clicked near the measure's end.
    for (int16_t step : {5, 6}) {
        PressTool(kCmdToolEighthNote);
        click(pixel(first, first->GetWidth() - 60, step));
    }
    // A bass clef in the middle of the second measure, a quarter clicked just after it.
    ASSERT_TRUE(RunCommand(kCmdPaletteClefs));
    ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kClefs)),
                                   kCmdToolBassClef));
    click(pixel(second, second->GetWidth() / 2, 5));
    MovingClaf* clef = nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(second))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* change = dynamic_cast<MovingClaf*>(symbol)) clef = change;
    ASSERT_NE(clef, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    PressTool(kCmdToolQuarterNote);
    click(pixel(second, second->GetWidth() / 2 + 40, 5));

    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/notes-kept-apart.png"));
    const std::vector<ChordSymbol*> eighths = chordsOf(first);
    ASSERT_EQ(eighths.size(), 2u);
    EXPECT_LE(drawn(eighths[0]).right, drawn(eighths[1]).left);
    const std::vector<ChordSymbol*> afterClef = chordsOf(second);
    ASSERT_EQ(afterClef.size(), 1u);
    RectList clefRects;
    clef->AddBoundsToRegion(view->GetPort(), page, clefRects, view->GetSheet());
    ASSERT_FALSE(clefRects.empty());
    EXPECT_LE(clefRects.front().right, drawn(afterClef[0]).left);
    // Under the bass clef: the clicked B4 position is D3.
    Stem* stem = Children<ChordSymbolStemRel>(afterClef[0]).Next();
    ASSERT_NE(stem, nullptr);
    auto* note = static_cast<Note*>(stem->FirstNote());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(SoundingPitch(view->GetPort(), note), 50);
}

TEST_F(NotePaletteClickTest, NotesClickedOnTwoStavesStandInLineInsideTheBarWithTheirGraceNotes) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    view->UpdateNow();
    QCoreApplication::processEvents();
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    std::vector<Staff*> staves;
    for (Staff* each : SystemStaffIterator(system))
        staves.push_back(each); // violin, treble, bass
    ASSERT_GE(staves.size(), 2u);
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    std::string faults;
    // Clicks near the measure's right end, each checked as a reader would.
    auto click = [&](CommandId tool, Staff* staff, int16_t step) {
        PressTool(tool);
        const int32_t x =
            page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + measure->GetWidth() - 60;
        const int32_t y = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        Press(view->viewport(), QPointF(PixelAt(view, Point{x, y})));
        view->UpdateNow();
        QCoreApplication::processEvents();
        faults += engraved::Faults(view->GetPort(), page, measure);
    };
    for (int i = 0; i < 4; ++i)
        click(kCmdToolQuarterNote, staves[1], 5);
    // Two grace notes, then eight eighths, on the violin's staff.
    ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
    for (int16_t step : {8, 7})
        click(kCmdToolEighthNote, staves[0], step);
    ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
    for (int i = 0; i < 8; ++i)
        click(kCmdToolEighthNote, staves[0], int16_t(3 + i % 4));
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/clicked-in-line.png"));
    EXPECT_EQ(faults, "");
    // Every click landed: two grace chords and eight eighths over four quarters.
    size_t symbols = 0;
    for (const engraved::Drawn& drawn : engraved::DrawnIn(view->GetPort(), measure))
        symbols += drawn.what != "clef change";
    EXPECT_EQ(symbols, 14u);
}

// Without automatic spacing a note or rest stays where it was clicked, but a
// click in a measure's header (over the clef and key that open a system)
// names no place inside the measure: the new symbol takes the measure's first
// place, and the symbols after it in its voice move to the places of the
// moments they now start at, in line with the other staff. Here the fifth
// measure of the minuet, the first of its system, on the bass staff: before,
// the new symbol stood over the key signature and the dotted half it pushed
// to a later beat stayed at the measure's start.
TEST_F(NotePaletteClickTest, ASymbolClickedInAMeasureHeaderWithoutAutomaticSpacingOpensTheMeasure) {
    const QString minuet = folder.filePath("minuet.zun");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNA_TEST_DATA "/../../examples/minuet-in-g.zun"), minuet));
    for (CommandId tool : {kCmdToolHalfNote, kCmdToolQuarterRest}) {
        SCOPED_TRACE(tool);
        CZunaWinView* view = OpenShownScore(minuet);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdAutoSpacing));
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        view->UpdateNow();
        QCoreApplication::processEvents();

        Page* page = view->GetPage();
        std::vector<std::pair<System*, Measure*>> measures;
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                measures.emplace_back(system, measure);
        ASSERT_GE(measures.size(), 5u);
        auto [system, measure] = measures[4];
        ASSERT_EQ(measure, Children<SystemMeasureRel>(system).Next()) << "the fifth measure opens a system";
        std::vector<MeasureStaff*> cells;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            cells.push_back(cell);
        ASSERT_EQ(cells.size(), 2u);
        Staff* bass = cells[1]->GetStaff();
        Voice* voice = NoteInsertion::FindVoice(cells[1], 1);
        ASSERT_NE(voice, nullptr);
        VoiceSymbol* opening = Children<VoiceVoiceSymbolRel>(voice).Next();
        ASSERT_NE(opening, nullptr);

        // Three quarters of the way through the header, on the bass staff's middle line.
        const int32_t header =
            MeasureHeaderWidth(view->GetPort(), measure, NoteInsertion::kVoiceSymbolHeaderSize);
        const int32_t x = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header * 3 / 4;
        const int32_t y = system->GetTop() + bass->GetBottom() - 2 * bass->GetLineSpace();
        PressTool(tool);
        Press(view->viewport(), QPointF(PixelAt(view, Point{x, y})));
        view->UpdateNow();
        QCoreApplication::processEvents();

        // The new symbol opens the voice at the measure's first place, the old
        // opening symbol stands after it.
        std::vector<VoiceSymbol*> symbols;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            symbols.push_back(symbol);
        ASSERT_GE(symbols.size(), 2u);
        EXPECT_NE(symbols[0], opening);
        EXPECT_EQ(symbols[1], opening);
        const auto place = [](VoiceSymbol* symbol) {
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                return Children<ChordSymbolStemRel>(ChordSymbolChordRel::GetChordSymbol(chord))
                    .Next()
                    ->GetPlacement()
                    .x;
            return dynamic_cast<Pause*>(symbol)->GetOffset().h;
        };
        EXPECT_EQ(place(symbols[0]), 0);
        EXPECT_GT(place(symbols[1]), 0);
        // Printed as engraved: nothing on the key signature, the moments in line.
        EXPECT_EQ(EngravingFaults(page), std::vector<std::string>{});
        view->Frame()->DestroyFrame();
        QCoreApplication::processEvents();
    }
}
