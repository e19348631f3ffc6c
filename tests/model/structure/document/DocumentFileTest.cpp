// A document of several pages with its preference records as a document file:
// saved and read back byte for byte, the same after every record's byte order
// is reversed twice, walked and applied after loading; and a loaded document
// whose records the drawing cannot take is told apart.
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/SimpleStaff.h"
#include "store/ClassRegistration.h"
#include "store/PoolLayout.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <functional>
#include <optional>
#include <string>

namespace {

class DocumentFileTest : public ScoreFixture {
protected:
    // The values set on top of the builder's (-40, 7, 4 and 1) are the ones
    // ALoadedDocumentWalksAndApplies looks for after loading, so both places must change together.
    void SetUp() override {
        ScoreFixture::SetUp();
        score.emplace().Pages({2, 1, 3}).Preferences();
        score->PageAt(1)->SetLeftMargin(-40);
        score->SystemAt(2, 2)->SetMeasureCount(7);
        DocumentPreferencesRel::Get<MeasurePreferences>(score->GetDocument())->SetNumberingStep(4);
        score->GetDocument()->SetSoloFlag(1);
    }
    // Reverses the byte order of every object of the current pool.
    static void SwapEveryObject() {
        Pool().SetIterationEnd();
        for (void* chunk = Pool().FirstChunk(); chunk; chunk = Pool().NextChunk(chunk)) {
            int16_t header = NewMemoryPool::HeaderOf(chunk);
            // Chunks with a header of zero or less, holes and end-of-block marks are passed over,
            // so that ClassRecordOf is asked only about the remaining chunks, whose class it has
            // to find.
            if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
            // SwapBytes is called on the object that the class record's Creator gives, with the
            // chunk as its argument, so the call does not go through the chunk's own virtual
            // table.
            Pool().ClassRecordOf(chunk)->Creator()->SwapBytes(chunk);
        }
    }
    // Optional, so that the score can be built in SetUp after the base fixture's own set-up, not
    // when the fixture is constructed.
    std::optional<ScoreBuilder> score;
};

TEST_F(DocumentFileTest, ADocumentComesBackByteForByte) {
    std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // A load leaves the loaded pool current and SaveBytes writes the current pool, so this second
    // save writes the loaded copy and not the score that was built.
    EXPECT_EQ(SaveBytes(), saved);
}

TEST_F(DocumentFileTest, ReversingTheByteOrderTwiceChangesNothing) {
    std::vector<uint8_t> saved = SaveBytes();
    SwapEveryObject();
    // The page count 3 is 0x0003 and reads as 0x0300 with its two bytes exchanged. Without this
    // check the test would also pass if the swap did nothing at all.
    EXPECT_EQ(score->GetDocument()->GetPageCount(), 0x0300);
    SwapEveryObject();
    EXPECT_EQ(SaveBytes(), saved);
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    EXPECT_EQ(SaveBytes(), saved);
}

TEST_F(DocumentFileTest, ALoadedDocumentWalksAndApplies) {
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    // The loaded objects are reached from the root of the current pool; the pointers held by score
    // still lead to the objects that were built.
    auto* doc = static_cast<Document*>(Pool().RootDocument());
    EXPECT_EQ(doc->GetPageCount(), 3);
    EXPECT_EQ(doc->GetSoloFlag(), 1);
    std::vector<Page*> pages = ChildrenOf<DocumentPageRel>(doc);
    ASSERT_EQ(pages.size(), 3u);
    const int16_t systems[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i]->GetNumber(), i + 1);
        EXPECT_EQ(PageSystemRel::CountSystems(pages[i]), systems[i]);
        EXPECT_EQ(DocumentPageRel::FindPage(doc, static_cast<int16_t>(i + 1)), pages[i]);
    }
    EXPECT_EQ(pages[1]->GetLeftMargin(), -40);
    std::vector<System*> last = ChildrenOf<PageSystemRel>(pages[2]);
    EXPECT_EQ(last[2]->GetMeasureCount(), 7);
    // Systems are placed one after another across the whole document: pages one and two hold 2 + 1
    // = 3, and two more come before this one on page three, so it stands 5 widths from the left.
    EXPECT_EQ(last[2]->GetLeft(), 5 * ScoreBuilder::kSystemWidth);
    EXPECT_EQ(PageSystemRel::FindPage(doc, last[1]), pages[2]);

    EXPECT_TRUE(doc->IsLoadable());
    // Both program-wide values are cleared first, so what is found after ApplyAllPreferences can
    // only have been put there by the loaded records.
    gMeasureDrawing.numberingStep = 0;
    Document::_pageWidth = 0;
    ApplyAllPreferences(doc); // through the restored virtual tables
    EXPECT_EQ(gMeasureDrawing.numberingStep, 4);
    EXPECT_EQ(Document::_pageWidth, 11865);
}

