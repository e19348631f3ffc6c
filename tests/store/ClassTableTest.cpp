/*
 * Checks the class table that gives persistent classes their numeric ids, along with the small
 * name list, offset list and byte-swap helpers of the store. Ids come from the order of
 * registration, starting at 1. Tests that use the table rebuild it by shutting the memory manager
 * down, creating it again and registering the classes, in that order. Broken preconditions end the
 * process, so they are checked as death tests against the assertion text.
 */
#include "store/ClassTable.h"
#include "store/Administrator.h"
#include "store/ByteSwap.h"
#include "store/ClassNameList.h"
#include "store/ClassRegistration.h"
#include "store/MemoryManager.h"
#include "store/PersistentClasses.h"
#include "store/PointerFieldList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Gives each test a freshly filled table, so classes that one test adds do not shift the ids seen
// by the next.
class StartupClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryManager::Shutdown();
        MemoryManager::Instance();
        RegisterPersistentClasses();
    }
    void TearDown() override { MemoryManager::Shutdown(); }
};

} // namespace

TEST_F(StartupClassesTest, IdsFollowTheStartupOrder) {
    struct Case {
        const char* name;
        int id;
    } cases[] = {{"Document", 1}, {"Page", 2},         {"Measure", 10},
                 {"Stringa", 11}, {"GenericText", 92}, {"MeasureStaffText", 93},
                 {"Tempo", 99},   {"Cerchio", 111}};
    for (const Case& c : cases)
        EXPECT_EQ(_infoArray->IndexOf(c.name), c.id) << c.name;
    // 0 is the answer for an unknown name, which is why no class may have that id.
    EXPECT_EQ(_infoArray->IndexOf("MeasureStaffSetting"), 0);
}

TEST_F(StartupClassesTest, DuplicateRegistrationsShareTheirRecord) {
    // A repeated registration takes an id of its own but points to the same record. Looking up the
    // name gives the first id: MeasureStaffText is at 93 and 98, and IndexOf returns 93.
    EXPECT_EQ(_infoArray->RecordAt(92), _infoArray->RecordAt(97));
    EXPECT_STREQ(_infoArray->RecordAt(98)->Name(), "MeasureStaffText");
}

TEST_F(StartupClassesTest, RecordAtBounds) {
    EXPECT_STREQ(_infoArray->RecordAt(111)->Name(), "Cerchio");
    // 112 is the first id not yet given out and yields null, whereas 150 ends the process.
    EXPECT_EQ(_infoArray->RecordAt(112), nullptr);
    EXPECT_DEATH(_infoArray->RecordAt(150), "0, file Persistency, line 40");
}

TEST_F(StartupClassesTest, TableHoldsUpToItsCapacity) {
    // Static, so that the record still exists when TearDown shuts the manager down after the test
    // body.
    static ClassRegistration extra("Extra", nullptr, nullptr, 10);
    // The 39 registrations of one record fill ids 112 to 150 and leave Next at 151. One more fails
    // the check, since 151 - 1 is no longer below the size.
    for (int i = 112; i <= 150; ++i)
        RegisterClass(&extra);
    EXPECT_EQ(_infoArray->Next(), 151);
    EXPECT_DEATH(RegisterClass(&extra), "next - 1 < size, file Persistency, line 24");
    EXPECT_DEATH(RegisterClass(nullptr), "p, file NewMemoryPool, line 1042");
}

TEST_F(StartupClassesTest, AClassOutsideTheTableCannotBeAllocated) {
    MemoryManager::Instance()->NewPool(0);
    EXPECT_DEATH(MemoryManager::Allocate(20, "NoSuchClass"), "classId, file NewMemoryPool");
}

// Every class of the program joins the table at the id of its name.
TEST(ClassJoinTest, JoinedRecordTakesTheIdOfItsName) {
    MemoryManager::Shutdown();
    MemoryManager::Instance();
    RegisterPersistentClasses();
    ClassRegistration* record = BuiltRecordFor(111);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->Name(), "Cerchio");
    EXPECT_EQ(_infoArray->RecordAt(111), record);
    MemoryManager::Shutdown();
}

TEST(ClassNameListTest, KeepsFirstOccurrenceOrderWithoutDuplicates) {
    ClassNameList names;
    names.Add("Document");
    names.Add("Page");
    // A copy at another address shows that names are compared by content, not by pointer.
    std::string again = "Document";
    names.Add(again.c_str());
    EXPECT_EQ(names.Count(), 2);
    EXPECT_STREQ(names.NameAt(1), "Page");
    EXPECT_DEATH(names.NameAt(2), "0, file Persistency, line 71");
}

TEST(PointerFieldListTest, ReadsOffsetsWithinItsSize) {
    static const int32_t offsets[] = {4, 8, 12, 16};
    PointerFieldList list(offsets, 4);
    EXPECT_EQ(list.At(3), 16);
    EXPECT_DEATH(list.At(4), "i < size, file Persistency, line 7");
}

// Each swap works on the result of the one before: 1 2 3 4 becomes 2 1 3 4, then 4 3 1 2, then 2 1
// 3 4 again. The last two checks compare addresses.
TEST(ByteSwapTest, ReversesFieldsInPlace) {
    unsigned char bytes[4] = {1, 2, 3, 4};
    SwapShort(bytes);
    EXPECT_EQ(std::memcmp(bytes, "\x02\x01\x03\x04", 4), 0);
    SwapLong(bytes);
    EXPECT_EQ(std::memcmp(bytes, "\x04\x03\x01\x02", 4), 0);
    SwapPointer(bytes);
    EXPECT_EQ(std::memcmp(bytes, "\x02\x01\x03\x04", 4), 0);
    EXPECT_EQ(SwapChar(bytes), bytes);
    EXPECT_EQ(SwapByte(bytes), bytes);
}

TEST(AdministratorDeathTest, DefaultSwapIsAConsistencyFailure) {
    Administrator creator;
    int object = 0;
    EXPECT_DEATH(creator.SwapBytes(&object), "0, file Persistency, line 9");
}
