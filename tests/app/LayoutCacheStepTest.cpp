// A click that the program refuses leaves the edit before it to Undo, even
// when the refused click draws the score again: the layout values the drawing
// measures (a slur's height, a sign's place, a glyph's box) do not make a
// step of a click that changed nothing.
#include "MarkedPage.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ViewPixels.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "display/PageRefiling.h"
#include "midi/TimelineCheck.h"
#include "model/notes/ChordSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

class LayoutCacheStepTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        document = view->WindowZuna::GetDocument();
    }
    // A pixel on the first chord of the score, by the chord's own hit test.
    QPoint OnFirstChord() {
        ChordSymbol* chord = FirstChordSymbol(document);
        if (!chord) return QPoint(-1, -1);
        return FirstPixelWhere(view, [&](int32_t h, int32_t v) {
            return chord->HitTest(view->GetPort(), view->GetPage(), h, v);
        });
    }

    std::string Fault() {
        const char* fault = DocumentCheck::FirstFault(*view->GetPool());
        if (fault) return fault;
        const std::vector<std::string> faults = TimelineCheck::Faults(document);
        return faults.empty() ? std::string() : faults.front();
    }

    CZunaWinView* view = nullptr;
    Document* document = nullptr;
};

// A step in which every measure staff and then the
// whole window are drawn again, and nothing else happens, changes nothing.
TEST_F(LayoutCacheStepTest, DrawingTheScoreInAStepMakesNoStep) {
    const std::vector<uint8_t> opened = SavedBytes();
    MemoryManager* manager = MemoryManager::Instance();
    manager->BeginEdit();
    {
        BorrowedDeviceContext bracket(*view);
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        RedrawMeasureStaff(cell);
        view->Redraw();
    }
    EXPECT_FALSE(manager->EndEdit());
    EXPECT_TRUE(SavedBytes() == opened);
}

} // namespace
