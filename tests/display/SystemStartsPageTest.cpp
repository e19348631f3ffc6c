// A page after its measures were dealt two to a system, drawn by the page
// passes and kept as build/artifacts/system-starts-page.png for a musician to
// look at: every system starts with the clef and the key in force on every
// staff; the violin's clef change to bass in measure 2 shows as the bass clef
// at the later starts, and its key change to one flat in measure 5 as the
// key of the later starts.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr uint8_t kSystemStartsPageTestBass = 2;
constexpr int kSystems = 3;
constexpr int kSystemStartsPageTestPerSystem = 3;

class SystemStartsPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 200;
        port.SetHDC(&surface.dc);
        score.emplace().AllPreferences(&port);
        ApplyAllPreferences(score->GetDocument());
        score->SystemWidth(Document::_pageWidth - ScoreBuilder::kLeftMargin - ScoreBuilder::kMargin)
            .Pages({kSystems})
            .Staves(&port)
            .Measures(kSystemStartsPageTestPerSystem);
        ApplyAllPreferences(score->GetDocument());
    }
    Measure* At(int index) {
        return score->MeasuresOf(index / kSystemStartsPageTestPerSystem)
            .at(index % kSystemStartsPageTestPerSystem);
    }
    MeasureStaff* Cell(int index, int docStaff) { return score->MeasureStaffAt(At(index), docStaff); }
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    void Key(int index, int docStaff, int clef, int previous, int key) {
        const std::string name = ClafSignature::GlyphName(clef, previous, key);
        FontSymbol* glyph = ClafSignature::NameShowsSomething(name) ? Glyph(name) : nullptr;
        MeasureStaffMeasStaffSymRel::NewClafSignature(Cell(index, docStaff), glyph, 100, 0,
                                                      static_cast<int8_t>(key), 0);
    }

    Surface surface{1700, 2200};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(SystemStartsPage, SystemStartsAfterTwoMeasuresASystemAreKeptAsAnArtifact) {
    Document* document = score->GetDocument();
    MemoryManager::Instance()->BeginEdit();
    for (int index = 0; index < kSystems * kSystemStartsPageTestPerSystem;
         index += kSystemStartsPageTestPerSystem)
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
            const uint8_t clef =
                staff == 2 || (staff == 0 && index > 0) ? kSystemStartsPageTestBass : ClafKinds::kTreble;
            score->Clef(&port, At(index), staff, clef);
            const int key = staff == 0 && index > 3 ? -1 : 2;
            Key(index, staff, clef, 0, key);
        }
    MeasureStaffMeasStaffSymRel::NewMovingClaf(
        Cell(1, 0), Glyph(ClafKinds::GlyphName(kSystemStartsPageTestBass)), kSystemStartsPageTestBass, 0, 80,
        500, ClafKinds::Y(kSystemStartsPageTestBass));
    Key(4, 0, kSystemStartsPageTestBass, 2, -1);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(score->PageAt(0));
    SetDrawContext(&port, document, score->PageAt(0), &sheet);
    SetMeasuresPerSystem(&port, &sheet, document, 1, kSystems * kSystemStartsPageTestPerSystem, 2);
    ShiftSystemsToLeftMargin(document);
    RefreshSystemStartSymbols(document);
    UpdateFirstSystemIndents(&port, document);
    MemoryManager::Instance()->EndEdit();

    Page* page = score->PageAt(0);
    SetDrawContext(&port, document, page, &sheet);
    surface.Clear();
    DrawPage();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/system-starts-page.png"));
    // Every system of the page begins with a clef and a key signature on each
    // staff, and each of them (and the clef change) shows where it is laid out.
    const std::vector<NamedObject> symbols = GlyphStaffSymbolsOf(page);
    for (int system = 1; system <= kSystems; ++system)
        for (int staff = 1; staff <= ScoreBuilder::kStaffCount; ++staff) {
            const std::string at = " " + std::to_string(system) + ".1." + std::to_string(staff);
            for (const char* kind : {"StaticClaf", "ClafSignature"})
                EXPECT_EQ(std::count_if(symbols.begin(), symbols.end(),
                                        [&](const NamedObject& symbol) { return symbol.first == kind + at; }),
                          1)
                    << kind << at;
        }
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, symbols), std::vector<std::string>{});
}

} // namespace
