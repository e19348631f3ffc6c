// The ledger-line preview under the note tool: shown only where a note would
// need ledger lines, taken away elsewhere, and the staff under a page point.
#include "tools/drag/InsertionHighlight.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/staves/Staff.h"
#include "support/ClickWindow.h"
#include "tools/drag/NoteDrag.h"

#include <gtest/gtest.h>

namespace {

class InsertionHighlightTest : public ClickWindowTest {
protected:
    void TearDown() override {
        EraseInsertionHighlight(window.get());
        ClickWindowTest::TearDown();
    }
};

TEST_F(InsertionHighlightTest, LedgerLinesShowOnlyWhereANoteWouldNeedThem) {
    Staff* staff = score->StaffAt(0, 0);
    System* system = score->SystemAt(0, 0);
    const int32_t x = window->GetPage()->GetLeftMargin() + 3000;
    auto pageY = [&](int16_t step) { return system->GetTop() + NoteDrag::HeadYOfStep(staff, step); };
    System* found = nullptr;
    EXPECT_EQ(FindStaffAtPoint(score->GetDocument(), window->GetPage(), x, pageY(5), found), staff);
    EXPECT_EQ(found, system);
    struct Case {
        int16_t step;
        bool shown;
    };
    // Steps 1 to 9 lie on the five lines and between them, 0 and 10 just outside; -1 and 11 need a ledger
    // line.
    const Case cases[] = {{5, false}, {11, true}, {10, false}, {-1, true}, {0, false}, {12, true}};
    for (const Case& c : cases) {
        ShowInsertionHighlight(window.get(), x, pageY(c.step));
        EXPECT_EQ(InsertionHighlightShown(), c.shown) << c.step;
    }
    EraseInsertionHighlight(window.get());
    EXPECT_FALSE(InsertionHighlightShown());
}

} // namespace
