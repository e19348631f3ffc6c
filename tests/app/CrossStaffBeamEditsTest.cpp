// "Chaises" over the piano's two staves, then edits of what it made: a
// cross-staff beam whose notes of the lower staff are erased is a plain beam
// that "Grouper la sélection" takes apart and makes again as any beam; a
// grace note before the merged chords keeps out of their beam.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinView.h"
#include "edit/notes/BeamOperations.h"
#include "model/notes/Beam.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The document staves of the builder's score: the violin, the piano's treble and bass.
constexpr int kChaisesTreble = 1;
constexpr int kChaisesBass = 2;
// The eighths' places in the measure, thousandths of its width.
constexpr int32_t kChaisesEighths[] = {100, 300, 500, 700};
constexpr uint8_t kChaisesEighth = 8;
// How far above and below the page a marked band reaches, page units.
constexpr int32_t kChaisesBandReach = 30000;

class CrossStaffBeamEditsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
    }

    // Eighths on both of the piano's staves in the first measure, and
    // whatever `more` adds; opened, then "Chaises" over the first measure.
    void OpenAndJoin(const std::function<void(ScoreBuilder&, RecordingPort&)>& more = {}) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("chaises.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [&](ScoreBuilder& score) {
            RecordingPort port;
            for (int32_t x : kChaisesEighths)
                for (int docStaff : {kChaisesTreble, kChaisesBass}) {
                    ChordSpec spec;
                    spec.docStaff = docStaff;
                    spec.x = x;
                    spec.value = kChaisesEighth;
                    spec.steps = {int16_t(docStaff == kChaisesTreble ? 7 : 5)};
                    score.Chord(&port, score.MeasuresOf(0).at(0), spec);
                }
            if (more) more(score, port);
        }));
        view = OpenShownScore(path, QSize(900, 900));
        ASSERT_NE(view, nullptr);
        MarkTheFirstMeasure();
        ASSERT_TRUE(RunCommand(kCmdCrossStaffBeams));
        ASSERT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    }

    Measure* FirstMeasure() {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        return Children<SystemMeasureRel>(system).Next();
    }
    // The band over the first measure on every staff, as the arrow marks it.
    void MarkTheFirstMeasure() {
        MarkWholePage(*view);
        Measure* measure = FirstMeasure();
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t left = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, -kChaisesBandReach},
                     Point{left + measure->GetWidth() - 1, kChaisesBandReach});
    }
    // The chords of voice 1 of the staff in the first measure, in order.
    std::vector<Chords*> ChordsOn(int docStaff) {
        std::vector<Chords*> chords;
        int index = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(FirstMeasure()))
            if (index++ == docStaff)
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static Stem* StemOf(Chords* chord) { return StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next()); }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(CrossStaffBeamEditsTest, ABeamWhoseLowerNotesAreErasedIsAPlainBeam) {
    OpenAndJoin();
    std::vector<Chords*> lower = ChordsOn(kChaisesBass);
    ASSERT_EQ(lower.size(), std::size(kChaisesEighths));
    ASSERT_TRUE(StemOf(lower.front())->IsCrossStaff());
    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    for (Chords* chord : lower)
        ClickNoteHead(view, static_cast<Note*>(Children<ChordNoteRel>(chord).Next()));
    view->UpdateNow();
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    ASSERT_EQ(ChordsOn(kChaisesBass).size(), 0u);
    const std::vector<Chords*> upper = ChordsOn(kChaisesTreble);
    ASSERT_EQ(upper.size(), std::size(kChaisesEighths));
    Beam* beam = FindBeamOfBeamSymbol(StemOf(upper.front()));
    ASSERT_NE(beam, nullptr) << "the eighths left keep their beam";
    EXPECT_FALSE(beam->IsCrossBeam());
    EXPECT_EQ(beam->Markers().size(), std::size(kChaisesEighths));
    // "Grouper la sélection" takes the beam apart, then beams the eighths again.
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    MarkTheFirstMeasure();
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    for (Chords* chord : upper)
        EXPECT_EQ(FindBeamOfBeamSymbol(StemOf(chord)), nullptr);
    MarkTheFirstMeasure();
    ASSERT_TRUE(RunCommand(kCmdBeamSelection));
    beam = FindBeamOfBeamSymbol(StemOf(upper.front()));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->Markers().size(), std::size(kChaisesEighths));
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
}

TEST_F(CrossStaffBeamEditsTest, AGraceNoteKeepsOutOfTheMergedChordsBeam) {
    OpenAndJoin([](ScoreBuilder& score, RecordingPort& port) {
        ChordSpec grace;
        grace.docStaff = kChaisesTreble;
        grace.x = 50;
        grace.value = kChaisesEighth;
        grace.grace = true;
        grace.steps = {8};
        score.Chord(&port, score.MeasuresOf(0).at(0), grace);
    });
    Chords* graceChord = nullptr;
    Chords* firstMain = nullptr;
    for (Chords* chord : ChordsOn(kChaisesTreble)) {
        if (dynamic_cast<GraceChord*>(chord))
            graceChord = graceChord ? graceChord : chord;
        else
            firstMain = firstMain ? firstMain : chord;
    }
    ASSERT_NE(graceChord, nullptr);
    ASSERT_NE(firstMain, nullptr);
    Beam* beam = FindBeamOfBeamSymbol(StemOf(firstMain));
    ASSERT_NE(beam, nullptr);
    EXPECT_TRUE(beam->IsCrossBeam());
    EXPECT_NE(FindBeamOfBeamSymbol(StemOf(graceChord)), beam);
    EXPECT_EQ(beam->Markers().size(), std::size(kChaisesEighths));
}

} // namespace
