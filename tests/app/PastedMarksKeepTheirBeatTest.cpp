// Marks pasted with the measures they were copied with come back where they
// stood in those measures, whatever the caret: in the wizard's song, the
// voice's first two measures (every staff, its "mp" over beat 1 and a "dolce"
// over beat 3) copied with the arrow, empty measures added, the voice staff
// of measure 4 clicked near its end and "Coller": the "mp" printed over beat 4
// of measure 4, a hair from the measure number "5", and the "dolce" with it.
// Each mark now stands at its chord again, the one of the same beat, and
// governs what it governed. A mark copied alone, with no music, still goes
// to the caret.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "SweptScores.h"

#include "app/BorrowedDeviceContext.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DAggiungiBattuta.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/Testo.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/MeasureStaffText.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pasted_marks_keep_their_beat {

// The measures "Ajout de mesures" adds after the song's last one.
constexpr int kAddedCount = 4;
// The measure the caret is clicked into (numbered from 1), and where in it:
// thousandths of its width, near its end.
constexpr int kCaretMeasure = 4;
constexpr int32_t kCaretShare = 850;
// How far the marked band reaches above and below its system, page units.
constexpr int32_t kBandMargin = 100;
// The text palette's item of texts, and the voice's chord of measure 1 that
// the "dolce" is clicked over (from 0: the third beat).
constexpr int16_t kTextItem = 1;
constexpr int kDolceChord = 2;

class PastedMarksKeepTheirBeatTest : public SweptScoresSession {
protected:
    // No tool chosen by one test reaches another.
    void SetUp() override {
        SweptScoresSession::SetUp();
        ResetPaletteToolState();
    }
    void TearDown() override {
        ResetPaletteToolState();
        SweptScoresSession::TearDown();
    }

    Document* Score() { return view->WindowZuna::GetDocument(); }
    Measure* MeasureNumbered(int number) { return DocumentMeasures(Score()).at(size_t(number - 1)); }
    static MeasureStaff* VoiceStaffOf(Measure* measure) {
        return Children<MeasureMeasureStaffRel>(measure).Next();
    }
    static System* SystemOf(Measure* measure) { return SystemMeasureRel::GetSystem(measure); }
    int32_t LeftOnPage(Measure* measure) {
        return view->GetPage()->GetLeftMargin() + measure->GetLeft() - SystemOf(measure)->GetLeft();
    }

    // "dolce" typed into the text dialog and clicked over the voice's chord
    // at `x` (thousandths of the measure's usable width) in measure 1.
    void WriteDolce() {
        Step([&] { TypeOneStaffText(kTextItem, "dolce"); });
        Step([&] {
            RunCommand(kCmdCursorInsert);
            const int32_t x = PlaceOf(ChordsOf(VoiceStaffOf(MeasureNumbered(1))).at(kDolceChord));
            System* system = SystemOf(MeasureNumbered(1));
            const Staff* staff = VoiceStaffOf(MeasureNumbered(1))->GetStaff();
            const Point at{PlaceOnPage(MeasureNumbered(1), x),
                           system->GetTop() + staff->GetTop() - 4 * staff->GetLineSpace()};
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
        });
        Step([this] { RunCommand(kCmdCursorArrow); });
    }

    // The page x of a place of the measure (thousandths of its usable width).
    int32_t PlaceOnPage(Measure* measure, int32_t x) {
        BorrowedDeviceContext bracket(*view);
        const Staff* staff = VoiceStaffOf(measure)->GetStaff();
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
        return LeftOnPage(measure) + header + (measure->GetWidth() - header) * x / 1000;
    }

