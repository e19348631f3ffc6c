// A page of the marks that the palette tools place, made by the insertions
// themselves at system-relative points as a click gives them and sized as the
// sizing drag leaves them, drawn by the page passes and kept as
// build/artifacts/placed-marks-page.png for a musician to look at: a tempo
// text on the page, dynamics under the violin, a crescendo and a diminuendo,
// an arpeggio before a treble chord, an octave line over the violin, a pedal
// line and pedal signs under the bass, a trill line over the violin, a coda
// sign, a mallet and arrow symbols, and staff texts.
#include "display/AnchorSheetHook.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/AnchorSheetQuery.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/SpannerSegments.h"
#include "model/marks/Trillo.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/LineMarkInsertion.h"
#include "tools/insert/SymbolTextInsertion.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kPlacedMarksPageTestPerSystem = 4;
constexpr int kViolin = 0;
constexpr int kPlacedMarksPageTestTreble = 1;
constexpr int kPlacedMarksPageTestBass = 2;

class PlacedMarksPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        InstallAnchorSheetQuery();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(
            kPlacedMarksPageTestPerSystem);
        ApplyAllPreferences(score->GetDocument());
        int index = 0;
        for (System* system : score->Systems())
            system->SetTop(system->GetTop() + kRoomAbove + kRoomBetween * index++);
    }
    void TearDown() override {
        SpannerSegments::ClearAll();
        AnchorSheetQuery::Install(nullptr);
        ScoreFixture::TearDown();
    }
    static constexpr int32_t kRoomAbove = 700;
    static constexpr int32_t kRoomBetween = 900;

    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int n) const {
        return score->MeasuresOf(n / kPlacedMarksPageTestPerSystem).at(n % kPlacedMarksPageTestPerSystem);
    }
    System* SystemOf(int n) const { return score->SystemAt(0, n / kPlacedMarksPageTestPerSystem); }
    SystemCrd Crd(int n) const { return SystemCrd(Doc(), score->PageAt(0), SystemOf(n)); }
    // The system-relative point of a click at x thousandths of measure n's
    // usable width and y thousandths of the line space below the staff's top line.
    Point Click(int n, int docStaff, int32_t x, int32_t y) {
        Measure* measure = At(n);
        Staff* staff = score->StaffAt(n / kPlacedMarksPageTestPerSystem, docStaff);
        const int32_t header = MeasureHeaderWidth(&port, measure, staff->GetLineSpace());
        return Point{measure->GetLeft() - SystemOf(n)->GetLeft() + header +
                         (measure->GetWidth() - header) * x / 1000,
                     staff->GetTop() + y * staff->GetLineSpace() / 1000};
    }
    // The measure staff under the click, as the dispatcher's hit test finds it.
    MeasureStaffCrd Under(int n, int docStaff) {
        return MeasureStaffCrd(Doc(), score->DocStaffAt(docStaff), score->PageAt(0), SystemOf(n), At(n),
                               score->StaffAt(n / kPlacedMarksPageTestPerSystem, docStaff),
                               score->MeasureStaffAt(At(n), docStaff));
    }
    void Notes() {
        for (int n = 0; n < 2 * kPlacedMarksPageTestPerSystem; ++n)
            for (int32_t x : {100, 350, 600, 850}) {
                ChordSpec violin, treble, bass;
                violin.x = treble.x = bass.x = x;
                violin.steps = {int16_t(4 + n % 3)};
                treble.docStaff = kPlacedMarksPageTestTreble;
                treble.steps = {int16_t(6 - n % 2)};
                bass.docStaff = kPlacedMarksPageTestBass;
                bass.steps = {int16_t(3 + (n + x / 250) % 3)};
                bass.direction = 0;
                if (n == 0 && x == 350) treble.steps = {1, 3, 5, 8}; // the arpeggiated chord
                score->Chord(&port, At(n), violin);
                score->Chord(&port, At(n), treble);
                score->Chord(&port, At(n), bass);
            }
    }
    void Dynamic(int n, int32_t x, int16_t kind) {
        const Point at = Click(n, kViolin, x, 6000);
        PlaceDynamic(&port, Under(n, kViolin), at.h, at.v, kind,
                     AcquireFontSymbol(&port, Doc(), DynamicGlyphName(kind).c_str()), nullptr);
    }
    void Symbol(int n, int docStaff, int32_t x, int32_t y, const char* glyph) {
        const Point at = Click(n, docStaff, x, y);
        CreateSimboloVario(&port, Under(n, docStaff), at.h, at.v, glyph, nullptr);
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

} // namespace

