// The marked area across a change of the fitted zoom: with the page fitted
// to the window, a note is marked, the window is made smaller, which fits
// the page at a smaller zoom, and a Shift+click on another note adds it to
// the marked area. The marked pixels belong to the old zoom: the new fit
// drops them, so the Shift+click marks the other note alone instead of
// ending the program over a region of another zoom.
#include "NoteHeadClicks.h"
#include "ShellFixture.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WRegion.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <vector>

namespace {

// The window, smaller than the one the score opens in.
constexpr int kMarkedAreaZoomSmallWidth = 500;
constexpr int kMarkedAreaZoomSmallHeight = 650;

class MarkedAreaZoomTest : public ShellFixture {
protected:
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    // The first note of the measure's chords.
    static Note* NoteIn(Measure* measure) {
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (auto* head = dynamic_cast<Note*>(note)) return head;
        return nullptr;
    }
    // Whether the marked area covers the middle of the note's head.
    bool Marked(Note* note) {
        WRegion* area = view->GetPort()->GetSelection();
        Point at = NoteHeadPoint(view, note);
        return area && view->GetPort()->PointInRegion(area, &at);
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(MarkedAreaZoomTest, ANewFitDropsTheMarkedAreaAndAShiftClickThenMarksTheOtherNoteAlone) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("fit.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 2, 3, [](ScoreBuilder& built, GraphicPort* port) {
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            built.Clef(port, built.MeasuresOf(0).front(), staff, ClafKinds::kTreble);
        built.Chord(port, built.MeasuresOf(0).at(0), ChordSpec{});
        built.Chord(port, built.MeasuresOf(0).at(1), ChordSpec{});
    }));
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    view->ApplyZoomChoice(WindowZuna::kChoiceFitPage);
    view->UpdateNow();
    QCoreApplication::processEvents();
    const std::vector<Measure*> measures = DocumentMeasures(view->WindowZuna::GetDocument());
    Note* first = NoteIn(measures.at(0));
    Note* second = NoteIn(measures.at(1));
    ASSERT_TRUE(first && second);
    ClickNoteHead(view, first);
    ASSERT_TRUE(Marked(first));

    const int16_t fitted = view->GetPort()->_zoomRatio;
    view->resize(QSize(kMarkedAreaZoomSmallWidth, kMarkedAreaZoomSmallHeight));
    view->UpdateNow();
    QCoreApplication::processEvents();
    ASSERT_LT(view->GetPort()->_zoomRatio, fitted);
    EXPECT_EQ(view->GetPort()->GetSelection(), nullptr);

    ClickNoteHead(view, second, true);
    EXPECT_TRUE(Marked(second));
    EXPECT_FALSE(Marked(first));
}

} // namespace
