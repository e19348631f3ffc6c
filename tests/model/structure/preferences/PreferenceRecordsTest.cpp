// The page and measure preference records: their values in a new document,
// the lookup by class name, Apply into the program-wide variables, setters
// undone with their step, the font setter forms, and the check that a loaded
// document's records hold values the drawing accepts.
#include "model/marks/ZunaFont.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

// Gives each test a fresh one-page document that carries both preference records. The document
// comes from a temporary ScoreBuilder and stays usable after that builder is gone, so the three
// pointers hold for the whole test.
class PreferenceRecordsTest : public ScoreFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, and the program settings are reset before the document is
        // built: a new measure record takes its numbering mode from the bar-number setting, so a
        // value left by another test could change the 4 expected below.
        ScoreFixture::SetUp();
        SetProgramSettingsDefaults();
        doc = ScoreBuilder().Pages({1}).Preferences().GetDocument();
        measure = DocumentPreferencesRel::Get<MeasurePreferences>(doc);
        page = DocumentPreferencesRel::Get<PagePref>(doc);
    }
    Document* doc = nullptr;
    MeasurePreferences* measure = nullptr;
    PagePref* page = nullptr;
};

TEST_F(PreferenceRecordsTest, ANewDocumentsRecordsHoldTheNewDocumentValues) {
    EXPECT_STREQ(measure->GetClassName(), "MeasurePreferences");
    EXPECT_STREQ(page->GetClassName(), "PagePref");
    // The order counts here: the measure record is linked to the document before the page record.
    EXPECT_EQ(ChildrenOf<DocumentPreferencesRel>(doc), (std::vector<ClassPreferences*>{measure, page}));
    const std::vector<int32_t> measureValues = {
        measure->GetNumberingMode(),      measure->GetFrame(),
        measure->GetFirstNumbered(),      measure->GetStartChoice(),
        measure->GetFirstMeasureNumber(), measure->GetNumberingStep(),
        measure->GetThinBarlineWidth(),   measure->GetThickBarlineWidth(),
        measure->GetDoubleBarlineGap(),   measure->GetNumberXOffset(),
        measure->GetNumberDistance(),     measure->GetAlignment(),
        measure->GetKeyTranspose(),       measure->GetKeyDirection(),
        measure->GetKeyStaves(),          measure->GetKeyMode(),
        measure->GetBarlineFormat()};
    // The numbers stand in the order of the getters above, so a getter added or moved there needs
    // the same move here. For example, the fourth value, 35, is the start choice and the eighth,
    // 42, the thick barline width.
    EXPECT_EQ(measureValues, (std::vector<int32_t>{4, 1, 2, 35, 1, 1, 1, 42, 40, 0, 300, 1, 1, 1, 4, 5, 7}));
    const std::vector<int32_t> pageValues = {
        page->GetPageHeight(),     page->GetPageWidth(),      page->GetInstrumentNameGap(),
        page->GetMeterNoteGap(),   page->GetNoteBarlineGap(), page->GetReserved48(),
        page->GetBarlineClefGap(), page->GetClefKeyGap(),     page->GetKeyMeterGap(),
        page->GetNamePlacement(),  page->GetNamePages(),      page->GetShiftFirstSystem()};
    EXPECT_EQ(pageValues, (std::vector<int32_t>{16791, 11865, 50, 200, 0, 50, 100, 100, 100, 1, 1, 0}));
}

// Only 0 switches the numbering mode to 6. The setting is tested for being nonzero and not for its
// sign, so -1 gives 4 just as 1 does.
TEST_F(PreferenceRecordsTest, BarNumbersOfANewDocumentFollowTheProgramSetting) {
    const struct {
        int16_t setting;
        int8_t mode;
    } cases[] = {{1, 4}, {0, 6}, {-1, 4}};
    for (const auto& c : cases) {
        SetPrefBarNumbersOn(c.setting);
        // The values are made without a document or a font; a null font is accepted here, and the
        // mode is read from the program setting at the time of the call.
        EXPECT_EQ(MeasurePreferences::NewDocumentValues(nullptr).numberingMode, c.mode) << c.setting;
    }
}

