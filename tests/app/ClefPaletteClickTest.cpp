// The clef palette as the user reaches it: the bass clef chosen by its
// button, then a click on the violin's opening treble clef in the editor's
// view makes it a bass clef, the violin's notes keep their pitches, and Undo
// takes the click back.
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/ImpliedAccidental.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <string>

#include <gtest/gtest.h>

namespace {

// The number GetKind must return once the click has changed the clef. Before the click and after
// Undo the test expects ClafKinds::kTreble instead.
constexpr uint8_t kClefPaletteClickTestBass = 2;

// Builds a small score, saves it to a temporary folder and leaves only its path, so the test reads
// the clef and the note back from the opened document and not from the builder. The palette tool
// is state outside the fixture, reset on both sides of a test so that a chosen clef cannot carry
// over into the next one.
class ClefPaletteClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("clef.zun");
        // The callback draws nothing to keep: the port needs a surface to measure on, and both
        // live only as long as the building. Only the chord in the first measure matters to the
        // pitch checks, and its step -3 lies below the staff.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            score.Clef(&port, score.MeasuresOf(0).at(0), 0, ClafKinds::kTreble);
            score.Clef(&port, score.MeasuresOf(1).at(0), 0, ClafKinds::kTreble);
            ChordSpec chord;
            chord.x = 600;
            chord.steps = {-3};
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
        }));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // Takes the first child at every level, down to the first staff of the first measure, and
    // returns the first symbol there that is a StaticClaf. Null means that staff holds no clef;
    // the levels above it must exist.
    static StaticClaf* OpeningClef(Document* document) {
        Page* page = Children<DocumentPageRel>(document).Next();
        System* system = Children<PageSystemRel>(page).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        MeasureStaff* violin = Children<MeasureMeasureStaffRel>(measure).Next();
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(violin))
            if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) return clef;
        return nullptr;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(ClefPaletteClickTest, TheBassClefChosenOnThePaletteReplacesTheClickedOpeningClef) {
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);

    ASSERT_TRUE(RunCommand(kCmdPaletteClefs));
    auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kClefs));
    ASSERT_TRUE(PressPaletteButton(palette, kCmdToolBassClef));
    ASSERT_EQ(GetPaletteToolKind(), kToolClefs);

    Document* score = view->WindowZuna::GetDocument();
    StaticClaf* clef = OpeningClef(score);
    ASSERT_NE(clef, nullptr);
    Note* note = static_cast<Note*>(
        Children<StemNoteRel>(Children<ChordSymbolStemRel>(FirstChordSymbol(score)).Next()).Next());
    // Taken before the click, because the click moves the note's step and only the pitch can be
    // compared across the change.
    const int32_t pitch = SoundingPitch(view->GetPort(), note);
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();

    // A device pixel of the view whose page point lies on the clef by the
    // clef palette's own hit test.
    QPoint at(-1, -1);
    // The hit test works in the system's own coordinates, which is why the left margin and the
    // system's top are subtracted below.
    const SystemCrd crd(score, page, system);
    // The break leaves only the inner loop; the test of at.x() ends the outer one, so the first
    // hit in reading order is kept.
    for (int py = 0; py < view->viewport()->height() && at.x() < 0; py += 2)
        for (int px = 0; px < view->viewport()->width() / 3; px += 2) {
            // Adding the scroll offset turns a viewport pixel into a pixel of the whole page
            // before it is scaled to page units.
            int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
            int32_t v = py + view->VerticalPosition() * view->VerticalStep();
            view->GetPort()->ScaleFromDevice(h);
            view->GetPort()->ScaleFromDevice(v);
            ClafCrd found;
            if (FindClefAt(view->GetPort(), crd, found, h - page->GetLeftMargin(), v - system->GetTop()) ==
                clef) {
                at = QPoint(px, py);
                break;
            }
        }
    ASSERT_GE(at.x(), 0);
    // Emptied just before the click, so that CanUndo afterwards can only be true because of it.
    view->ClearUndo();
    PressAndRelease(view->viewport(), QPointF(at));

    EXPECT_EQ(clef->GetKind(), kClefPaletteClickTestBass);
    EXPECT_EQ(std::string(clef->GetGlyph()->GetName()), "ChiaveFa");
    // Twelve steps keep the pitch: with step 1 on the bottom line, -3 is A3 under a treble clef
    // (E4 at 1), and A3 under a bass clef (G2 at 1) is step 9.
    EXPECT_EQ(note->GetStep(), -3 + 12);
    EXPECT_EQ(SoundingPitch(view->GetPort(), note), pitch);
    ASSERT_TRUE(view->CanUndo());
    view->Undo();
    // The same clef and note objects are read again, so Undo has to restore them in place.
    EXPECT_EQ(clef->GetKind(), ClafKinds::kTreble);
    EXPECT_EQ(note->GetStep(), -3);
}
