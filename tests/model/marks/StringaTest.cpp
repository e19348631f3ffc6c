/*
 * Checks a pool record that holds its C string in a pool block of its own. The text is copied in
 * on construction, read back through Text no further than the block reaches, and freed by Clear or
 * with the record. The tests watch the pool's free bytes to see blocks given back, and look at the
 * stored pointer itself to tell a cleared text from an empty one. The last test fixes the record's
 * stored form: four bytes, all of them the text pointer.
 */
#include "model/marks/Stringa.h"
#include "TextFixture.h"
#include "store/PersistentClasses.h"
#include "support/PackedValue.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
class StringaTest : public TextFixture {};
} // namespace

TEST_F(StringaTest, TextsRoundTripThroughTheirPoolBlock) {
    // The fourth literal is split because a hex escape takes in every hex digit after it: the d of
    // "dit" would otherwise join E9.
    const std::string texts[] = {"",
                                 "a",
                                 "Sans titre",
                                 "8\xA1up",
                                 "Cr\xE9"
                                 "dit \x80 \xFF",
                                 std::string(3000, 'x')};
    for (const std::string& text : texts) {
        auto* s = new Stringa(text.c_str());
        ASSERT_NE(PackedValue(s->_text), nullptr);
        // The text is a copy, so the caller's buffer may go away afterwards.
        EXPECT_NE(static_cast<void*>(s->_text), static_cast<const void*>(text.c_str()));
        EXPECT_EQ(std::string(s->_text), text);
        EXPECT_EQ(s->Text(), text);
        // The block may be larger than asked for, but must at least hold the text and its closing
        // 0.
        EXPECT_GE(BlockSize(s->_text), text.size() + 1);
        auto* copy = new Stringa(s->Text());
        EXPECT_EQ(copy->Text(), text);
        delete copy;
        delete s;
    }
}

TEST_F(StringaTest, DeletingFreesTheTextBlockWithTheRecord) {
    const uint32_t freeBytes = Pool().FreeBytes();
    delete new Stringa("Times New Roman");
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

TEST_F(StringaTest, ClearFreesTheBlockAndUndoBringsItBack) {
    auto* s = new Stringa("Brunatelo");
    const uint32_t freeBytes = Pool().FreeBytes();
    // Clearing inside a step makes the freed block and the emptied pointer undoable together.
    Step([&] { s->Clear(); });
    EXPECT_EQ(PackedValue(s->_text), nullptr);
    EXPECT_EQ(s->Text(), "");
    EXPECT_GT(Pool().FreeBytes(), freeBytes);
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(s->Text(), "Brunatelo");
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(PackedValue(s->_text), nullptr);
    delete s;
}

TEST_F(StringaTest, ClearingAClearedStringaRecordsNoChange) {
    auto* s = new Stringa("x");
    // This first clearing lies outside the step, so the step holds just the repeated one.
    s->Clear();
    Step([&] {
        s->Clear();
        EXPECT_EQ(Pool().BlockOf(s)->_saved, 0);
    });
    EXPECT_EQ(PackedValue(s->_text), nullptr);
    delete s;
}

TEST_F(StringaTest, ANullTextStops) {
    EXPECT_DEATH(new Stringa(static_cast<const char*>(nullptr)), AssertionText("s", "Stringhe", 29));
}

// A text read from a damaged file: its 0 and the rest of its block overwritten,
// or its pointer leading somewhere that is no text block.
TEST_F(StringaTest, ADamagedTextIsReadNoFurtherThanItsBlock) {
    auto* s = new Stringa("abc");
    const uint32_t size = BlockSize(s->_text);
    // Overwrites the closing 0 too, leaving the block's size as the one limit on the read.
    std::memset(s->_text, 'z', size);
    EXPECT_EQ(s->Text(), std::string(size, 'z'));

    auto* other = new Stringa("def");
    char* text = s->_text;
    s->_text = reinterpret_cast<char*>(other); // an object, not a text block
    EXPECT_EQ(s->Text(), "");
    char outside[] = "outside the pool";
    s->_text = outside;
    EXPECT_EQ(s->Text(), "");
    // The record gets its own block back before it is deleted, since deleting frees what the
    // pointer leads to.
    s->_text = text;
    delete other;
    delete s;
}

TEST_F(StringaTest, FrameRecordAndCreator) {
    EXPECT_STREQ(Stringa::Record.Name(), "Stringa");
    EXPECT_EQ(Stringa::Record.Size(), 4);
    ASSERT_EQ(Stringa::Record.PointerFields()->Size(), 1);
    EXPECT_EQ(Stringa::Record.PointerFields()->At(0), 0);
    EXPECT_EQ(BuiltRecordFor(11), &Stringa::Record);
    Administrator& creator = *Stringa::Record.Creator();
    EXPECT_EQ(BytesWrittenByRestore(creator, 4), std::vector<int>{});
    const std::vector<uint8_t> swapped = ExpectedSwapImage(4, {Word32(0)});
    EXPECT_EQ(SwappedImage(creator, 4), swapped);
    // Swapping a second time must give back the unswapped image, hence the empty list of swapped
    // words.
    std::vector<uint8_t> twice = swapped;
    creator.SwapBytes(twice.data());
    EXPECT_EQ(twice, ExpectedSwapImage(4, {}));
}