// The comparison is exact: a shorter name, a longer name and one in other case each stop the
// program instead of returning null. A caller must therefore pass a name that the document really
// holds.
TEST_F(PreferenceRecordsTest, RecordsAreFoundByTheirWholeName) {
    EXPECT_EQ(DocumentPreferencesRel::GetPreferences(doc, "PagePref"), page);
    EXPECT_EQ(DocumentPreferencesRel::GetPreferences(doc, "MeasurePreferences"), measure);
    // A null document or class name is caught by its own assertion, while an unknown name reaches
    // the later one on "cp". The expected text also pins the place of each assertion, so moving
    // code above them in DocumentPreferencesRel changes these rows.
    const struct {
        std::function<void()> call;
        const char* expression;
        int line;
    } cases[] = {
        {[&] { DocumentPreferencesRel::GetPreferences(doc, "Page"); }, "cp", 22},
        {[&] { DocumentPreferencesRel::GetPreferences(doc, "PagePrefs"); }, "cp", 22},
        {[&] { DocumentPreferencesRel::GetPreferences(doc, "pagepref"); }, "cp", 22},
        {[&] { DocumentPreferencesRel::GetPreferences(nullptr, "PagePref"); }, "doc", 17},
        {[&] { DocumentPreferencesRel::GetPreferences(doc, nullptr); }, "className", 18},
    };
    // A death test runs the call in a child process, so the loop goes on after each stop and the
    // document here is unchanged.
    for (const auto& c : cases)
        EXPECT_DEATH(c.call(), AssertionText(c.expression, "DocumentPreferencesRel", c.line)) << c.line;
}

TEST_F(PreferenceRecordsTest, ApplyCopiesTheRecordsIntoTheProgramWideVariables) {
    // Values that Apply must overwrite are planted first. Without them the test could pass on what
    // an earlier test left behind; the 33 must come out as 0 in the list below, which shows that
    // Apply resets the digit height although no getter of the record supplies it.
    gMeasureDrawing.digitHeight = 33;
    Document::_pageHeight = Document::_pageWidth = 0;
    ApplyAllPreferences(doc);
    EXPECT_EQ(Document::_pageHeight, 16791);
    EXPECT_EQ(Document::_pageWidth, 11865);
    const MeasureDrawingSettings& m = gMeasureDrawing;
    const std::vector<int32_t> measureApplied = {m.numberingMode,        m.frame,
                                                 m.firstNumberedMeasure, m.numberingBase,
                                                 m.numberingStep,        m.alignment,
                                                 m.startChoice,          m.numberXOffset,
                                                 m.numberDistance,       m.thinBarlineWidth,
                                                 m.thickBarlineWidth,    m.doubleBarlineGap,
                                                 m.digitHeight,          gFirstMeasureNumber};
    // The order is that of the drawing variables above and not that of the record's getters. The
    // start choice 35 comes seventh here but fourth in the record, and the last value is the
    // separate variable gFirstMeasureNumber.
    EXPECT_EQ(measureApplied, (std::vector<int32_t>{4, 1, 2, 1, 1, 1, 35, 0, 300, 1, 42, 40, 0, 1}));
    const PageLayoutSettings& p = gPageLayout;
    const std::vector<int32_t> pageApplied = {p.meterNoteGap, p.noteBarlineGap, p.barlineClefGap,
                                              p.clefKeyGap,   p.keyMeterGap,    p.shiftFirstSystem,
                                              p.namePages,    p.namePlacement};
    EXPECT_EQ(pageApplied, (std::vector<int32_t>{200, 0, 100, 100, 100, 0, 1, 1}));
}

TEST_F(PreferenceRecordsTest, ADocumentWithoutARecordKeepsNoFontOfAnotherDocument) {
    // Fonts published by a document that has gone: stale addresses.
    auto* stale = reinterpret_cast<ZunaFont*>(uintptr_t{0x10});
    gNoteSymbols.tupletFont = stale;
    gScoreSymbols.codaFont = stale;
    gMeasureDrawing.numberFont = stale;
    // This document is made directly, without the builder's Preferences() step, so there is no
    // record whose Apply could replace the fonts. ApplyAllPreferences has to clear them itself,
    // and must do so without reading through the old addresses.
    Document* bare = New<Document>();
    ApplyAllPreferences(bare);
    EXPECT_EQ(gNoteSymbols.tupletFont, nullptr);
    EXPECT_EQ(gScoreSymbols.codaFont, nullptr);
    EXPECT_EQ(gMeasureDrawing.numberFont, nullptr);
}

