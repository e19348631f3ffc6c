// The records of the staff family and the staff connections: what their
// Creators restore and swap, and a system with its staves, groups and a
// connection written to a document file in memory and read back. (The test's
// system and page records carry no pointer table, so only the links held by
// the staff classes are followed after the reload.)
#include "model/structure/document/FakeSymbol.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/StaffWorld.h"
#include "store/ObjectFile.h"
#include "store/PoolLayout.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture's own pointers are not moved to the loaded objects by a reload, so this class adds a
// scan of the current pool that finds objects by their class.
class StaffRecordsTest : public StaffWorld {
protected:
    // The objects of a class in the current pool, in pool order.
    template <class T> std::vector<T*> ObjectsOf() {
        std::vector<T*> objects;
        for (void* chunk = Pool().FirstChunk(); chunk; chunk = Pool().NextChunk(chunk)) {
            int16_t header = NewMemoryPool::HeaderOf(chunk);
            // The tests run from left to right: a chunk whose header is not strictly between 0 and
            // kHoleHeader is never asked for its class record. Records are compared by address, so
            // an object is found under its own class only, not under a base.
            if (header > 0 && header < kHoleHeader && Pool().ClassRecordOf(chunk) == &T::Record)
                objects.push_back(static_cast<T*>(chunk));
        }
        return objects;
    }
};

TEST_F(StaffRecordsTest, CreatorsRestoreTheVirtualTablesAndSwapTheStoredFields) {
    // In SimpleStaff a restore writes at 0 and at 38. A Staff takes 38 bytes, so the second table
    // lies right behind the Staff part, and the swap list steps over it: Word16(36) ends at 38 and
    // the next entry is Word32(42). Offsets without an entry, such as 12 to 19 of Connection, are
    // expected to stay as they were.
    struct Case {
        const ClassRegistration& record;
        std::vector<int> restored;
        std::initializer_list<FieldSwap> swapped;
    } cases[] = {
        {SimpleStaff::Record,
         WordBytes({0, 38}),
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28), Word16(32),
          Word16(34), Word16(36), Word32(42), Word32(46), Word32(50), Word32(54), Word32(58), Word32(62)}},
        {StaffBot::Record,
         WordBytes({0}),
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28), Word16(32),
          Word16(34), Word16(36), Word32(38), Word32(42), Word32(46)}},
        {StaffCustom::Record,
         WordBytes({0}),
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(36), Word16(40)}},
        {AllStaff::Record, WordBytes({0}), {Word32(4), Word32(8), Word32(12), Word32(16)}},
        {Connection::Record,
         WordBytes({0}),
         {Word32(4), Word32(8), Word32(20), Word32(26), Word32(30), Word32(34), Word32(38)}},
        {ConnStaff::Record, WordBytes({0}), {Word32(4), Word32(8), Word32(12)}},
    };
    for (const Case& c : cases) {
        Administrator& creator = *c.record.Creator();
        int size = c.record.Size();
        EXPECT_EQ(BytesWrittenByRestore(creator, size), c.restored) << c.record.Name();
        std::vector<uint8_t> swapped = SwappedImage(creator, size);
        EXPECT_EQ(swapped, ExpectedSwapImage(size, c.swapped)) << c.record.Name();
        // Swapping the same buffer again must undo the first swap, so the expected image has no
        // swapped fields.
        creator.SwapBytes(swapped.data());
        EXPECT_EQ(swapped, ExpectedSwapImage(size, {})) << c.record.Name();
    }
    EXPECT_EQ(Staff::Record.Size(), 38);
    EXPECT_EQ(Staff::Record.PointerFields()->Size(), 0);
    EXPECT_EQ(SimpleStaff::Record.PointerFields()->At(0), 42);
    EXPECT_EQ(AllStaff::Record.PointerFields()->At(0), 12);
    std::vector<uint8_t> staff(38);
    // Staff has a record and a size but cannot be swapped by itself; the lists above show
    // SimpleStaff and StaffBot swapping the Staff fields at 4 to 36 themselves. The death check
    // runs in a child process, so the assertion does not end this test.
    EXPECT_DEATH(Staff::Record.Creator()->SwapBytes(staff.data()), AssertionText("0", "Persistency", 9));
}

