// A click with the arrow in the editor's view selects the symbol under it:
// the marked area of the window becomes the symbol's drawing, which the
// commands on the marked area then read.
#include "ShellFixture.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/VoiceSymbolSelections.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/Surface.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

class ArrowClickTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("rest.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 2, 2, [](ScoreBuilder& score) {
            Surface surface(64, 64);
            WinPort port(nullptr, 1500, 1500, 72, 72);
            port._zoomRatio = 100;
            port.SetHDC(&surface.dc);
            RestSpec rest;
            rest.x = 300;
            score.Rest(&port, score.MeasuresOf(0).at(0), rest);
            ChordSpec chord;
            chord.x = 600;
            chord.steps = {3, 5};
            score.Chord(&port, score.MeasuresOf(0).at(0), chord);
        }));
        // Kept for a person to open in the editor and click on.
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        QFile::remove(QString(ZUNA_TEST_ARTIFACTS) + "/arrow-click.zun");
        QFile::copy(path, QString(ZUNA_TEST_ARTIFACTS) + "/arrow-click.zun");
    }
    // The rest of the first measure of the opened score.
    static Pause* FirstRest(Document* document) {
        Page* page = Children<DocumentPageRel>(document).Next();
        System* system = Children<PageSystemRel>(page).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* rest = dynamic_cast<Pause*>(symbol)) return rest;
        return nullptr;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

TEST_F(ArrowClickTest, AClickWithTheArrowSelectsTheRestUnderIt) {
    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    Pause* rest = FirstRest(view->WindowZuna::GetDocument());
    ASSERT_NE(rest, nullptr);
    // A page point inside the rest, by its own hit test.
    RectList rects;
    rest->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
    ASSERT_FALSE(rects.empty());
    // A device pixel of the view whose page point, as the view converts a
    // click, lies inside the rest by its own hit test.
    QPoint at(-1, -1);
    for (int py = 0; py < view->viewport()->height() && at.x() < 0; ++py)
        for (int px = 0; px < view->viewport()->width(); ++px) {
            int32_t h = px + view->HorizontalPosition() * view->HorizontalStep();
            int32_t v = py + view->VerticalPosition() * view->VerticalStep();
            view->GetPort()->ScaleFromDevice(h);
            view->GetPort()->ScaleFromDevice(v);
            if (h < rects[0].left || h > rects[0].right || v < rects[0].top || v > rects[0].bottom) continue;
            if (rest->HitTest(view->GetPort(), view->GetPage(), h, v)) {
                at = QPoint(px, py);
                break;
            }
        }
    ASSERT_GE(at.x(), 0);
    // The press starts the rest's drag; the release, nothing moved, makes it a click.
    ASSERT_TRUE(PressToDrag(view->viewport(), QPointF(at), "the rest"));
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(at), Qt::NoButton);

    ASSERT_NE(view->GetPort()->GetSelection(), nullptr);
    // A command on the marked area draws on the view's device context, as the commands do.
    BorrowedDeviceContext borrowed(*view);
    DrawnObjectCache::Flush();
    EditRange::SetToCurrentPage(view);
    Selection selected = SelectVoiceSymbols(DocStaffCrd(nullptr, nullptr), 1);
    std::vector<VoiceSymbol*> symbols;
    for (ListElem* element : SelectionIterator(selected))
        symbols.push_back(static_cast<VoiceSymbolElement*>(element)->GetCrd()->GetVoiceSymbol());
    EXPECT_EQ(symbols, std::vector<VoiceSymbol*>{rest});
    DrawnObjectCache::Flush();
    EditRange::Reset();
}