// Setters change the records, and the drawing sees a change only once Apply has copied it. Undo
// and Redo are therefore each followed by ApplyAllPreferences before the program-wide variables
// are read.
TEST_F(PreferenceRecordsTest, AChangeIsUndoneWithItsStepAndReappliedAfterwards) {
    ApplyAllPreferences(doc);
    Manager().BeginEdit();
    ClassPreferences* found = DocumentPreferencesRel::GetPreferences(doc, "MeasurePreferences");
    auto* record = static_cast<MeasurePreferences*>(found);
    // The constant is 5, as the check after the step shows.
    record->SetNumberingMode(MeasurePreferences::kNumberEverySystem);
    record->SetNumberingStep(5);
    record->SetFirstMeasureNumber(0);
    // -70000 does not fit in 16 bits, so getting it back from the drawing variable shows that the
    // offset is kept wider than that on the whole way. The first measure number 0 set above is
    // likewise kept and not taken as unset.
    record->SetNumberXOffset(-70000);
    // Apply on one record copies that record alone, so the page needs its own call before the step
    // ends.
    record->Apply();
    page->SetPageHeight(20000);
    page->Apply();
    Manager().EndEdit();
    EXPECT_EQ(gMeasureDrawing.numberingMode, 5);
    EXPECT_EQ(gMeasureDrawing.numberingStep, 5);
    EXPECT_EQ(gMeasureDrawing.numberXOffset, -70000);
    EXPECT_EQ(gFirstMeasureNumber, 0);
    EXPECT_EQ(Document::_pageHeight, 20000);

    Manager().Undo();
    // The records are checked before anything is reapplied, which proves that the step itself
    // restored them. Both records changed within one step, so one Undo takes back both.
    EXPECT_EQ(record->GetNumberingStep(), 1);
    EXPECT_EQ(page->GetPageHeight(), 16791);
    ApplyAllPreferences(doc);
    EXPECT_EQ(gMeasureDrawing.numberingMode, 4);
    EXPECT_EQ(gMeasureDrawing.numberingStep, 1);
    EXPECT_EQ(gMeasureDrawing.numberXOffset, 0);
    EXPECT_EQ(gFirstMeasureNumber, 1);
    EXPECT_EQ(Document::_pageHeight, 16791);

    Manager().Redo();
    ApplyAllPreferences(doc);
    EXPECT_EQ(gMeasureDrawing.numberingStep, 5);
}

// Values too large for a field lose their upper bits without a stop. 0x104 keeps its low byte, 4;
// 0x10003 keeps its low sixteen bits, 3; and 70000 becomes 70000 - 65536 = 4464. Callers that need
// a range check must make it before the call.
TEST_F(PreferenceRecordsTest, SettersStoreAtTheFieldsWidth) {
    measure->SetNumberingMode(0x104);
    measure->SetNumberingStep(0x10003);
    measure->SetNumberDistance(-5);
    page->SetNamePlacement(70000);
    page->SetShiftFirstSystem(0x101);
    EXPECT_EQ(measure->GetNumberingMode(), 4);
    EXPECT_EQ(measure->GetNumberingStep(), 3);
    EXPECT_EQ(measure->GetNumberDistance(), -5);
    EXPECT_EQ(page->GetNamePlacement(), 70000 - 65536);
    EXPECT_EQ(page->GetShiftFirstSystem(), 1);
}