TEST_F(StaffRecordsTest, ASystemWithItsStavesAndAConnectionIsSavedAndReadBack) {
    MemoryManager::Allocate(kDocumentSize, "Document");
    auto* connection = new Connection(Connection::kBrace, 300, New<FakeSymbol>());
    connection->SetTop(0);
    // The brace spans both entries: the lower sub-staff of the piano starts at 2800 and is 4 * 200
    // = 800 high, which gives 3600.
    connection->SetBottom(3600);
    ConnSystemRel::Link(system, connection);
    // Each end is linked twice, to the connection and to its staff. The order matters: the violin
    // comes first and the piano's lower sub-staff last, as the checks on the first and last end
    // expect.
    for (Staff* staff : std::vector<Staff*>{violin, piano->FirstSubStaff(), piano->LastSubStaff()}) {
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(connection, end);
        StaffConnStaffRel::Link(staff, end);
    }
    violin->SetNumber(1);

    ObjectFile file;
    ASSERT_EQ(MemoryManager::Instance()->Save(file), SaveResult::Saved);
    // From here on the checks use objects found in the loaded pool; the old system pointer serves
    // only as an address to compare with.
    MemoryManager::Instance()->NewPool(0);
    // A second ObjectFile is built from the bytes, so nothing else passes from the save to the
    // load.
    ObjectFile saved(file.Bytes());
    ASSERT_EQ(MemoryManager::Instance()->Load(saved), LoadResult::Loaded);

    // This must stop the test on failure, because the next line indexes without a check. The
    // piano's sub-staves are StaffBot objects and do not count here.
    ASSERT_EQ(ObjectsOf<SimpleStaff>().size(), 1u);
    SimpleStaff* loadedViolin = ObjectsOf<SimpleStaff>()[0];
    StaffCustom* loadedPiano = ObjectsOf<StaffCustom>().at(0);
    Connection* loadedConnection = ObjectsOf<Connection>().at(0);
    // Calls through the MultiStaff part use the virtual table at 38, so they fail if the load
    // restores only the one at 0.
    MultiStaff* entry = loadedViolin;
    EXPECT_FALSE(entry->IsCustom());
    EXPECT_EQ(entry->GetHeight(), 800);
    EXPECT_EQ(loadedViolin->GetNumber(), 1);
    EXPECT_EQ(loadedViolin->GetRight(), 9000);
    System* loadedSystem = loadedViolin->GetSystem();
    ASSERT_NE(loadedSystem, nullptr);
    EXPECT_NE(loadedSystem, system);
    EXPECT_EQ(loadedPiano->LastSubStaff()->GetSystem(), loadedSystem);
    EXPECT_TRUE(static_cast<MultiStaff*>(loadedPiano)->IsCustom());
    // 1600 + 4 * 200 + 400 = 2800: the upper sub-staff's top, its height and the gap.
    EXPECT_EQ(loadedPiano->LastSubStaff()->GetTop(), 2800);
    EXPECT_EQ(loadedPiano->GetHeight(), 1600);
    EXPECT_EQ(AllMultiStaffRel::GetAllStaff(loadedViolin)->GetName(), "Violon");
    EXPECT_EQ(loadedPiano->GetAllStaff()->GetName(), "Piano");
    EXPECT_EQ(loadedPiano->GetLowerDistance(), 800);
    EXPECT_EQ(loadedConnection->GetKind(), Connection::kBrace);
    EXPECT_EQ(loadedConnection->GetXPos(), 300);
    EXPECT_EQ(loadedConnection->GetBottom(), 3600);
    EXPECT_EQ(StaffConnStaffRel::GetStaff(loadedConnection->GetFirstConnStaff()), loadedViolin);
    EXPECT_EQ(StaffConnStaffRel::GetStaff(loadedConnection->GetLastConnStaff()), loadedPiano->LastSubStaff());
}

} // namespace
