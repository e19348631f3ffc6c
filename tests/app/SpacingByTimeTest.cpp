// "Espacement" lays measures out by time across the staves: the chords of a
// moment stand in line, nothing is pushed past a bar line, the measures of a
// system share it by what their music needs, and where nothing collides the
// places are those the durations give.
#include "EngravedMeasure.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "edit/notes/VoiceDuration.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kSpacingByTimeBass = 2;
constexpr int32_t kSpacingByTimeSystemWidth = 9000;

class SpacingByTimeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("moments.zun");
        // Three systems of two measures, each measure wide enough for eight eighths.
        ASSERT_TRUE(WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(kSpacingByTimeSystemWidth).Pages({}).AllPreferences(port);
            score.Pages({3}).Staves(port).Measures(2).IndentFirstSystems(port);
            const std::vector<Measure*> first = {score.MeasuresOf(0)[0], score.MeasuresOf(0)[1],
                                                 score.MeasuresOf(1)[0]};
            const std::vector<Measure*> second = {score.MeasuresOf(1)[1], score.MeasuresOf(2)[0],
                                                  score.MeasuresOf(2)[1]};
            auto chord = [&](Measure* measure, int staff, uint8_t value, int16_t step, bool grace = false) {
                ChordSpec spec;
                spec.docStaff = staff, spec.value = value, spec.steps = {step}, spec.grace = grace;
                spec.x = 999; // anywhere: the command lays them out
                return score.Chord(port, measure, spec);
            };
            // Eight eighths over four quarters.
            for (int i = 0; i < 8; ++i)
                chord(first[0], 0, 8, int16_t(3 + i % 4));
            for (int i = 0; i < 4; ++i)
                chord(first[0], 1, 4, 5);
            // Sixteen sixteenths, every other one with a sharp, over a whole
            // note: more than the measure holds.
            for (int i = 0; i < 16; ++i) {
                ChordSymbol* sixteenth = chord(first[1], 0, 16, int16_t(2 + i % 6));
                if (i % 2 == 0) score.Accidental(port, sixteenth, int16_t(2 + i % 6), "#d");
            }
            chord(first[1], 1, 1, 5);
            // Five quarters overfilling 4/4.
            for (int i = 0; i < 5; ++i)
                chord(first[2], 0, 4, 5);
            // Two quarters in a measure they half fill.
            for (int i = 0; i < 2; ++i)
                chord(second[0], 0, 4, 5);
            // Two grace chords before four quarters, over four quarters.
            chord(second[1], 0, 8, 7, true);
            chord(second[1], 0, 8, 6, true);
            for (int staff : {0, 1})
                for (int i = 0; i < 4; ++i)
                    chord(second[1], staff, 4, 5);
            // A bass clef change before the second of four quarters, over eighths with flats.
            for (int i = 0; i < 4; ++i)
                chord(second[2], 0, 4, 5);
            int at = 0;
            for (DocStaff* staff : Children<DocumentDocStaffRel>(score.GetDocument()))
                if (at++ == 0)
                    MeasureStaffMeasStaffSymRel::NewMovingClaf(
                        DocMeasureStaffRel::FindMeasureStaff(second[2], staff),
                        AcquireFontSymbol(port, score.GetDocument(),
                                          ClafKinds::GlyphName(kSpacingByTimeBass)),
                        kSpacingByTimeBass, 0, 80, 998, ClafKinds::Y(kSpacingByTimeBass));
            for (int i = 0; i < 8; ++i)
                score.Accidental(port, chord(second[2], 2, 8, int16_t(4 + i % 3)), int16_t(4 + i % 3), "#b");
        }));
    }

    static std::vector<int32_t> PlacesOfStaff(GraphicPort* port, Measure* measure, int staff) {
        std::vector<int32_t> places;
        for (const engraved::Drawn& drawn : engraved::DrawnIn(port, measure))
            if (drawn.staff == staff && drawn.rank == 0) places.push_back(drawn.place);
        return places;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(SpacingByTimeTest, EspacementLinesMomentsUpInsideTheirBarsAndKeepsTheDurationsPlacesWhereThereIsRoom) {
    CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(page))
        systems.push_back(system);
    ASSERT_EQ(systems.size(), 3u);
    std::vector<int32_t> extents;
    for (System* system : systems) {
        int32_t left = INT32_MAX, right = INT32_MIN;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            left = std::min(left, measure->GetLeft());
            right = std::max(right, measure->GetRight());
        }
        extents.push_back(left);
        extents.push_back(right);
    }

    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 6));
    view->UpdateNow();
    QCoreApplication::processEvents();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(view->viewport()->grab().save(QString(ZUNA_TEST_ARTIFACTS) + "/spaced-by-time.png"));

    GraphicPort* port = view->GetPort();
    std::vector<Measure*> measures;
    for (size_t s = 0; s < systems.size(); ++s) {
        // The measures still tile their system, end to end.
        Measure* previous = nullptr;
        for (Measure* measure : Children<SystemMeasureRel>(systems[s])) {
            const int expectedLeft = previous ? previous->GetRight() : extents[2 * s];
            EXPECT_EQ(measure->GetLeft(), expectedLeft);
            previous = measure;
            measures.push_back(measure);
        }
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(previous->GetRight(), extents[2 * s + 1]);
    }
    ASSERT_EQ(measures.size(), 6u);
    for (Measure* measure : measures)
        EXPECT_EQ(engraved::Faults(port, page, measure), "");

    // Where nothing collides the places are those of the durations.
    const int32_t usable = UsableThousandths();
    const struct {
        size_t measure;
        int staff;
        std::vector<int32_t> places;
    } kept[] = {
        {0, 1, {0, usable / 4, usable / 2, usable * 3 / 4}},
        {2, 0, {0, usable / 5, usable / 5 * 2, usable / 5 * 3, usable / 5 * 4}},
        {3, 0, {0, usable / 4}},
    };
    for (const auto& k : kept)
        EXPECT_EQ(PlacesOfStaff(port, measures[k.measure], k.staff), k.places) << "measure " << k.measure + 1;
    // After grace chords the first quarter moves right to make room for
    // them, and the quarters keep their durations' equal shares of what is left.
    const std::vector<int32_t> afterGraces = PlacesOfStaff(port, measures[4], 0);
    ASSERT_EQ(afterGraces.size(), 4u);
    EXPECT_GT(afterGraces[0], 0);
    const int32_t share = afterGraces[1] - afterGraces[0];
    EXPECT_LE(share, usable / 4);
    for (size_t i = 2; i < afterGraces.size(); ++i)
        EXPECT_NEAR(afterGraces[i] - afterGraces[i - 1], share, 1) << "quarter " << i + 1;
    // The measures of a system share it by what their music needs: the
    // sixteenths took room from the eighths, the five quarters from the two.
    EXPECT_GT(measures[1]->GetWidth(), measures[0]->GetWidth());
    EXPECT_GT(measures[2]->GetWidth(), measures[3]->GetWidth());
}

