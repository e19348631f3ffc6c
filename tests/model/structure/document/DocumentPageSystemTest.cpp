// Document, page and system: construction, accessors that touch before they
// write (undone with the step), the margins read back at 16 bits, and the solo
// flag that silences an open MIDI output.
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/SoundOutputReset.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "support/PackedValue.h"
#include "support/ScoreFixture.h"
#include "support/StoreFixture.h"

#include <cstring>

namespace {

class DocumentPageSystemTest : public ScoreFixture {
protected:
    // The installed reset is program-wide and would outlast the test that set it, so it is removed
    // before the base fixture is torn down.
    void TearDown() override {
        InstallSoundOutputReset(nullptr);
        ScoreFixture::TearDown();
    }
    // Static, so that a lambda without captures can count in it; each case sets it back to 0
    // itself.
    static inline int resets = 0;
};

TEST_F(DocumentPageSystemTest, ANewDocumentIsEmptyAndResetsThePageSize) {
    // Sizes other than the expected ones are set first, so that the constructor's reset to 10000
    // by 7000 shows.
    Document::_pageHeight = 17850;
    Document::_pageWidth = 12180;
    auto* document = new Document(7);
    EXPECT_EQ(Document::_pageHeight, 10000);
    EXPECT_EQ(Document::_pageWidth, 7000);
    EXPECT_EQ(document->GetPageCount(), 0);
    EXPECT_EQ(document->_value148, 1);
    EXPECT_EQ(document->GetSoloFlag(), 0);
    EXPECT_TRUE(document->_pages.IsEmpty());
    EXPECT_TRUE(document->_preferences.IsEmpty());
    const uint8_t zeros[120] = {};
    EXPECT_EQ(std::memcmp(document->_reserved26, zeros, sizeof zeros), 0);
    // Constructing the document is enough to make it the root of the current pool.
    EXPECT_EQ(Pool().RootDocument(), document);
}

TEST_F(DocumentPageSystemTest, SystemGeometry) {
    // The third argument is the right edge but the fourth is a height: the width is 9000 - 2000
    // and the bottom 1500 + 3000.
    auto* system = new System(2000, 1500, 9000, 3000);
    EXPECT_EQ(system->GetWidth(), 7000);
    EXPECT_EQ(system->GetBottom(), 4500);
    EXPECT_EQ(system->GetMeasureCount(), 0);
}

// The getters keep the low 16 bits as a signed number. 40000 is above 32767 and reads as -25536,
// 70000 reads as 4464, while -3 and 1200 fit and come back unchanged.
TEST_F(DocumentPageSystemTest, MarginsAreStoredWholeAndReadAt16Bits) {
    auto* page = new Page(1);
    page->SetLeftMargin(40000);
    page->SetRightMargin(-3);
    page->SetTopMargin(70000);
    page->SetBottomMargin(1200);
    EXPECT_EQ(PackedValue(page->_leftMargin), 40000);
    EXPECT_EQ(page->GetLeftMargin(), 40000 - 65536);
    EXPECT_EQ(page->GetRightMargin(), -3);
    EXPECT_EQ(page->GetTopMargin(), 70000 - 65536);
    EXPECT_EQ(page->GetBottomMargin(), 1200);
}

TEST_F(DocumentPageSystemTest, SettersAreUndoneWithTheirStep) {
    auto* document = new Document(0);
    auto* page = new Page(3);
    auto* system = new System(0, 0, 10, 10);
    // The objects are made before the step begins, so the single Undo takes back the ten setter
    // calls and leaves the objects there to be read.
    Manager().BeginEdit();
    document->SetPageCount(9);
    document->SetSoloFlag(1);
    page->SetNumber(200);
    page->SetSystemCount(4);
    page->SetTopMargin(77);
    system->SetLeft(5);
    system->SetRight(50);
    system->SetTop(6);
    system->SetHeight(60);
    system->SetMeasureCount(2);
    Manager().EndEdit();
    EXPECT_EQ(page->GetNumber(), 200);
    EXPECT_EQ(system->GetWidth(), 45);
    EXPECT_EQ(system->GetBottom(), 66);
    Manager().Undo();
    EXPECT_EQ(document->GetPageCount(), 0);
    EXPECT_EQ(document->GetSoloFlag(), 0);
    EXPECT_EQ(page->GetNumber(), 3);
    EXPECT_EQ(page->GetSystemCount(), 0);
    EXPECT_EQ(page->GetTopMargin(), 0);
    EXPECT_EQ(system->GetLeft(), 0);
    EXPECT_EQ(system->GetRight(), 10);
    EXPECT_EQ(system->GetTop(), 0);
    EXPECT_EQ(system->GetHeight(), 10);
    EXPECT_EQ(system->GetMeasureCount(), 0);
}

TEST_F(DocumentPageSystemTest, OnlyEnteringSoloModeResetsAnOpenOutput) {
    auto* document = new Document(0);
    const struct {
        bool outputOpen;
        uint8_t flag;
        // The new flag decides, not a change of state: going from 1 to 2 in the last two cases
        // resets the output again, and a flag of 0 does not. The flag is stored in every case.
        int resets;
    } cases[] = {{false, 1, 0}, {true, 0, 0}, {true, 1, 1}, {true, 2, 1}};
    for (const auto& c : cases) {
        resets = 0;
        // A null reset stands for an output that is not open.
        InstallSoundOutputReset(c.outputOpen ? [] { ++resets; } : SoundOutputReset(nullptr));
        document->SetSoloFlag(c.flag);
        EXPECT_EQ(document->GetSoloFlag(), c.flag);
        EXPECT_EQ(resets, c.resets) << c.outputOpen << " " << int(c.flag);
    }
}

TEST_F(DocumentPageSystemTest, LinkedObjectsCannotBeDeleted) {
    auto* document = new Document(0);
    Page* page = DocumentPageRel::NewPage(document);
    // The death check runs in a child process, so the page is still there and still linked for the
    // lines below.
    EXPECT_DEATH(delete page, AssertionText("Invalid_deallocation", "NewMemoryPool", 483));
    DocumentPageRel::Unlink(document, page);
    // Read after unlinking, so that only the delete can account for the growth.
    uint32_t free = Pool().FreeBytes();
    delete page;
    EXPECT_GT(Pool().FreeBytes(), free);
}

} // namespace