TEST_F(PreferenceRecordsTest, FontSetters) {
    ZunaFont* courier = New<ZunaFont>();
    ZunaFont* times = New<ZunaFont>();
    // Guarded form: a first font is stored, the font held again changes nothing.
    measure->SetFont(courier);
    EXPECT_EQ(measure->GetFont(), courier);
    Manager().BeginEdit();
    measure->SetFont(courier);
    Manager().EndEdit();
    EXPECT_EQ(measure->GetFont(), courier);
    // Storing form: the new font replaces the held one, whose reference stays.
    page->SetInstrumentNameFont(courier);
    page->SetInstrumentNameFont(times);
    EXPECT_EQ(page->GetInstrumentNameFont(), times);
    ApplyAllPreferences(doc);
    // Apply hands over the pointer itself: the drawing variable and the record then share one font
    // object. That is why the variables must be cleared when a document without records is
    // applied.
    EXPECT_EQ(gMeasureDrawing.numberFont, courier);
    EXPECT_EQ(gPageLayout.instrumentNameFont, times);
}

// A numbering step must be at least 1 and a frame must lie from 1 to 3. The page record keeps its
// valid starting values throughout, so the answer of the whole document follows the measure record
// alone.
TEST_F(PreferenceRecordsTest, ALoadableDocumentHasNoStepOf0AndNoUnknownFrame) {
    const struct {
        int16_t step;
        int8_t frame;
        bool loadable;
    } cases[] = {{1, 1, true},   {7, 3, true},  {1, 2, true}, {0, 1, false},
                 {-2, 1, false}, {1, 0, false}, {1, 4, false}};
    for (const auto& c : cases) {
        // The setters accept the bad values, such as step 0 or frame 4; only IsValid and
        // IsLoadable judge them.
        measure->SetNumberingStep(c.step);
        measure->SetFrame(c.frame);
        EXPECT_EQ(measure->IsValid(), c.loadable) << c.step << " " << int(c.frame);
        EXPECT_EQ(doc->IsLoadable(), c.loadable) << c.step << " " << int(c.frame);
    }
}

// Both limits are inclusive: 1 x 1 and a page of kMostPageSize in both directions load, while 0 or
// one unit above the limit does not. Height and width are judged separately, so one bad side is
// enough to refuse the document.
TEST_F(PreferenceRecordsTest, ALoadablePageIsOfAPositiveSizeNoLargerThanTheLargestPage) {
    const struct {
        int32_t height, width;
        bool loadable;
    } cases[] = {{16791, 11865, true},
                 {PagePref::kMostPageSize, PagePref::kMostPageSize, true},
                 {1, 1, true},
                 {0, 11865, false},
                 {16791, -5, false},
                 {PagePref::kMostPageSize + 1, 11865, false},
                 {16791, INT32_MAX, false}};
    for (const auto& c : cases) {
        page->SetPageHeight(c.height);
        page->SetPageWidth(c.width);
        EXPECT_EQ(doc->IsLoadable(), c.loadable) << c.height << " x " << c.width;
    }
}

TEST_F(PreferenceRecordsTest, ALoadableDocumentsRecordsNameTheirOwnKind) {
    EXPECT_TRUE(doc->IsLoadable());
    // The eight bytes are the seven letters and the closing zero. They fit, since "PagePref" needs
    // nine bytes, and the record then calls itself "Measure", which is the name of neither kind.
    std::memcpy(page->_className._text, "Measure", 8);
    EXPECT_FALSE(doc->IsLoadable());
}

// The local subclass hands a null name straight to the base constructor, which asserts on it
// before a record exists.
TEST_F(PreferenceRecordsTest, ARecordNeedsAName) {
    struct Unnamed : ClassPreferences {
        Unnamed() : ClassPreferences(nullptr) {}
    };
    EXPECT_DEATH(Unnamed(), AssertionText("s", "ClassPreferences", 13));
}

TEST_F(PreferenceRecordsTest, AnUnlinkedRecordGoesWithItsName) {
    ZunaFont* font = New<ZunaFont>();
    // The font is made before the free bytes are read, so its own block does not disturb the
    // comparison.
    uint32_t free = Pool().FreeBytes();
    auto* record = new PagePref(PagePref::NewDocumentValues(font));
    // The drop in free bytes shows that the record really came from the pool. Without this check
    // the equality after the delete would also hold for a record allocated elsewhere. Getting back
    // to the exact starting number means that the name's storage was released too.
    EXPECT_LT(Pool().FreeBytes(), free);
    delete record;
    EXPECT_EQ(Pool().FreeBytes(), free);
}

} // namespace
