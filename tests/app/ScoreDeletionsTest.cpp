// Deletions as the user makes them on the view of the running program: the
// eraser clicked on a symbol, or a symbol chosen with the arrow (or an area
// marked) and the Delete key. The score holds ties over a bar line and over a
// system break, a slur over the system break, a hairpin over a bar line, a
// beam of three eighths, a tuplet under a beam, a beam that starts on a rest,
// and a clef change inside a measure with notes after it.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "ViewPixels.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/ArrowSelection.h"
#include "edit/SpannerHitTests.h"
#include "midi/TimelineCheck.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/Slur.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TieLinks.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kBassClefInScoreDeletionsTest = 2;
// Pixels darker than this grey are drawn ink.
constexpr int kDarkGrey = 128;

class ScoreDeletionsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("deletions.zun");
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.Pages({2}).AllPreferences(port).PianoStaves(port).Measures(2);
            std::vector<Measure*> m = score.MeasuresOf(0);
            for (Measure* measure : score.MeasuresOf(1))
                m.push_back(measure);
            for (int staff : {0, 1}) {
                score.Clef(port, m[0], staff,
                           staff == 0 ? ClafKinds::kTreble : kBassClefInScoreDeletionsTest);
                score.Clef(port, m[2], staff,
                           staff == 0 ? ClafKinds::kTreble : kBassClefInScoreDeletionsTest);
            }
            auto chord = [&](int measure, int32_t x, int16_t step, uint8_t value = 4, int staff = 0) {
                ChordSpec spec;
                spec.docStaff = staff;
                spec.x = x;
                spec.value = value;
                spec.steps = {step};
                spec.direction = 1;
                return score.Chord(port, m[size_t(measure)], spec);
            };
            auto beam = [&](const std::vector<BeamSymbol*>& holders) {
                BeamSpec up;
                up.direction = 'U';
                score.BeamOver(port, holders, up);
            };
            chord(0, 150, 3);
            ChordSymbol* e1 = chord(0, 350, 2, 8);
            ChordSymbol* e2 = chord(0, 500, 4, 8);
            ChordSymbol* e3 = chord(0, 650, 5, 8);
            beam({e1->FirstStem(), e2->FirstStem(), e3->FirstStem()});
            ChordSymbol* tiedOverBar = chord(0, 850, 2);
            ChordSymbol* tiedFromBar = chord(1, 150, 2);
            Irregular* triplet = Irregular::Create(3, 2);
            std::vector<BeamSymbol*> tripletStems;
            for (auto [x, step] : {std::pair{350, 4}, std::pair{500, 5}, std::pair{650, 6}}) {
                ChordSymbol* member = chord(1, x, int16_t(step), 8);
                tripletStems.push_back(member->FirstStem());
                VoiceSymbol* symbol = ScoreBuilder::ChordOf(member);
                auto* mark = new MarkIrreg(symbol, m[1]);
                VoiceSymbolAttributeRel::Link(symbol, mark);
                MarkIrregIrregRel::Link(triplet, mark);
            }
            beam(tripletStems);
            ChordSymbol* tiedOverBreak = chord(1, 850, 6);
            ChordSymbol* tiedFromBreak = chord(2, 150, 6);
            RestSpec beamedRest;
            beamedRest.x = 400;
            beamedRest.value = 8;
            Pause* rest = score.Rest(port, m[2], beamedRest);
            ChordSymbol* f1 = chord(2, 550, 3, 8);
            ChordSymbol* f2 = chord(2, 700, 4, 8);
            beam({rest, f1->FirstStem(), f2->FirstStem()});
            chord(2, 880, 3);
            chord(3, 200, 4);
            MeasureStaffMeasStaffSymRel::NewMovingClaf(
                score.MeasureStaffAt(m[3], 0),
                AcquireFontSymbol(port, score.GetDocument(),
                                  ClafKinds::GlyphName(kBassClefInScoreDeletionsTest)),
                kBassClefInScoreDeletionsTest, 0, 100, 400, 0);
            chord(3, 600, 6);
            chord(3, 800, 8);
            for (int measure = 0; measure < 4; ++measure)
                chord(measure, 300, 4, 2, 1);
            LinkTie(tiedOverBar->FirstStem()->FirstNote(), tiedFromBar->FirstStem()->FirstNote());
            LinkTie(tiedOverBreak->FirstStem()->FirstNote(), tiedFromBreak->FirstStem()->FirstNote());
            // A hairpin under the bar line between the first two measures, a
            // slur over the system break.
            auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 6000);
            for (Measure* measure : {m[0], m[1]}) {
                auto* mark = new MarkHairpin();
                MeasureStaffMeasStaffSymRel::Link(score.MeasureStaffAt(measure, 0), mark);
                HairpinMarkHairpinRel::Link(hairpin, mark);
            }
            MeasureStaff* a = score.MeasureStaffAt(m[1], 0);
            MeasureStaff* b = score.MeasureStaffAt(m[2], 0);
            auto* slur = new Slur(500, -800, 800, -1200, 200, -1200, 500, -800, a, a, b, b, 10);
            for (MeasureStaff* cell : {a, b}) {
                auto* mark = new MarkSlur();
                MeasureStaffMeasStaffSymRel::Link(cell, mark);
                SlurMarkSlurRel::Link(slur, mark);
            }
            TimelineCheck::Rebuild(score.GetDocument());
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        view->resize(1000, 900);
        view->UpdateNow();
        QCoreApplication::processEvents();
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    Measure* MeasureAt(int index) {
        int i = 0;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (i++ == index) return measure;
        return nullptr;
    }
    MeasureStaff* CellAt(int measure, int staff) {
        int s = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(measure)))
            if (s++ == staff) return cell;
        return nullptr;
    }
    // The k-th voice symbol of voice 1 of the treble staff in the measure.
    VoiceSymbol* SymbolAt(int measure, int k) {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(CellAt(measure, 0)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (k-- == 0) return symbol;
        return nullptr;
    }
    Note* NoteAt(int measure, int k) {
        auto* chord = dynamic_cast<Chords*>(SymbolAt(measure, k));
        return chord ? dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()) : nullptr;
    }
    template <class Symbol> Symbol* StaffSymbol(int measure) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(CellAt(measure, 0)))
            if (auto* own = dynamic_cast<Symbol*>(symbol)) return own;
        return nullptr;
    }
    QPoint HeadPixel(Note* note) {
        const Point at = NoteHeadPoint(view, note);
        return PageToDevice(view, at.h, at.v);
    }
    // The first pixel at which the sheet finds the object on top.
    QPoint PixelOf(DrawPatch* object, const std::function<bool(int32_t, int32_t)>& also = {}) {
        BorrowedDeviceContext borrowed(*view);
        return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            return view->GetSheet()->HitTest(h, v, nullptr) == object && (!also || also(h, v));
        });
    }
    SystemCrd SystemAt(int32_t h, int32_t v) {
        SystemCrd crd(view->WindowZuna::GetDocument(), view->GetPage(), nullptr);
        FindSystemAtY(crd, h, v);
        return crd;
    }
    QPoint HairpinPixel() {
        MarkHairpin* mark = StaffSymbol<MarkHairpin>(0);
        Hairpin* hairpin = mark ? HairpinMarkHairpinRel::GetHairpin(mark) : nullptr;
        if (!hairpin) return QPoint(-1, -1);
        return PixelOf(mark, [&](int32_t h, int32_t v) {
            const SystemCrd system = SystemAt(h, v);
            MeasureStaffCrd crd(system.document, nullptr, system.GetPage(), system.GetSystem(), nullptr,
                                nullptr, nullptr);
            return FindHairpinMarkAt(view->GetPort(), crd, hairpin, h, v) != nullptr;
        });
    }

    void Erase(QPoint at) {
        ASSERT_GE(at.x(), 0) << "nothing to click";
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        PressAndRelease(view->viewport(), QPointF(at));
    }
    void PressDelete() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }
    // A click with the arrow at the pixel (the symbol there is chosen), then Delete.
    void ChooseAndDelete(QPoint at) {
        ASSERT_GE(at.x(), 0) << "nothing to click";
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        SendPress(view->viewport(), QPointF(at));
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at), Qt::NoButton);
        ASSERT_NE(view->GetPort()->GetSelection(), nullptr);
        PressDelete();
    }
    // The area of the measure's treble staff from the thousandth `from` of its
    // width to its end marked, as the arrow's rubber band leaves it, then Delete.
    void MarkMeasureAndDelete(int measureIndex, int32_t from) {
        Measure* measure = MeasureAt(measureIndex);
        MarkSpan(measureIndex, measure->GetWidth() * from / 1000, measure->GetWidth());
        PressDelete();
    }
    // The area of the measure's treble staff between two places of the
    // measure marked, as the arrow's rubber band leaves it.
    void MarkSpan(int measureIndex, int32_t from, int32_t to) {
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        Measure* measure = MeasureAt(measureIndex);
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t left = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        Point topLeft{left + from, system->GetTop() - 300};
        Point bottomRight{left + to, system->GetTop() + 700};
        WRegion* area = view->GetPort()->NewRegion();
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }

    // Runs the deletion and reports what the checks find: the page shows what
    // a full redraw shows (after the deletion, its Undo and its Redo), the
    // document and its sound events are sound, one Undo gives back the bytes,
    // Redo the deletion's, and the saved document reopens the same.
    void RunDeletionChecks(const std::string& name, const std::function<void()>& deletion) {
        SCOPED_TRACE(name);
        const QImage before = FullyRedrawnPage(view);
        const std::vector<uint8_t> bytesBefore = SavedBytes();
        deletion();
        view->GetPort()->DeleteSelection();
        const QImage shown = ShownPage(view);
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(after != bytesBefore) << "nothing deleted";
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        for (const std::string& f : TimelineCheck::Faults(view->WindowZuna::GetDocument()))
            ADD_FAILURE() << "timeline: " << f;
        EXPECT_TRUE(ReopenedBytes(after) == after) << "reopened";
        ASSERT_TRUE(view->CanUndo());
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        const QImage undone = ShownPage(view);
        EXPECT_TRUE(SavedBytes() == bytesBefore) << "undo";
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        const QImage redone = ShownPage(view);
        EXPECT_TRUE(SavedBytes() == after) << "redo";
        const QImage full = FullyRedrawnPage(view);
        EXPECT_TRUE(SamePixels(shown, full, "deletion-" + name));
        EXPECT_TRUE(SamePixels(undone, before, "deletion-" + name + "-undo"));
        EXPECT_TRUE(SamePixels(redone, full, "deletion-" + name + "-redo"));
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        {
            BorrowedDeviceContext borrowed(*view);
            view->Redraw();
        }
        view->ClearUndo();
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(ScoreDeletionsTest, EachDeletionRepaintsAllKeepsTheScoreSoundAndUndoesToTheByte) {
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"eraser-on-a-beamed-eighth", [&] { Erase(HeadPixel(NoteAt(0, 2))); }},
        {"eraser-on-the-first-beamed-eighth", [&] { Erase(HeadPixel(NoteAt(0, 1))); }},
        {"eraser-on-a-note-tied-over-the-bar-line", [&] { Erase(HeadPixel(NoteAt(0, 4))); }},
        {"eraser-on-a-note-tied-from-over-the-bar-line", [&] { Erase(HeadPixel(NoteAt(1, 0))); }},
        {"eraser-on-a-note-tied-over-the-system-break", [&] { Erase(HeadPixel(NoteAt(1, 4))); }},
        {"eraser-on-a-note-tied-from-over-the-system-break", [&] { Erase(HeadPixel(NoteAt(2, 0))); }},
        {"eraser-on-a-beamed-tuplet-member", [&] { Erase(HeadPixel(NoteAt(1, 2))); }},
        {"eraser-on-the-rest-that-starts-a-beam",
         [&] {
             auto* rest = dynamic_cast<Pause*>(SymbolAt(2, 1));
             ASSERT_NE(rest, nullptr);
             Erase(PixelOf(rest));
         }},
        {"eraser-on-a-note-beamed-from-a-rest", [&] { Erase(HeadPixel(NoteAt(2, 2))); }},
        {"eraser-on-the-clef-change", [&] { Erase(PixelOf(StaffSymbol<MovingClaf>(3))); }},
        {"eraser-on-the-hairpin-over-the-bar-line", [&] { Erase(HairpinPixel()); }},
        {"arrow-and-delete-on-a-beamed-eighth", [&] { ChooseAndDelete(HeadPixel(NoteAt(0, 2))); }},
        {"arrow-and-delete-on-a-tied-note", [&] { ChooseAndDelete(HeadPixel(NoteAt(1, 4))); }},
        {"arrow-and-delete-on-a-tuplet-member", [&] { ChooseAndDelete(HeadPixel(NoteAt(1, 1))); }},
        {"delete-the-clef-change-and-the-notes-after-it", [&] { MarkMeasureAndDelete(3, 350); }},
        {"delete-the-tuplet-the-slur-and-the-tie-over-the-break", [&] { MarkMeasureAndDelete(1, 300); }},
        {"delete-the-whole-page",
         [&] {
             MarkWholePage(*view);
             PressDelete();
         }},
    };
    for (const auto& c : cases)
        RunDeletionChecks(c.name, c.run);
}