// Thirty-second notes clicked one after another at the end of the first of
// four measures: once the measure has no room left for them it takes room
// from the other measures of its system, which all move, bar lines and
// measure numbers with them. After every click, its Undo and its Redo the
// window shows what a full redraw shows.
TEST_F(SpacingByTimeTest, ANoteThatWidensItsMeasureShowsTheWholeSystemMoved) {
    constexpr int kMeasures = 4;
    constexpr int kClicks = 7;
    constexpr double kNearTheBarLine = 0.97;
    constexpr int16_t kMiddleLine = 5;
    const QString narrow = folder.filePath("narrow.zun");
    ASSERT_TRUE(WriteBuilderScore(narrow, 1, 1, kMeasures));
    ResetPaletteToolState();
    CZunaWinView* view = OpenShownScore(narrow, QSize(1200, 900));
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    System* system = Children<PageSystemRel>(page).Next();
    ASSERT_NE(system, nullptr);
    Measure* first = Children<SystemMeasureRel>(system).Next();
    SystemStaffIterator staves(system);
    Staff* staff = staves.Next();
    ASSERT_NE(staff, nullptr);
    bool widened = false;
    for (int i = 0; i < kClicks && !widened; ++i) {
        SCOPED_TRACE(i);
        const int32_t width = first->GetWidth();
        ExpectEditRepaintsAll(
            view, "widening-click",
            [&] {
                ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
                ASSERT_TRUE(PressPaletteButton(
                    static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)), kCmdTool32ndNote));
                const int32_t h = page->GetLeftMargin() + first->GetLeft() - system->GetLeft() +
                                  int32_t(first->GetWidth() * kNearTheBarLine);
                const int32_t v =
                    system->GetTop() + staff->GetBottom() - (kMiddleLine - 1) * staff->GetLineSpace() / 2;
                PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
        widened = first->GetWidth() > width;
    }
    EXPECT_TRUE(widened);
    ResetPaletteToolState();
}
