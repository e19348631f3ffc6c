// "Chaises" run as the menu runs it over a piano score whose staves hold two
// voices: the chords it joins over the staves, and the beams it lays over
// them, point where the voices of a staff that holds two point, the upper
// voice's stems up and the lower voice's down, and so do the chords it splits
// again.
#include "MarkedPage.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int kCrossTwoVoicesTreble = 1;
constexpr int kCrossTwoVoicesBass = 2;
constexpr uint8_t kCrossTwoVoicesQuarter = 4;
constexpr uint8_t kCrossTwoVoicesEighth = 8;
constexpr uint8_t kCrossTwoVoicesStemDown = 0;
constexpr uint8_t kCrossTwoVoicesStemUp = 1;
constexpr int32_t kCrossTwoVoicesFirstPlace = 100;
constexpr int32_t kCrossTwoVoicesQuarterPlaces = 300;
constexpr int32_t kCrossTwoVoicesEighthPlaces = 150;
constexpr int kCrossTwoVoicesQuarters = 3;
constexpr int kCrossTwoVoicesEighths = 4;

// The piano's staves in two measures. In the first, the treble holds two
// voices, quarters high in voice 1 over quarters low in voice 2, and the
// bass quarters in voice 1 under voice 1's: joined, the outer notes of each
// chord would turn its stem down. In the second, the treble holds eighths in
// voice 1 alone and the bass two voices, eighths in voice 1 over quarters in
// voice 2: beamed by the notes' average, the beam would lie below.
void WritePiano(ScoreBuilder& built, GraphicPort* port) {
    const auto chord = [&](int measure, int staff, uint16_t voice, uint8_t value, int32_t x, int16_t step,
                           uint8_t direction) {
        ChordSpec spec;
        spec.docStaff = staff;
        spec.voice = voice;
        spec.value = value;
        spec.x = x;
        spec.steps = {step};
        spec.direction = direction;
        built.Chord(port, built.MeasuresOf(0).at(measure), spec);
    };
    for (int i = 0; i < kCrossTwoVoicesQuarters; ++i) {
        const int32_t x = kCrossTwoVoicesFirstPlace + i * kCrossTwoVoicesQuarterPlaces;
        chord(0, kCrossTwoVoicesTreble, 1, kCrossTwoVoicesQuarter, x, 9, kCrossTwoVoicesStemUp);
        chord(0, kCrossTwoVoicesTreble, 2, kCrossTwoVoicesQuarter, x, 3, kCrossTwoVoicesStemDown);
        chord(0, kCrossTwoVoicesBass, 1, kCrossTwoVoicesQuarter, x, 6, kCrossTwoVoicesStemUp);
    }
    for (int i = 0; i < kCrossTwoVoicesEighths; ++i) {
        const int32_t x = kCrossTwoVoicesFirstPlace + i * kCrossTwoVoicesEighthPlaces;
        chord(1, kCrossTwoVoicesTreble, 1, kCrossTwoVoicesEighth, x, 8, kCrossTwoVoicesStemUp);
        chord(1, kCrossTwoVoicesBass, 1, kCrossTwoVoicesEighth, x, 7, kCrossTwoVoicesStemUp);
        if (i % 2 == 0)
            chord(1, kCrossTwoVoicesBass, 2, kCrossTwoVoicesQuarter, x, 2, kCrossTwoVoicesStemDown);
    }
}

class CrossStaffTwoVoicesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(folder.filePath("piano.zun"), 1, 1, 2, WritePiano));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("piano.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    // The directions of the voice's stems in the staff of the measure, "u"
    // or "d" a chord, "U" or "D" a stem over the staves.
    std::string Stems(int measure, int docStaff, uint16_t voice) {
        std::string directions;
        int index = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(FindMeasureByNumber(score, measure))) {
            if (index++ != docStaff) continue;
            for (Voice* each : Children<MeasureStaffVoiceRel>(cell))
                if (each->GetNumber() == voice)
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(each))
                        if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                            Stem* stem = StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next());
                            const bool across = stem && stem->IsCrossStaff();
                            directions += stem && stem->IsUp() ? (across ? "U" : "u") : (across ? "D" : "d");
                        }
        }
        return directions;
    }

    // The upper voice of each staff of two voices points up and the lower
    // down; voice 1's chords stand on stems over both staves when joined.
    void ExpectVoicesApart(bool joined) {
        const char up = joined ? 'U' : 'u';
        EXPECT_EQ(Stems(1, kCrossTwoVoicesTreble, 1), std::string(kCrossTwoVoicesQuarters, up));
        EXPECT_EQ(Stems(1, kCrossTwoVoicesTreble, 2), std::string(kCrossTwoVoicesQuarters, 'd'));
        EXPECT_EQ(Stems(2, kCrossTwoVoicesBass, 1), std::string(kCrossTwoVoicesEighths, up));
        EXPECT_EQ(Stems(2, kCrossTwoVoicesBass, 2), std::string(kCrossTwoVoicesEighths / 2, 'd'));
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

} // namespace

TEST_F(CrossStaffTwoVoicesTest, JoinedAndSplitChordsPointWhereTheirVoicesPoint) {
    ExpectVoicesApart(false);
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdCrossStaffBeams));
    {
        SCOPED_TRACE("joined over the staves");
        ExpectVoicesApart(true);
    }
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdCrossStaffBeams));
    SCOPED_TRACE("split again");
    ExpectVoicesApart(false);
}
