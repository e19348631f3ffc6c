// "Coller" with the caret on a staff too low for every staff copied: the
// music of the copied staves that would fall below the last staff is never
// dropped without a word; the paste is refused with its message and the
// score stays as it was, for a copy of two staves and for chords merged over
// two staves ("Chaises").
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "display/InsertionCaret.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The document staves of the builder's score: the violin, the piano's treble and bass.
constexpr int kLastStaffTreble = 1;
constexpr int kLastStaffBass = 2;
// How far above and below the page a marked band reaches, page units.
constexpr int32_t kLastStaffBandReach = 30000;
// How far around the marks a band marked around them reaches, page units.
constexpr int32_t kMarkMargin = 20;
// A "p" in the first measure, near its start, under each staff of the piano.
constexpr int kLastStaffPiano = 4;
constexpr int32_t kLastStaffMarkX = 50;
constexpr int32_t kLastStaffMarkY = 6000;

class PasteAtTheLastStaffTest : public ShellFixture {
protected:
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    // The score whose first measure `write` fills, opened.
    void Open(const std::function<void(ScoreBuilder&, RecordingPort&)>& write) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("last-staff.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [&](ScoreBuilder& score) {
            RecordingPort port;
            write(score, port);
        }));
        view = OpenShownScore(path, QSize(900, 900));
        ASSERT_NE(view, nullptr);
        system = Children<PageSystemRel>(view->GetPage()).Next();
    }

    Measure* MeasureAt(int index) {
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (index-- == 0) return measure;
        return nullptr;
    }
    Staff* StaffAt(int index) {
        for (Staff* staff : SystemStaffIterator(system))
            if (index-- == 0) return staff;
        return nullptr;
    }
    // The first measure over every staff marked, then copied.
    void CopyTheFirstMeasure() {
        MarkWholePage(*view);
        Measure* measure = MeasureAt(0);
        const int32_t left = view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft();
        MarkPageBand(*view, Point{left + 1, -kLastStaffBandReach},
                     Point{left + measure->GetWidth() - 1, kLastStaffBandReach});
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
    }
    // The caret at the start of the second measure on the staff.
    void CaretOnStaff(int index) {
        Measure* measure = MeasureAt(1);
        Staff* staff = StaffAt(index);
        Page* page = view->GetPage();
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page,
                                 page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + 1,
                                 system->GetTop() + staff->GetTop() + staff->GetLineSpace());
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measure);
    }

    // The dynamics marks of the shown system, staff by staff.
    int DynamicsOfSystem() {
        int count = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (dynamic_cast<Dinamiche*>(symbol)) ++count;
        return count;
    }
    // A band marked around the dynamics marks of the first measure only, as
    // the arrow marks them: no chord or rest lies in it.
    void MarkTheDynamics() {
        Rect box{};
        bool first = true;
        BorrowedDeviceContext borrowed(*view);
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(MeasureAt(0)))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
                    RectList rects;
                    mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
                    ASSERT_FALSE(rects.empty());
                    const Rect& drawn = rects.front();
                    box = first ? drawn
                                : Rect{std::min(box.left, drawn.left), std::min(box.top, drawn.top),
                                       std::max(box.right, drawn.right), std::max(box.bottom, drawn.bottom)};
                    first = false;
                }
        ASSERT_FALSE(first) << "no dynamics mark in the first measure";
        MarkPageBand(*view, Point{box.left - kMarkMargin, box.top - kMarkMargin},
                     Point{box.right + kMarkMargin, box.bottom + kMarkMargin});
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    System* system = nullptr;
};

TEST_F(PasteAtTheLastStaffTest, APasteThatWouldDropACopiedStaffIsRefusedWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(ScoreBuilder&, RecordingPort&)> write;
    };
    const Case cases[] = {
        {"two staves of chords",
         [](ScoreBuilder& score, RecordingPort& port) {
             for (int docStaff : {kLastStaffTreble, kLastStaffBass}) {
                 ChordSpec spec;
                 spec.docStaff = docStaff;
                 score.Chord(&port, score.MeasuresOf(0).at(0), spec);
             }
         }},
        {"a chord merged over the piano's staves",
         [](ScoreBuilder& score, RecordingPort& port) {
             ChordSpec spec;
             spec.docStaff = kLastStaffTreble;
             spec.value = 8;
             spec.crossStaff = kLastStaffBass;
             spec.crossSteps = {7};
             score.Chord(&port, score.MeasuresOf(0).at(0), spec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.write);
        CopyTheFirstMeasure();
        CaretOnStaff(kLastStaffBass);
        const std::vector<uint8_t> before = SavedBytes();
        messages.clear();
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Impossible de coller, les portées copiées dépassent la dernière portée!");
        EXPECT_EQ(SavedBytes(), before);
        // On the staff above, every copied staff has one to go to.
        CaretOnStaff(kLastStaffTreble);
        messages.clear();
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_NE(SavedBytes(), before);
        view->GetPort()->DeleteSelection();
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view = nullptr;
    }
}

// The marks of two staves copied alone (a "p" under each of the piano's
// staves): with the caret on the last staff the bass's mark has no staff to
// go to, and the paste is refused with the same message as for music; the
// treble's mark is not pasted alone. On the staff above, both are pasted.
TEST_F(PasteAtTheLastStaffTest, MarksOfTwoStavesPastedAtTheLastStaffAreRefusedWithItsMessage) {
    Open([](ScoreBuilder& score, RecordingPort& port) {
        for (int docStaff : {kLastStaffTreble, kLastStaffBass})
            score.Dynamics(&port, score.MeasuresOf(0).at(0), docStaff, kLastStaffPiano, kLastStaffMarkX,
                           kLastStaffMarkY);
    });
    MarkTheDynamics();
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    CaretOnStaff(kLastStaffBass);
    const std::vector<uint8_t> before = SavedBytes();
    messages.clear();
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Impossible de coller, les portées copiées dépassent la dernière portée!"});
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(DynamicsOfSystem(), 2);
    CaretOnStaff(kLastStaffTreble);
    messages.clear();
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(DynamicsOfSystem(), 4);
}

} // namespace