    // Measures 1 and 2 marked, as the arrow's rubber band over them marks
    // them: on every staff, or on the voice's staff alone (down to the
    // piano's staff); from over the marks above the voice's staff.
    void MarkFirstTwoMeasures(bool voiceAlone) {
        Measure* first = MeasureNumbered(1);
        Measure* second = MeasureNumbered(2);
        ASSERT_EQ(SystemOf(first), SystemOf(second));
        System* system = SystemOf(first);
        int32_t top = system->GetTop();
        for (const Rect& box : InkOfMarks(VoiceStaffOf(first)))
            top = std::min(top, box.top);
        auto cells = Children<MeasureMeasureStaffRel>(first);
        cells.Next();
        MeasureStaff* piano = cells.Next();
        ASSERT_NE(piano, nullptr);
        const int32_t bottom = voiceAlone ? system->GetTop() + piano->GetStaff()->GetTop() - 1
                                          : system->GetBottom() + kBandMargin;
        const int32_t left = LeftOnPage(first);
        MarkPageBand(*view, Point{left, top - kBandMargin},
                     Point{left + second->GetRight() - first->GetLeft(), bottom});
    }

    // The page boxes of the ink of the dynamics and texts of the measure staff.
    RectList InkOfMarks(MeasureStaff* cell) {
        RectList ink;
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
        for (Dinamiche* mark : MarksOf<Dinamiche>(cell))
            mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), ink, nullptr);
        for (MeasureStaffText* mark : MarksOf<MeasureStaffText>(cell))
            mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), ink, nullptr);
        return ink;
    }

    // The band over the "mp" alone, above the voice's staff.
    void MarkMezzoPianoAlone() {
        const RectList ink = InkOfMarks(VoiceStaffOf(MeasureNumbered(1)));
        ASSERT_EQ(ink.size(), 1u);
        const Rect& box = ink.front();
        MarkPageBand(*view, Point{box.left - 20, box.top - 20}, Point{box.right + 20, box.bottom + 20});
    }

    void AddMeasuresAtTheEnd() {
        const int last = int(DocumentMeasures(Score()).size());
        ASSERT_TRUE(DriveModalDialog<DAggiungiBattuta>(
            [this] { RunCommand(kCmdAddMeasures); },
            [&](DAggiungiBattuta& dialog) {
                dialog.SetItemInt(DAggiungiBattuta::kCountField, kAddedCount);
                dialog.SetItemInt(DAggiungiBattuta::kMeasureField, last);
                ClickItem(dialog, DAggiungiBattuta::kAfter);
                ClickItem(dialog, ui::kIdOk);
            }));
        Settle();
    }

    // A click of the arrow on the voice staff of the measure, near its end.
    void ClickVoiceStaffNearItsEnd(int number) {
        Measure* measure = MeasureNumbered(number);
        const Staff* staff = VoiceStaffOf(measure)->GetStaff();
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        RunCommand(kCmdCursorArrow);
        const int32_t h = LeftOnPage(measure) + measure->GetWidth() * kCaretShare / 1000;
        const int32_t v = SystemOf(measure)->GetTop() + (staff->GetTop() + staff->GetBottom()) / 2;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
    }

    static std::vector<Chords*> ChordsOf(MeasureStaff* cell) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    template <class Mark> static std::vector<Mark*> MarksOf(MeasureStaff* cell) {
        std::vector<Mark*> marks;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* mark = dynamic_cast<Mark*>(symbol)) marks.push_back(mark);
        return marks;
    }
    template <class Mark> static int32_t XOf(Mark* mark) {
        Point at{0, 0};
        mark->GetOffset(at);
        return at.h;
    }
    static int32_t PlaceOf(Chords* chord) { return StoredPlaceOfVoiceSymbol(AsVoiceSymbol(chord)); }
    // The index of the chord of the measure staff nearest to x (the beat a
    // mark there is read at), -1 for none.
    static int NearestChord(MeasureStaff* cell, int32_t x) {
        const std::vector<Chords*> chords = ChordsOf(cell);
        int nearest = -1;
        for (size_t i = 0; i < chords.size(); ++i)
            if (nearest < 0 ||
                std::abs(PlaceOf(chords[i]) - x) < std::abs(PlaceOf(chords[size_t(nearest)]) - x))
                nearest = int(i);
        return nearest;
    }

    void PasteTheFirstTwoMeasures(bool voiceAlone);

    CZunaWinView* view = nullptr;
};

