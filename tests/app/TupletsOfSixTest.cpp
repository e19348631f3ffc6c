// Six eighths marked 3:2 through the tuplet command, as a user marks them:
// a musician reads them as two triplets, so they get two brackets "3" of
// three notes each; marked 6:4 they are one sextuplet. Three eighths then
// three quarters marked 3:2 are two triplets as well, one of eighths and one
// of quarters. Laid out by time (at once and after "Espacement") their beats
// stand in line with the other staves' and no heads meet. The views are kept
// as build/artifacts/tuplets-of-six-*.png for a musician to look at.
#include "EngravedMeasure.h"
#include "KeptMeasure.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/GruppiIrregolari.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSixEighths = 6;
constexpr int16_t kSixQuarters = 4;
constexpr uint8_t kSixEighthValue = 8;
constexpr uint8_t kSixHalfValue = 2;

class TupletsOfSixTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("six.zun");
        // The violin: six eighths and a half note; the piano: quarters in both hands.
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
            Measure* measure = score.MeasuresOf(0).front();
            for (int i = 0; i < kSixEighths; ++i) {
                ChordSpec eighth;
                eighth.value = kSixEighthValue;
                eighth.x = 40 + i * 70;
                eighth.steps = {int16_t(4 + i % 3)};
                score.Chord(port, measure, eighth);
            }
            ChordSpec half;
            half.value = kSixHalfValue;
            half.x = 600;
            score.Chord(port, measure, half);
            for (int staff = 1; staff < ScoreBuilder::kStaffCount; ++staff)
                for (int i = 0; i < kSixQuarters; ++i) {
                    ChordSpec quarter;
                    quarter.docStaff = staff;
                    quarter.x = 40 + i * 240;
                    score.Chord(port, measure, quarter);
                }
        }));
    }

    // The violin's symbols of the first measure of the shown score.
    std::vector<VoiceSymbol*> Violin(CZunaWinView* view) {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        measure = Children<SystemMeasureRel>(system).Next();
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        std::vector<VoiceSymbol*> violin;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(Children<MeasureStaffVoiceRel>(cell).Next()))
            violin.push_back(symbol);
        return violin;
    }
    // The band over the violin's symbols before `stop`, from above their
    // stems to the room between the violin and the piano, marked; then
    // "Tuplets" with the ratio.
    void RunTupletsBefore(CZunaWinView* view, VoiceSymbol* stop, const char* count, const char* span) {
        Page* page = view->GetPage();
        System* system = Children<PageSystemRel>(page).Next();
        Staff* staff = Children<MeasureMeasureStaffRel>(measure).Next()->GetStaff();
        MarkWholePage(*view);
        const int32_t left = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left, system->GetTop() - ScoreBuilder::kSystemGap},
                     Point{engraved::InkOf(view->GetPort(), stop).left - 1,
                           system->GetTop() + staff->GetBottom() + 2 * staff->GetLineSpace()});
        ASSERT_TRUE(
            DriveModalDialog<DGruppiIrregolari>([&] { RunCommand(kCmdTuplets); },
                                                [&](DGruppiIrregolari& dialog) {
                                                    dialog.SetItemText(DGruppiIrregolari::kFirstField, count);
                                                    dialog.SetItemText(DGruppiIrregolari::kSecondField, span);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
        view->UpdateNow();
    }

    // The tuplets of the violin's first measure, each with the count of its marks.
    std::map<Irregular*, int> Tuplets() {
        std::map<Irregular*, int> tuplets;
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                        ++tuplets[MarkIrregIrregRel::GetIrregular(mark)];
        return tuplets;
    }

    QTemporaryDir folder;
    QString path;
    Measure* measure = nullptr;
};

} // namespace

TEST_F(TupletsOfSixTest, SixEighthsMarkedThreeInTwoAreTwoTripletsInLineWithTheOtherStaves) {
    // The ratio given to the six eighths, and the tuplets they then make,
    // each with the count of its notes: 3:2 makes two triplets, 6:4 one
    // sextuplet; either way their beats stand in line with the other staves'.
    struct Case {
        const char* inTheTimeOf[2];
        std::vector<int> marks;
    };
    const Case cases[] = {{{"3", "2"}, {3, 3}}, {{"6", "4"}, {6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inTheTimeOf[0]) + ":" + c.inTheTimeOf[1]);
        CZunaWinView* view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        Page* page = view->GetPage();
        const std::vector<VoiceSymbol*> violin = Violin(view);
        ASSERT_EQ(violin.size(), size_t(kSixEighths + 1));
        // The violin's six eighths, short of its half note.
        const auto tuplets = [&] {
            RunTupletsBefore(view, violin.back(), c.inTheTimeOf[0], c.inTheTimeOf[1]);
        };
        tuplets();
        std::vector<int> marks;
        for (const auto& [tuplet, count] : Tuplets())
            marks.push_back(count);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");

        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 2));
        view->UpdateNow();
        KeepMeasurePicture(
            view, measure,
            (std::string("tuplets-of-six-") + c.inTheTimeOf[0] + "-" + c.inTheTimeOf[1] + ".png").c_str());
        EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");

        // The same command again takes the tuplets away.
        tuplets();
        EXPECT_TRUE(Tuplets().empty());
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Three eighths then three quarters and a quarter in the violin, marked up to
// the last quarter, 3:2: a triplet of eighths and a triplet of quarters, each
// with its own bracket "3", not one bracket over all six.
TEST_F(TupletsOfSixTest, ThreeEighthsThenThreeQuartersMarkedThreeInTwoAreTwoTriplets) {
    const QString mixed = folder.filePath("mixed.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(mixed, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        Measure* first = score.MeasuresOf(0).front();
        const uint8_t values[] = {kSixEighthValue, kSixEighthValue, kSixEighthValue, 4, 4, 4, 4};
        for (size_t i = 0; i < std::size(values); ++i) {
            ChordSpec note;
            note.value = values[i];
            note.x = 40 + int32_t(i) * 130;
            note.steps = {int16_t(4 + i % 3)};
            score.Chord(port, first, note);
        }
    }));
    CZunaWinView* view = OpenShownScore(mixed, QSize(900, 700));
    ASSERT_NE(view, nullptr);
    const std::vector<VoiceSymbol*> violin = Violin(view);
    ASSERT_EQ(violin.size(), 7u);
    RunTupletsBefore(view, violin.back(), "3", "2");
    std::map<Irregular*, int> tuplets = Tuplets();
    std::vector<int> marks;
    for (const auto& [tuplet, count] : tuplets)
        marks.push_back(count);
    EXPECT_EQ(marks, (std::vector<int>{3, 3}));
    // The eighths share one tuplet, the quarters the other.
    const auto tupletOf = [&](VoiceSymbol* symbol) -> Irregular* {
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                return MarkIrregIrregRel::GetIrregular(mark);
        return nullptr;
    };
    EXPECT_EQ(tupletOf(violin[0]), tupletOf(violin[2]));
    EXPECT_EQ(tupletOf(violin[3]), tupletOf(violin[5]));
    EXPECT_NE(tupletOf(violin[2]), tupletOf(violin[3]));
    EXPECT_EQ(tupletOf(violin[6]), nullptr);
    EXPECT_EQ(engraved::Faults(view->GetPort(), view->GetPage(), measure), "");
}