TEST_F(PlacedMarksPage, ThePlacedMarksAreKeptAsAnArtifact) {
    Notes();
    // "Allegro" on the page, above the first system.
    ZunaFont* bold = DocumentFontRel::AcquireFont(&port, Doc(), "Times New Roman", 294, 1);
    const Point tempo = Click(0, kViolin, -200, -4500);
    CreatePageText(&port, nullptr, Crd(0), tempo.h, tempo.v, bold, "Allegro moderato");
    // Dynamics under the violin: p, then f, then sfz.
    Dynamic(0, 50, 4);
    Dynamic(2, 50, 7);
    Dynamic(5, 300, 15);
    // A crescendo under the violin from p to f, and a diminuendo after it,
    // whose apex (the closed end) is its last point.
    Point at = Click(1, kViolin, 50, 5600);
    Hairpin* cresc = CreateHairpin(&port, Under(1, kViolin), at.h, at.v);
    cresc->SetEndOffset(Point{950, 5200});
    at = Click(3, kViolin, 100, 5600);
    Hairpin* dim = CreateHairpin(&port, Under(3, kViolin), at.h, at.v);
    dim->SetKind(Hairpin::kDiminuendo);
    dim->SetOffset(Point{900, 5600});
    dim->SetEndOffset(Point{100, 5200});
    // An arpeggio before the treble chord of the first measure.
    at = Click(0, kPlacedMarksPageTestTreble, 270, -500);
    Arpeggio* arpeggio = CreateArpeggio(&port, Under(0, kPlacedMarksPageTestTreble), at.h, at.v);
    arpeggio->SetBottomPoint(Point{arpeggio->GetTopPoint().h, 4500});
    // 8va over the violin at the start of the second system.
    at = Click(4, kViolin, 50, -2500);
    Ottava* octave = CreateOttava(&port, Under(4, kViolin), at.h, at.v, "_8vaSu_");
    ASSERT_NE(octave, nullptr);
    octave->SetEndOffset(Point{950, -2500});
    // The pedal held through the third measure of the bass, with the signs in the fourth.
    at = Click(2, kPlacedMarksPageTestBass, 50, 6500);
    Pedale* pedal = CreatePedale(&port, Under(2, kPlacedMarksPageTestBass), at.h, at.v);
    pedal->SetEndOffset(Point{950, 6500});
    Symbol(3, kPlacedMarksPageTestBass, 50, 6500, "_Pedale_");
    Symbol(3, kPlacedMarksPageTestBass, 800, 6500, "_FinePedale_");
    // A trill over the violin in the sixth measure.
    at = Click(5, kViolin, 350, -2000);
    Trillo* trill = CreateTrillo(&port, Under(5, kViolin), at.h, at.v, "_Trillo_");
    ASSERT_NE(trill, nullptr);
    trill->SetEndOffset(Point{950, -2000});
    // A coda sign over the last measure, a mallet and arrows on the treble.
    Symbol(7, kViolin, 0, -2500, "_SimboloCoda_");
    Symbol(6, kPlacedMarksPageTestTreble, 100, -2000, "_Mazza2_");
    Symbol(6, kPlacedMarksPageTestTreble, 500, -2000, "_FreccaSu_");
    Symbol(6, kPlacedMarksPageTestTreble, 800, -2000, "_FrecciaGiu_");
    // Staff texts: "dolce" on the treble, "rit." on every staff.
    ZunaFont* italic = DocumentFontRel::AcquireFont(&port, Doc(), "Times New Roman", 252, 2);
    at = Click(4, kPlacedMarksPageTestTreble, 50, 6000);
    CreateStaffText(&port, Crd(4), at.h, at.v, italic, "dolce", nullptr);
    DocumentFontRel::AddReference(italic);
    at = Click(7, kViolin, 300, -2500);
    CreateStaffTextAllStaves(&port, Crd(7), at.h, at.v, italic, "rit.", nullptr);

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    SetDrawContext(&port, Doc(), page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/placed-marks-page.png"));
    // Every placed dynamics mark, arpeggio and free symbol shows where it is laid out.
    const std::vector<NamedObject> marks = GlyphStaffSymbolsOf(page);
    EXPECT_EQ(marks.size(), 10u);
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, marks), std::vector<std::string>{});
}