// A whole triplet cut ("Couper"): the time it leaves is taken out once, at
// the places its notes stand, so the note after it still starts on its beat
// in the sound events (it came one clock early: (1, 31999) for (2, 0)). The
// marked band runs from before the triplet's first note to after its last,
// as laid out on the page.
TEST_F(ScoreDeletionsTest, CuttingAWholeTupletLeavesTheNextNoteOnItsBeat) {
    constexpr int32_t kBeforeTheTriplet = 800;
    constexpr int32_t kAfterTheTriplet = 2250;
    MarkSpan(1, kBeforeTheTriplet, kAfterTheTriplet);
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    view->GetPort()->DeleteSelection();
    const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
    EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
    EXPECT_EQ(TimelineCheck::Faults(view->WindowZuna::GetDocument()), std::vector<std::string>{});
    int chords = 0;
    for (int k = 0; SymbolAt(1, k); ++k)
        chords += dynamic_cast<Chords*>(SymbolAt(1, k)) != nullptr;
    EXPECT_EQ(chords, 2) << "the triplet is cut, the notes around it stay";
}

// With voice 2 chosen, the eraser refuses the beamed rest of voice 1: the
// click changes nothing and makes no step, though the staff is drawn again.
TEST_F(ScoreDeletionsTest, AnEraserClickOnAnotherVoicesBeamedRestMakesNoStep) {
    Pause* rest = nullptr;
    for (int k = 0; !rest && SymbolAt(2, k); ++k)
        rest = dynamic_cast<Pause*>(SymbolAt(2, k));
    ASSERT_NE(rest, nullptr);
    const QPoint at = PixelOf(rest);
    const std::vector<uint8_t> before = SavedBytes();
    frame->Toolbar()->VoiceCombo()->activated(2);
    Erase(at);
    view->UpdateNow();
    EXPECT_TRUE(SavedBytes() == before);
    EXPECT_FALSE(view->CanUndo());
}