// The song with its "dolce", measures 1 and 2 copied (every staff, or the
// voice's staff alone), measures added, the voice staff of measure 4 clicked
// near its end and "Coller": the "mp" and the "dolce" stand at the chords of
// their beats, and the "mp" governs the first.
void PastedMarksKeepTheirBeatTest::PasteTheFirstTwoMeasures(bool voiceAlone) {
    view = MakeSong();
    ASSERT_NE(view, nullptr);
    WriteDolce();
    MeasureStaff* source = VoiceStaffOf(MeasureNumbered(1));
    ASSERT_EQ(MarksOf<Dinamiche>(source).size(), 1u);
    ASSERT_EQ(MarksOf<MeasureStaffText>(source).size(), 1u);
    // Where the user put them: the "mp" at the first chord, the "dolce" at the third.
    const int mezzoPianoChord = NearestChord(source, XOf(MarksOf<Dinamiche>(source)[0]));
    const int dolceChord = NearestChord(source, XOf(MarksOf<MeasureStaffText>(source)[0]));
    ASSERT_EQ(mezzoPianoChord, 0);
    ASSERT_EQ(dolceChord, kDolceChord);

    MarkFirstTwoMeasures(voiceAlone);
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    view->GetPort()->DeleteSelection();
    AddMeasuresAtTheEnd();
    ClickVoiceStaffNearItsEnd(kCaretMeasure);
    Step([this] { ASSERT_TRUE(RunCommand(kCmdEditPaste)); });

    MeasureStaff* pasted = VoiceStaffOf(MeasureNumbered(kCaretMeasure));
    ASSERT_EQ(ChordsOf(pasted).size(), ChordsOf(source).size());
    const std::vector<Dinamiche*> dynamics = MarksOf<Dinamiche>(pasted);
    const std::vector<MeasureStaffText*> texts = MarksOf<MeasureStaffText>(pasted);
    ASSERT_EQ(dynamics.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(NearestChord(pasted, XOf(dynamics[0])), mezzoPianoChord)
        << "the mp stands at " << XOf(dynamics[0]);
    EXPECT_EQ(NearestChord(pasted, XOf(texts[0])), dolceChord) << "the dolce stands at " << XOf(texts[0]);
    // The pasted "mp" governs the measure's first chord, as the copied one governs its own.
    AuxNotePref* preferences = DynamicMarkVelocities::PreferencesOf(Score());
    EXPECT_EQ(DynamicMarkVelocities::AtChord(preferences, ChordsOf(pasted).front()).mark, dynamics[0]);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The band over every staff takes the piano's "mf" too.
TEST_F(PastedMarksKeepTheirBeatTest, MarksPastedWithEveryStaffStandAtTheirChordsWhateverTheCaret) {
    PasteTheFirstTwoMeasures(false);
}

// Over the voice's staff alone, the "mp" is the only dynamic copied.
TEST_F(PastedMarksKeepTheirBeatTest, MarksPastedWithTheVoiceStandAtTheirChordsWhateverTheCaret) {
    PasteTheFirstTwoMeasures(true);
}

TEST_F(PastedMarksKeepTheirBeatTest, AMarkCopiedAloneGoesToTheCaret) {
    view = MakeSong();
    ASSERT_NE(view, nullptr);
    MarkMezzoPianoAlone();
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    view->GetPort()->DeleteSelection();
    AddMeasuresAtTheEnd();
    ClickVoiceStaffNearItsEnd(kCaretMeasure);
    const int32_t caret = view->GetCaret()->GetPosition();
    ASSERT_GT(caret, 0);
    Step([this] { ASSERT_TRUE(RunCommand(kCmdEditPaste)); });
    const std::vector<Dinamiche*> dynamics = MarksOf<Dinamiche>(VoiceStaffOf(MeasureNumbered(kCaretMeasure)));
    ASSERT_EQ(dynamics.size(), 1u);
    EXPECT_EQ(XOf(dynamics[0]), caret);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace pasted_marks_keep_their_beat
