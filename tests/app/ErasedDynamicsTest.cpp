// A dynamics mark erased from the page as the user erases it: the notes it
// governed sound again at the dynamic before it, or at the score's own
// velocity when no mark comes before; the notes governed by a later mark keep
// that mark's. One Undo gives back the mark and the velocities to the byte.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/PaletteCommands.h"
#include "app/SymbolPalette.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/NoteOn.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int16_t kPianoKind = 4; // "Dp"
constexpr int16_t kForteKind = 7; // "Df"
constexpr int32_t kChordXs[] = {200, 500, 800};
constexpr int32_t kSpacesBelowTop = 5; // a line space under the violin's staff

// A place on the violin's staff: the measure and thousandths of its usable width.
struct StaffPlace {
    int measure;
    int32_t x;
};

// A started shell with a page of one system of two measures, three quarter
// notes in each on the violin's staff.
class ErasedDynamicsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("quarters.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            for (Measure* measure : score.MeasuresOf(0))
                for (int32_t x : kChordXs) {
                    ChordSpec chord;
                    chord.x = x;
                    score.Chord(&port, measure, chord);
                }
        }));
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        system = Children<PageSystemRel>(view->GetPage()).Next();
        for (Measure* measure : Children<SystemMeasureRel>(system))
            cells.push_back(Children<MeasureMeasureStaffRel>(measure).Next());
        ASSERT_EQ(cells.size(), 2u);
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The dynamics tool of the kind chosen on its palette.
    void ChooseDynamic(int16_t kind) {
        ASSERT_TRUE(RunCommand(kCmdPaletteDynamics));
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kDynamics));
        for (int i = 0; i < palette->ButtonCount(); ++i) {
            const auto found = PaletteCommands::Find(palette->CommandAt(i));
            if (found && found->kind == kToolDynamics && found->item == kind) {
                QToolButton* button = palette->Button(i);
                PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
            }
        }
        ASSERT_EQ(GetPaletteToolItem(kToolDynamics), kind);
    }
    // Clicks the first device pixel right of and below the place, a line space under the staff.
    void ClickUnderStaff(StaffPlace place) {
        MeasureStaff* cell = cells.at(place.measure);
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        Staff* staff = cell->GetStaff();
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        const int32_t x = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                          (measure->GetWidth() - header) * place.x / 1000;
        const int32_t y = system->GetTop() + staff->GetTop() + staff->GetLineSpace() * kSpacesBelowTop;
        const QPoint at = FirstPixelWhere(view, [&](int32_t h, int32_t v) { return h >= x && v >= y; });
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
    }
    // The first dynamics mark of the measure's violin staff, of the kind when
    // one is named; null when it holds none.
    Dinamiche* MarkIn(int measure, int16_t kind = 0) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cells.at(measure)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol))
                if (!kind || std::string(mark->GetGlyph()->GetName()) == DynamicGlyphName(kind)) return mark;
        return nullptr;
    }
    int MarkCount() {
        int count = 0;
        for (MeasureStaff* cell : cells)
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (dynamic_cast<Dinamiche*>(symbol)) ++count;
        return count;
    }
    // Erases the mark with the eraser, clicking the middle of its rectangle.
    void Erase(Dinamiche* mark) {
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        view->UpdateNow();
        RectList rects;
        mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, nullptr);
        ASSERT_EQ(rects.size(), 1u);
        const int32_t h = (rects[0].left + rects[0].right) / 2, v = (rects[0].top + rects[0].bottom) / 2;
        const QPoint at = FirstPixelWhere(view, [&](int32_t x, int32_t y) { return x >= h && y >= v; });
        ASSERT_GE(at.x(), 0);
        PressAndRelease(view->viewport(), QPointF(at));
    }
    // The velocity of every note on the violin's staff, measure by measure, in x order.
    std::vector<int> Velocities() {
        std::vector<int> found;
        for (MeasureStaff* cell : cells)
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            found.push_back(NoteOnOf(note) ? NoteOnOf(note)->GetVelocity() : -1);
        return found;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    System* system = nullptr;
    std::vector<MeasureStaff*> cells;
};

} // namespace

TEST_F(ErasedDynamicsTest, TheNotesOfAnErasedMarkSoundAtTheDynamicBeforeIt) {
    const int score = NoteOn::kScoreVelocity;
    const int p = DynamicVelocity(this->score, kPianoKind);
    const int f = DynamicVelocity(this->score, kForteKind);
    ASSERT_NE(p, f);
    struct Placed {
        int16_t kind;
        StaffPlace place;
    };
    struct Case {
        const char* what;
        std::vector<Placed> marks; // placed in this order; the last is erased
        std::vector<int> erased;   // the velocities once it is erased
    };
    const Case cases[] = {
        {"the only mark", {{kPianoKind, {0, 300}}}, {score, score, score, score, score, score}},
        {"a mark after another", {{kForteKind, {0, 100}}, {kPianoKind, {0, 600}}}, {f, f, f, f, f, f}},
        {"a mark before another",
         {{kForteKind, {1, 400}}, {kPianoKind, {0, 300}}},
         {score, score, score, score, f, f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Placed& placed : c.marks) {
            ChooseDynamic(placed.kind);
            ClickUnderStaff(placed.place);
        }
        Dinamiche* mark = MarkIn(c.marks.back().place.measure, c.marks.back().kind);
        ASSERT_NE(mark, nullptr);
        view->ClearUndo();
        const std::vector<uint8_t> placed = SavedBytes();
        const std::vector<int> governed = Velocities();
        Erase(mark);
        EXPECT_EQ(MarkCount(), int(c.marks.size()) - 1);
        EXPECT_EQ(Velocities(), c.erased);
        const std::vector<uint8_t> erased = SavedBytes();
        EXPECT_EQ(ReopenedBytes(erased), erased);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), placed);
        EXPECT_EQ(Velocities(), governed);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), erased);
        // The next case starts from the score without marks.
        for (int measure = 0; measure < 2; ++measure)
            while (Dinamiche* left = MarkIn(measure))
                Erase(left);
        ASSERT_EQ(Velocities(), std::vector<int>(6, score));
    }
}
