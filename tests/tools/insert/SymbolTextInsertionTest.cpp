// Free symbols and texts placed with a click through the dispatcher: the
// miscellaneous symbols by their descriptors at the measure position of the
// click, and the text of the text preferences tied to all staves, to one
// staff or to the page, again at every click, nothing for an empty text or an
// unknown kind; Undo takes each back byte for byte.
#include "tools/insert/SymbolTextInsertion.h"

#include "model/marks/GenericText.h"
#include "model/marks/MarkText.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "store/MemoryManager.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTextItem = 1;

// Extends the click window with a text preferences record in the document, and adds helpers that
// read the placed symbols and texts back from the model.
class SymbolTextInsertionTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        ZunaFont* font =
            DocumentFontRel::AcquireFont(window->GetPort(), score->GetDocument(), "Times New Roman", 189, 0);
        // The record has to be linked before any test runs, since Prepare writes through Record()
        // without checking for null.
        DocumentPreferencesRel::Link(score->GetDocument(), TextPref::NewDocumentRecord(font));
    }
    MeasureStaff* Cell(int measureIndex, int docStaff) const {
        return score->MeasureStaffAt(score->MeasuresOf(0).at(measureIndex), docStaff);
    }
    // Picks the symbols of one class out of everything linked to the measure staff, in the order
    // of the relation.
    template <typename Kind> std::vector<Kind*> In(MeasureStaff* cell) const {
        std::vector<Kind*> found;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* each = dynamic_cast<Kind*>(symbol)) found.push_back(each);
        return found;
    }
    std::vector<PageText*> PageTexts() const {
        std::vector<PageText*> found;
        for (PageText* text : Children<PagePageTextRel>(window->GetPage()))
            found.push_back(text);
        return found;
    }
    TextPref* Record() const { return DocumentPreferencesRel::Get<TextPref>(score->GetDocument()); }
    // The text preferences as the text dialog leaves them, in a step of its own.
    ZunaFont* Prepare(int16_t kind, const char* text) {
        // The changes to the record need an open edit step. Clearing the undo history afterwards
        // leaves the click as the only step, so a single Undo returns to the state right after
        // Prepare and not to older preferences.
        MemoryManager::Instance()->BeginEdit();
        ZunaFont* font =
            DocumentFontRel::AcquireFont(window->GetPort(), score->GetDocument(), "Times New Roman", 252, 2);
        Record()->SetFont(font);
        Record()->SetTextKind(kind);
        Record()->SetDefaultText(text);
        MemoryManager::Instance()->EndEdit();
        window->ClearUndo();
        // Handed back so that a test can compare the font of a placed text by pointer and follow
        // its reference count.
        return font;
    }
    // Counts the marks that tie a text to measure staves; the loop variable is needed only to walk
    // the relation.
    static int Anchors(MeasureStaffText* text) {
        int count = 0;
        for (MarkText* mark : Children<MeasureStaffTextMarkTextRel>(text)) {
            (void)mark;
            ++count;
        }
        return count;
    }
};

} // namespace

TEST_F(SymbolTextInsertionTest, EachSymbolToolPlacesItsGlyphAtTheClickedMeasurePosition) {
    struct Case {
        uint8_t kind;
        int16_t item;
        const char* glyph;
    };
    const Case cases[] = {
        {kToolSymbols1, 1, "_Trillo_"},       {kToolSymbols2, 11, "_SimboloCoda_"},
        {kToolSymbols2, 14, "_FinePedale_"},  {kToolSymbols2, 18, "_FreccaSu_"},
        {kToolSymbols2, 22, "_SmorzaCorde_"}, {kToolSymbols3, 15, "_Glissando_"},
        {kToolSymbols3, 19, "_Mazza4_"},      {kToolSymbols3, 22, "_NotaTrillo3_"},
    };
    // The cases share one document. Each pass ends with Undo, and without it the next pass would
    // find two symbols in the cell and fail the size check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        window->ClearUndo();
        const std::vector<uint8_t> before = SaveBytes();
        // Measure 1 and staff 2 are the cell read back below, and 600 and -1500 are the offset
        // expected there.
        Click(c.kind, c.item, AtMeasurePoint(0, 1, 2, 600, -1500));
        const std::vector<SimboliVari*> symbols = In<SimboliVari>(Cell(1, 2));
        ASSERT_EQ(symbols.size(), 1u);
        Point at;
        symbols[0]->GetOffset(at);
        // The click is a whole-number page point, so turning it back into a share of the measure's
        // width may be off by a unit or two. The height has to come back exactly.
        EXPECT_LE(std::abs(at.h - 600), 2);
        EXPECT_EQ(at.v, -1500);
        EXPECT_EQ(std::string(symbols[0]->GetGlyph()->GetName()), c.glyph);
        EXPECT_TRUE(window->GetSheet()->Contains(symbols[0]));
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(SymbolTextInsertionTest, ASymbolOnTheTopLineAtTheEndOfTheHeaderStandsAtTheOrigin) {
    // A share of 0 leaves nothing to round, so here both coordinates are compared without
    // tolerance.
    Click(kToolSymbols2, 11, AtMeasurePoint(0, 0, 1, 0, 0));
    const std::vector<SimboliVari*> symbols = In<SimboliVari>(Cell(0, 1));
    ASSERT_EQ(symbols.size(), 1u);
    Point at;
    symbols[0]->GetOffset(at);
    EXPECT_EQ(at.h, 0);
    EXPECT_EQ(at.v, 0);
}

TEST_F(SymbolTextInsertionTest, TheTextKindDecidesWhatTheTextIsTiedTo) {
    for (int16_t kind : {TextPref::kAllStaves, TextPref::kSelectedStaff}) {
        SCOPED_TRACE(kind);
        ZunaFont* font = Prepare(kind, "dolce");
        const std::vector<uint8_t> before = SaveBytes();
        // Three line spaces over the staff: the text's descent clear of its top line.
        Click(kToolText, kTextItem, AtMeasurePoint(0, 0, 0, 500, -3000));
        const std::vector<MeasureStaffText*> texts = In<MeasureStaffText>(Cell(0, 0));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetText(), "dolce");
        // Compared by pointer: the text has to use the very font held by the preferences, not an
        // equal one.
        EXPECT_EQ(texts[0]->GetGenericText()->GetFont(), font);
        Point at;
        texts[0]->GetOffset(at);
        EXPECT_LE(std::abs(at.h - 500), 2);
        EXPECT_EQ(at.v, -3000);
        // The text is found in the clicked cell for both kinds; what tells them apart is the
        // anchor mark, one for all staves and none for a single staff.
        EXPECT_EQ(Anchors(texts[0]), kind == TextPref::kAllStaves ? 1 : 0);
        window->Undo();
        EXPECT_EQ(SaveBytes(), before);
    }
}

