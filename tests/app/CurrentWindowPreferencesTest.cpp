// The drawing and editing code reads the values that a document's preference
// records publish program-wide, its fonts among them. A command of the
// current score window acts with its own document's values, whatever window
// drew last: another score window drawn while this one stays current, or the
// new-score wizard's preview left with "Annuler".
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/TempoMetronomo.h"
#include "dialogs/options/Nuovo.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Time.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <vector>

namespace {

// A started shell with a score of three measures of 4/4 open and current in
// a score window, and a copy of the file beside it.
class CurrentWindowPreferencesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("score.zun"), 1, 1, 3, [](ScoreBuilder& built, GraphicPort*) {
                for (System* system : built.Systems())
                    for (Measure* measure : Children<SystemMeasureRel>(system)) {
                        measure->SetBeats(4);
                        measure->SetBeatUnit(4);
                    }
            }));
        ASSERT_TRUE(QFile::copy(folder.filePath("score.zun"), folder.filePath("copy.zun")));
        view = OpenShownScore(folder.filePath("score.zun"));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }

    bool HoldsFont(Document* document, ZunaFont* font) const {
        for (ZunaFont* held : Children<DocumentFontRel>(document))
            if (held == font) return true;
        return false;
    }

    // "Tempo" with the dialog's own values over measure 1 of the current
    // window; the metronome mark it makes.
    Time* MetronomeMarkOfMeasureOne() {
        bool done = false;
        EXPECT_TRUE(
            DriveModalDialog<DTempoMetronomo>([&] { done = RunCommand(kCmdTempo); },
                                              [](DTempoMetronomo& dialog) { ClickItem(dialog, ui::kIdOk); }));
        EXPECT_TRUE(done);
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(FindMeasureByNumber(score, 1)))
            if (auto* mark = dynamic_cast<Time*>(symbol)) return mark;
        return nullptr;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

// The window on top is scrolled with the wheel and so draws what comes into
// view, as the wheel does over a window that is not the active one.
void ScrollWithTheWheel(CZunaWinView& other) {
    QWidget* area = other.viewport();
    const QPointF at(area->width() / 2.0, area->height() / 2.0);
    QWheelEvent wheel(at, area->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &wheel);
    other.UpdateNow();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(CurrentWindowPreferencesTest, AMetronomeMarkTakesTheFontsOfItsOwnScore) {
    const std::vector<std::function<void()>> drawnLast = {
        // Another score window, drawn while this one stays current.
        [&] {
            CZunaWinView* other = OpenShownScore(folder.filePath("copy.zun"), QSize(300, 300));
            ASSERT_NE(other, nullptr);
            frame->ActivateChild(view->Frame());
            ASSERT_EQ(WindowZuna::instance, view);
            ScrollWithTheWheel(*other);
            ASSERT_EQ(WindowZuna::instance, view);
        },
        // The new-score wizard's preview, left with "Annuler".
        [&] {
            QTimer::singleShot(0, [] {
                if (auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget()))
                    ClickItem(*wizard, ui::kIdCancel);
            });
            ASSERT_TRUE(RunCommand(kCmdFileNew));
            QCoreApplication::processEvents();
            ASSERT_EQ(WindowZuna::instance, view);
        },
    };
    for (std::size_t i = 0; i < drawnLast.size(); ++i) {
        SCOPED_TRACE(i);
        drawnLast[i]();
        const std::vector<uint8_t> before = SavedBytes();
        Time* mark = MetronomeMarkOfMeasureOne();
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(HoldsFont(score, mark->GetNumbersFont()));
        EXPECT_TRUE(HoldsFont(score, mark->GetMusicFont()));
        EXPECT_TRUE(DocumentCheck::IsSound(*view->GetPool()));
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_EQ(ReopenedBytes(after), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
    EXPECT_TRUE(messages.empty());
}
