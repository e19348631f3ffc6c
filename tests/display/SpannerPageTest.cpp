// A page of spanning symbols, each running over the break between the two
// systems of the page, drawn by the page passes on a window surface and kept
// as build/artifacts/spanner-page.png for a musician to look at: a repeat
// ending above the violin, a trill line under the ending, an octave line above
// the treble staff, a crescendo between the piano's staves, a pedal line under
// the bass and an octave line below it. The window sheet draws each symbol once per pass and
// files its rectangles through its first anchor only.
#include "display/AnchorSheetHook.h"
#include "display/DrawnSpannerSets.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/Trillo.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class SpannerPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        InstallAnchorSheetQuery();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(kPerSystem);
        ApplyAllPreferences(score->GetDocument());
        // Room above each system for the ending and the trill, and below it
        // for the pedal and the octave line under the bass.
        int index = 0;
        for (System* system : score->Systems())
            system->SetTop(system->GetTop() + kRoomAbove + kRoomBetween * index++);
    }
    void TearDown() override {
        SpannerSegments::ClearAll();
        AnchorSheetQuery::Install(nullptr);
        ScoreFixture::TearDown();
    }
    static constexpr int kPerSystem = 4;
    static constexpr int32_t kRoomAbove = 500;
    static constexpr int32_t kRoomBetween = 900;

    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int n) const { return score->MeasuresOf(n / kPerSystem).at(n % kPerSystem); }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, Doc(), name); }
    // Anchors in the staff's measure staves from the first to the last measure of the score.
    template <class Mark, class Rel, class Symbol>
    std::vector<Mark*> Anchor(Symbol* symbol, int first, int last, int docStaff) {
        std::vector<Mark*> marks;
        for (int n = first; n <= last; ++n) {
            auto* mark = new Mark();
            MeasureStaffMeasStaffSymRel::Link(score->MeasureStaffAt(At(n), docStaff), mark);
            Rel::Link(symbol, mark);
            marks.push_back(mark);
        }
        return marks;
    }
    // A few quarter notes in each measure of the violin and the treble, so
    // that the symbols stand in music.
    void Notes() {
        for (int n = 0; n < 2 * kPerSystem; ++n)
            for (int32_t x : {100, 350, 600, 850}) {
                ChordSpec violin, treble;
                violin.x = treble.x = x;
                violin.steps = {int16_t(4 + n % 3)};
                treble.docStaff = 1;
                treble.steps = {int16_t(6 - n % 2)};
                score->Chord(&port, At(n), violin);
                score->Chord(&port, At(n), treble);
            }
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(SpannerPage, SpanningSymbolsOverASystemBreakAreKeptAsAnArtifact) {
    Notes();
    // A first-time bar over the last two measures of the first system and
    // the first of the second.
    Endings* ending = nullptr;
    Endings::ApplyText(&port, At(2), At(4), "1.", &ending);
    ending->SetOffset(Point{ending->GetOffset().h, -700});
    // A trill from the last measure of the first system into the second.
    auto* trill = new Trillo(Glyph(Trillo::kSignName), Glyph(Trillo::kWaveName), 200, -1800, 500, -1800);
    std::vector<NamedObject> firstAnchors;
    firstAnchors.emplace_back("trill", Anchor<MarkTrillo, TrilloMarkTrilloRel>(trill, 3, 4, 0).front());
    // A crescendo between the piano's staves over the break.
    auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 6000);
    firstAnchors.emplace_back("crescendo",
                              Anchor<MarkHairpin, HairpinMarkHairpinRel>(hairpin, 2, 5, 1).front());
    // An 8va over the treble staff and an 8vb under the bass.
    auto* above = new Ottava(Glyph("_8vaSu_"), Ottava::kOttavaAlta, 100, -2200, 800, -2200);
    firstAnchors.emplace_back("8va", Anchor<MarkOttava, OttavaMarkOttavaRel>(above, 1, 5, 1).front());
    auto* below = new Ottava(Glyph("_8vaGiu_"), Ottava::kOttavaBassa, 300, 9000, 500, 9000);
    firstAnchors.emplace_back("8vb", Anchor<MarkOttava, OttavaMarkOttavaRel>(below, 2, 6, 2).front());
    // The pedal held over the break.
    auto* pedal = new Pedale(200, 6500, 900, 6500);
    firstAnchors.emplace_back("pedal", Anchor<MarkPedale, PedaleMarkPedaleRel>(pedal, 3, 4, 2).front());

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, Doc(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/spanner-page.png"));
    // Each line shows on both systems, in every rectangle its first anchor files.
    for (const NamedObject& anchor : firstAnchors) {
        RectList rects;
        anchor.second->AddBoundsToRegion(&port, page, rects, nullptr);
        EXPECT_GE(rects.size(), 2u) << anchor.first;
    }
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, firstAnchors), std::vector<std::string>{});
}

// Every anchor reaches the sheet; the symbol is drawn by the first of the
// pass and its rectangles come with the first anchor filed.
TEST_F(SpannerPage, TheSheetDrawsASymbolOnceAndFilesItsPiecesOnce) {
    auto* pedal = new Pedale(200, 6500, 900, 6500);
    const std::vector<MarkPedale*> marks = Anchor<MarkPedale, PedaleMarkPedaleRel>(pedal, 1, 5, 2);
    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    ClearMarkSets();
    RectList before;
    marks[2]->AddBoundsToRegion(&port, page, before, &sheet);
    EXPECT_EQ(before.size(), 2u);
    for (MarkPedale* mark : marks)
        sheet.Insert(page, mark, true);
    RectList after;
    marks[2]->AddBoundsToRegion(&port, page, after, &sheet);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(Pedale::ClassPieces().Count(), 2u);
    ClearMarkSets();
}

} // namespace