TEST_F(SymbolTextInsertionTest, APageTextStoresItsHeightFromThePagesTopMargin) {
    Prepare(TextPref::kPage, "Allegro");
    // Clicking in the second system makes the test sensitive to the origin of the height: a value
    // measured from the system's top would be just 300.
    System* second = score->SystemAt(0, 1);
    const int32_t x = 2000;
    const int32_t below = 300; // below the system's top
    Click(kToolText, kTextItem, Point{window->GetPage()->GetLeftMargin() + x, second->GetTop() + below});
    const std::vector<PageText*> texts = PageTexts();
    ASSERT_FALSE(texts.empty());
    // Other texts on the page do no harm, because only the last one is examined; this relies on a
    // new text being linked at the end.
    PageText* text = texts.back();
    EXPECT_EQ(text->GetText(), "Allegro");
    Point at;
    text->GetPosition(at);
    EXPECT_EQ(at.h, x);
    // With a system top of 5000 and a top margin of 1000, for example, the stored height would be
    // 300 + 5000 - 1000 = 4300. The horizontal position is counted from the left margin in the
    // same way.
    EXPECT_EQ(at.v, below + second->GetTop() - window->GetPage()->GetTopMargin());
    EXPECT_TRUE(window->GetSheet()->Contains(text));
}

TEST_F(SymbolTextInsertionTest, TwoClicksPlaceTwoCopiesOfTheSameText) {
    ZunaFont* font = Prepare(TextPref::kSelectedStaff, "rit.");
    // Taken after Prepare, so the hold of the preferences record is already included and only the
    // clicks can change the count.
    const int32_t held = font->GetRefCount();
    Click(kToolText, kTextItem, AtMeasurePoint(0, 0, 1, 200, -2000));
    // There is no new Prepare between the clicks: placing a text must leave the preferences ready
    // for the next one.
    Click(kToolText, kTextItem, AtMeasurePoint(0, 0, 1, 700, -2000));
    const std::vector<MeasureStaffText*> texts = In<MeasureStaffText>(Cell(0, 1));
    ASSERT_EQ(texts.size(), 2u);
    // Equal wording but separate text objects, each with its own hold on the font, which is why
    // the count rises by 2.
    EXPECT_NE(texts[0]->GetGenericText(), texts[1]->GetGenericText());
    EXPECT_EQ(texts[0]->GetText(), texts[1]->GetText());
    EXPECT_EQ(font->GetRefCount(), held + 2);
}

TEST_F(SymbolTextInsertionTest, ABlankTextOrAnUnknownKindPlacesNothingAndHoldsNoFont) {
    struct Case {
        int16_t kind;
        const char* text;
    };
    // Each case spoils one thing only: the first has a valid kind with a single space as text, the
    // second a usable text with kind 5.
    for (const Case& c : {Case{TextPref::kAllStaves, " "}, Case{5, "dolce"}}) {
        SCOPED_TRACE(c.kind);
        ZunaFont* font = Prepare(c.kind, c.text);
        const int32_t held = font->GetRefCount();
        const std::vector<uint8_t> before = SaveBytes();
        // Three line spaces over the staff: the text's descent clear of its top line.
        Click(kToolText, kTextItem, AtMeasurePoint(0, 0, 0, 500, -3000));
        EXPECT_TRUE(In<MeasureStaffText>(Cell(0, 0)).empty());
        // A font acquired for a text that is then not placed would show up here as a higher count.
        EXPECT_EQ(font->GetRefCount(), held);
        // Covers what the cell check cannot see, such as a text put on the page or in another
        // measure staff.
        EXPECT_EQ(SaveBytes(), before);
    }
}