TEST_F(DocumentFileTest, ADocumentWithAStepOf0IsToldApartAfterLoading) {
    DocumentPreferencesRel::Get<MeasurePreferences>(score->GetDocument())->SetNumberingStep(0);
    // A step of 0 does not make the load fail. The result is still Loaded, and only IsLoadable
    // tells that the document cannot be drawn, so the two answers have to be checked separately.
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

TEST_F(DocumentFileTest, ADocumentWhoseLayoutCountsAreBelowOneIsToldApartAfterLoading) {
    // A system holding a measure but laid out for none, a page holding
    // systems but set for none: dealing measures by such counts never ends.
    System* system = score->SystemAt(1, 0);
    SystemStaffRel::Link(system, new SimpleStaff(0, 0, 4000, 5, 100, 0));
    SystemMeasureRel::Link(system, new Measure(0));
    system->SetMeasureCount(1);
    // Kept because each LoadBytes below makes another pool current.
    NewMemoryPool* built = &Pool();
    const std::vector<uint8_t> good = SaveBytes();
    system->SetMeasureCount(0);
    const std::vector<uint8_t> systemForNone = SaveBytes();
    // The count goes back to 1 before the page is changed, so that each saved copy has one wrong
    // count and its refusal can be put down to that count alone.
    system->SetMeasureCount(1);
    score->PageAt(1)->SetSystemCount(0);
    const std::vector<uint8_t> pageForNone = SaveBytes();
    for (const auto& [bytes, loadable] :
         {std::pair{good, true}, {systemForNone, false}, {pageForNone, false}}) {
        Manager().SetCurrentPool(built);
        ASSERT_EQ(LoadBytes(bytes), LoadResult::Loaded);
        EXPECT_EQ(static_cast<Document*>(Pool().RootDocument())->IsLoadable(), loadable);
    }
}

TEST_F(DocumentFileTest, ADocumentWithAStaffOfNoLineSpacingIsToldApartAfterLoading) {
    auto* staff = new SimpleStaff(0, 0, 4000, 5, 100, 0);
    SystemStaffRel::Link(score->SystemAt(1, 0), staff);
    // A system with staves is drawn from its first measure, and laid out for it.
    SystemMeasureRel::Link(score->SystemAt(1, 0), new Measure(0));
    score->SystemAt(1, 0)->SetMeasureCount(1);
    std::vector<uint8_t> good = SaveBytes();
    staff->SetLineSpace(0);
    // Both copies are saved before the first load. After it the loaded pool is current, and
    // SaveBytes would no longer write the score to which this staff belongs.
    std::vector<uint8_t> bad = SaveBytes();
    ASSERT_EQ(LoadBytes(good), LoadResult::Loaded);
    EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
    ASSERT_EQ(LoadBytes(bad), LoadResult::Loaded);
    EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

// Coordinates so large that their sums would overflow 32 bits are told apart:
// a staff's top, its line spacing or its right end, a system's or a measure's
// place.
TEST_F(DocumentFileTest, ADocumentWithCoordinatesPastTheirBoundsIsToldApartAfterLoading) {
    // 1073741823 fits in 32 bits, and so does twice that, 2147483646; adding 2 more already
    // overflows.
    constexpr int32_t kHuge = INT32_MAX / 2;
    System* system = score->SystemAt(1, 0);
    auto* staff = new SimpleStaff(0, 0, 4000, 5, 100, 0);
    SystemStaffRel::Link(system, staff);
    auto* measure = new Measure(0);
    SystemMeasureRel::Link(system, measure);
    system->SetMeasureCount(1);
    NewMemoryPool* built = &Pool();
    // Each entry pairs a setter with the value read while the table is built, before anything is
    // changed, so the loop can put the old value back. The setters refer to the local pointers and
    // must not outlive this test.
    const struct {
        std::function<void(int32_t)> set;
        int32_t value;
    } changes[] = {
        {[&](int32_t v) { staff->SetTop(v); }, staff->GetTop()},
        {[&](int32_t v) { staff->SetLineSpace(v); }, staff->GetLineSpace()},
        {[&](int32_t v) { staff->SetRight(v); }, staff->GetRight()},
        {[&](int32_t v) { system->SetLeft(v); }, system->GetLeft()},
        {[&](int32_t v) { system->SetHeight(v); }, system->GetHeight()},
        {[&](int32_t v) { measure->SetRight(v); }, measure->GetRight()},
        {[&](int32_t v) { measure->SetNaturalWidth(v); }, measure->GetNaturalWidth()},
    };
    const std::vector<uint8_t> good = SaveBytes();
    for (const auto& change : changes) {
        // The previous round left its loaded pool current; the change and the save must both work
        // on the built score.
        Manager().SetCurrentPool(built);
        change.set(kHuge);
        const std::vector<uint8_t> bad = SaveBytes();
        // Put back before the next round, so that every saved copy has just one coordinate out of
        // bounds.
        change.set(change.value);
        ASSERT_EQ(LoadBytes(bad), LoadResult::Loaded);
        EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
    }
    // The unchanged score, saved before the loop, is accepted. This shows that the refusals above
    // come from the single changed value and not from the staff or the measure added here.
    ASSERT_EQ(LoadBytes(good), LoadResult::Loaded);
    EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}
} // namespace
