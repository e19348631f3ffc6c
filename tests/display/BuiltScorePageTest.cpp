// The first page of a test-support score (a violin staff with a bracket and a
// piano pair with a brace, measures with bar numbers) drawn by the page passes
// on a window surface, kept as build/artifacts/score-page.png for a person to
// look at, and checked for the staff lines where the model puts them.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class BuiltScorePage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({3, 2}).Preferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
        score->IndentFirstSystems(&port);
    }

    // The device row of a page-unit height.
    int Device(int32_t v) {
        port.ScaleToDevice(v);
        return v;
    }

    Surface surface{620, 880};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(BuiltScorePage, TheFirstPageDrawsItsStavesWhereTheModelPutsThem) {
    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/score-page.png"));

    // The top line of the first system's violin staff crosses the page: a run of
    // ink along its row, between the system's left and right ends.
    System* system = score->SystemAt(0, 0);
    Staff* violin = score->StaffAt(0, 0);
    const int row = Device(system->GetTop() + violin->GetTop());
    int inked = 0;
    for (int x = 0; x < surface.image.width(); ++x)
        for (int dy = -1; dy <= 1; ++dy)
            if (surface.Ink(x, row + dy)) {
                ++inked;
                break;
            }
    EXPECT_GT(inked, surface.image.width() / 3) << "row " << row;
    EXPECT_GT(surface.InkCount(), 5000);
}

} // namespace
