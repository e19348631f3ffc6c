// A page made by the tempo, coda, endings and connection commands, drawn by
// the page passes and kept as build/artifacts/tempo-repeat-page.png for a
// musician to look at: metronome marks at their beats and the tempo given
// back after a stretch, repeat instructions at the ends of their measures,
// a first ending that runs over the end of the first system into the
// second and a second ending after it, and the score's staves joined by a
// bracket, a brace and a line.
#include "display/AnchorSheetHook.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "model/marks/Endings.h"
#include "model/notes/Coda.h"
#include "model/notes/Time.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Connection.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/insert/CodaInsertion.h"
#include "tools/insert/EndInsertion.h"
#include "tools/insert/TimeInsertion.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

class TempoRepeatPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        InstallAnchorSheetQuery();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
        // Room above the first system for the tempo marks and the endings.
        for (System* system : score->Systems()) {
            system->SetTop(system->GetTop() + kRoomAbove);
            for (Measure* measure : score->MeasuresOf(system == score->Systems()[0] ? 0 : 1)) {
                measure->SetBeats(4);
                measure->SetBeatUnit(4);
            }
        }
    }
    static constexpr int32_t kRoomAbove = 400;

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(TempoRepeatPage, TempoMarksCodasEndingsAndConnectionsAreKeptAsAnArtifact) {
    Document* document = score->GetDocument();
    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, document, page, &sheet);

    using namespace TimeInsertion;
    // Quarter = 96 for the whole piece, quarter = 72 in measure 2, 96 again from measure 3.
    InsertMeasureTime(&port, &sheet, document, 1, 8, 1, 4, 96, kMetronome, 0, 0);
    InsertMeasureTime(&port, &sheet, document, 2, 2, 1, 4, 72, kMetronome, 0, 0);
    // A rallentando over the last two measures plays beat by beat (its mark is not drawn).
    InsertMeasureTime(&port, &sheet, document, 7, 8, 1, 4, 0, kTempoChange, 96, 60);
    CodaInsertion::InsertCoda(&port, &sheet, document, page, 9, 1);  // "Segno"
    CodaInsertion::InsertCoda(&port, &sheet, document, page, 10, 7); // "Fine"
    CodaInsertion::InsertCoda(&port, &sheet, document, page, 6, 8);  // "D.S. al fine"
    ASSERT_TRUE(EndInsertion::InsertEnding(&port, document, page, 4, 5, "1.", &sheet));
    ASSERT_TRUE(EndInsertion::InsertEnding(&port, document, page, 6, 6, "2.", &sheet));
    // The violin's own bracket goes; one bracket over the three staves, and a
    // line beside it; the piano keeps its brace.
    for (size_t i = 0; i < score->Systems().size(); ++i) {
        System* system = score->Systems()[i];
        Staff* violin = score->StaffAt(int(i), 0);
        Staff* bass = score->StaffAt(int(i), 2);
        ConnectStaves(&port, &sheet, document, system, violin, violin, Connection::kBracket);
        ConnectStaves(&port, &sheet, document, system, violin, bass, Connection::kBracket);
        ConnectStaves(&port, &sheet, document, system, violin, bass, Connection::kLine);
        int signs = 0;
        for (Connection* connection : Children<ConnSystemRel>(system))
            signs += connection != nullptr;
        EXPECT_EQ(signs, 3);
    }

    // The window draws the page anew, as after the commands' redraw.
    WindowSheet window(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    window.SetPage(page);
    SetDrawContext(&port, document, page, &window);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/tempo-repeat-page.png"));
    // Every connection and every coda text shows where it is laid out.
    std::vector<NamedObject> shown;
    for (System* system : score->Systems()) {
        for (Connection* connection : Children<ConnSystemRel>(system))
            shown.emplace_back("connection", connection);
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* coda = dynamic_cast<Coda*>(symbol)) shown.emplace_back(coda->GetText(), coda);
    }
    EXPECT_EQ(shown.size(), 3u * score->Systems().size() + 3u);
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, shown), std::vector<std::string>{});
}

} // namespace
