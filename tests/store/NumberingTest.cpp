/*
 * Checks how the pool numbers its objects once MarkObjects has run: counting starts at 1 and
 * follows linear offset, and offset, number and address convert into one another. The first test
 * lays out four blocks of known size and runs each conversion on them; the second checks that
 * marking also finds the root document. Blocks are allocated first and marked afterwards, since
 * the numbers describe the pool as it was marked.
 */
#include "support/StoreFixture.h"

namespace {
class NumberingTest : public StoreFixture {};
} // namespace

TEST_F(NumberingTest, ObjectsAreNumberedInLinearOrder) {
    int16_t special = RegisterSized("Special", 8);
    // Next is the id the coming registration gets, so the fillers use up the ids below 5 and
    // StaffLike lands on 5.
    for (int16_t id = _infoArray->Next(); id < 5; id = _infoArray->Next())
        RegisterSized(("Filler" + std::to_string(id)).c_str(), 8);
    int16_t staffLike = RegisterSized("StaffLike", 18); // id 5: a special class
    ASSERT_EQ(staffLike, 5);
    (void)special;

    void* doc = MemoryManager::Allocate(kDocumentSize, "Document"); // offset 0, chunk 50
    void* link = MemoryManager::Allocate(kLinkSize, "Link");        // offset 50, chunk 20
    void* raw = MemoryManager::AllocateRaw(3);                      // offset 70, chunk 20
    void* staff = MemoryManager::Allocate(18, "StaffLike");         // offset 90
    Pool().MarkObjects();

    struct Case {
        void* object;
        uint32_t offset;
        uint32_t number;
        bool special;
    } cases[] = {{doc, 0, 1, false}, {link, 50, 2, false}, {raw, 70, 3, true}, {staff, 90, 4, true}};
    for (const Case& c : cases) {
        uint32_t offset;
        // An object starts two bytes into its chunk: the link's chunk is at 50 and NumberToAddress
        // gives the address two bytes further on.
        ASSERT_TRUE(Pool().LinearOffsetOf(static_cast<char*>(c.object) - 2, &offset));
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(Pool().NumberToOffset(c.number), c.offset);
        EXPECT_EQ(Pool().NumberToAddress(c.number), c.object);
        EXPECT_EQ(Pool().IsSpecial(c.offset), c.special);
        // Offset 56 still belongs to object 2, with 6 bytes, or 3 words, as remainder.
        NewMemoryPool::NumberAndRemainder found = Pool().OffsetToNumber(c.offset + 6);
        EXPECT_EQ(found.number, c.number);
        EXPECT_EQ(found.words, 3u);
    }
    EXPECT_TRUE(Pool().HasNumber(4));
    EXPECT_FALSE(Pool().HasNumber(5));
    EXPECT_FALSE(Pool().IsSpecial(95));
    EXPECT_DEATH(Pool().NumberToOffset(0), "objectNumber, file NewMemoryPool, line 1476");
    EXPECT_DEATH(Pool().OffsetToNumber(51), "!_offset%2, file NewMemoryPool, line 1468");
    EXPECT_DEATH(Pool().MarkUsed(15), "\\(bit % 10\\) == 0, file NewMemoryPool, line 1403");
}

TEST_F(NumberingTest, MarkObjectsFindsTheRootWhenNoneIsSet) {
    void* link = MemoryManager::Allocate(kLinkSize, "Link");
    void* doc = Pool().Allocate(kDocumentSize, "Document"); // directly: not made root
    ASSERT_EQ(Pool().RootDocument(), nullptr);
    Pool().MarkObjects();
    EXPECT_EQ(Pool().RootDocument(), doc);
    EXPECT_EQ(Pool().SlotCount(), 150040u / 10);
    (void)link;
}