// A press on a drawn pixel of either leg of the hairpin takes it, up to its
// open end: the eraser takes the hairpin at the top and at the bottom pixel
// of columns in the last fifth of its length.
TEST_F(ScoreDeletionsTest, TheEraserTakesAHairpinPressedOnEitherLegUpToItsOpenEnd) {
    const QImage shown = ShownPage(view);
    // The hairpin's drawn pixels, column by column: dark, and where the
    // sheet finds one of its anchors on top.
    std::map<int, std::pair<int, int>> legs; // column: top and bottom pixel
    {
        BorrowedDeviceContext borrowed(*view);
        for (int py = 0; py < std::min(shown.height(), view->viewport()->height()); ++py)
            for (int px = 0; px < std::min(shown.width(), view->viewport()->width()); ++px) {
                if (qGray(shown.pixel(px, py)) >= kDarkGrey) continue;
                int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
                int32_t v = py + view->VerticalPosition() * view->VerticalStep();
                view->GetPort()->ScaleFromDevice(h);
                view->GetPort()->ScaleFromDevice(v);
                if (!dynamic_cast<MarkHairpin*>(view->GetSheet()->HitTest(h, v, nullptr))) continue;
                auto [at, added] = legs.try_emplace(px, py, py);
                at->second.first = std::min(at->second.first, py);
                at->second.second = std::max(at->second.second, py);
            }
    }
    ASSERT_GT(legs.size(), 10u);
    const int first = legs.begin()->first;
    const int last = legs.rbegin()->first;
    for (int percent : {82, 90, 96, 100}) {
        const auto column = legs.lower_bound(first + (last - first) * percent / 100);
        ASSERT_NE(column, legs.end());
        for (int py : {column->second.first, column->second.second}) {
            SCOPED_TRACE(testing::Message()
                         << percent << "% of the length, pixel (" << column->first << ", " << py << ")");
            Erase(QPoint(column->first, py));
            EXPECT_EQ(StaffSymbol<MarkHairpin>(0), nullptr);
            if (StaffSymbol<MarkHairpin>(0)) continue;
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            ASSERT_NE(StaffSymbol<MarkHairpin>(0), nullptr);
        }
    }
}
