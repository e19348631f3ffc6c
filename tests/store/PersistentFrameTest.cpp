/*
 * Defines three small record classes with fixed byte layouts and runs them through the
 * persistent-object frame: allocation under the registered name, restoring virtual tables,
 * swapping bytes, undo and the load hooks. Each class has a table of pointer offsets and a table
 * of fields to swap, which its registration ties to a creator; the tests reach that creator
 * through the class's static Record. Layout, both tables and the expected values in the tests must
 * change together. The fixture registers the classes before a test allocates one.
 */
#include "store/PersistentFrame.h"

#include "store/ClassTable.h"
#include "store/NewMemoryPool.h"
#include "support/PersistentFrameChecks.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

// Three small persistent classes written to the frame: a symbol with one
// virtual-table word, a link (as its base), an object pointer and fields of
// every width; a class with a second polymorphic base (two virtual-table
// words) registered under a name that is not its class name; and a
// preference-like record that applies itself.

#pragma pack(push, 2)

class FrameProbe : public Bot2T<FrameProbe, 1, 3> { // link 4, 8
    PERSISTENT_OBJECT(FrameProbe);

public:
    // Sets none of its own fields, so the zero bytes that
    // ConstructorsWriteTheVirtualTablesAndLeaveLinksNull expects have to be in the block before
    // the constructor runs.
    FrameProbe() {}
    FrameProbe(FrameProbe* partner, int16_t count, int32_t size)
        : _partner(partner), _count(count), _size(size) {}
    // Must stay empty: restoring may change only the virtual-table word, and an initializer here
    // would overwrite a field that was just loaded.
    explicit FrameProbe(RestoreTag) {}
    // The pointer to the partner is cleared and the links released before the block goes back to
    // the pool, which refuses to free an object that is still linked.
    virtual ~FrameProbe() {
        ClearPointer(this, _partner);
        ReleaseLinks(*this);
    }
    virtual int Kind() const { return 1; }
    void AfterLoad() { ++afterLoads; }

    int16_t Count() const { return _count; }
    // Goes through SetField instead of assigning, so that a change made between BeginEdit and
    // EndEdit can be undone; see SettersTouchTheBlockBeforeTheyWrite.
    void SetCount(int16_t count) { SetField(this, _count, count); }
    static inline int afterLoads = 0;

private:
    FrameProbe* _partner; // 12
    int16_t _count;       // 16
    // At 18 an int32_t is not 4-aligned; only the packing of 2 keeps it there. With default
    // packing it would move to 20 and the swap table would hit the wrong bytes.
    int32_t _size;        // 18
    uint8_t _flags[2];    // 22
};

class ProbeSymbol : public Bot2T<ProbeSymbol, 2, 3> { // link 4, 8
public:
    virtual ~ProbeSymbol() { ReleaseLinks(*this); }
    virtual int Kind() const = 0;

protected:
    ProbeSymbol() {}
    explicit ProbeSymbol(RestoreTag) {}
};

class ProbePatch {
public:
    virtual ~ProbePatch() {}
    virtual int Area() const { return 0; }

protected:
    explicit ProbePatch(int16_t width) : _width(width) {}
    // Leaves _width as it is in memory, unlike the constructor above, which a restore must
    // therefore not use.
    explicit ProbePatch(RestoreTag) {}
    int16_t _width; // 4 in the part
};

// Registered as "FramePair", as "Chord" names the class Chords.
class FramePairs : public ProbeSymbol, public ProbePatch { // ProbePatch part at 12
    PERSISTENT_OBJECT(FramePairs);

public:
    FramePairs(int32_t value, int16_t width) : ProbePatch(width), _value(value) {}
    // Hands the tag to both bases, so that each part gets its virtual-table word back and neither
    // initializes a field.
    explicit FramePairs(RestoreTag tag) : ProbeSymbol(tag), ProbePatch(tag) {}
    // Releases only the list of probes; the object's own links are released by ~ProbeSymbol, which
    // runs after this.
    ~FramePairs() override { ReleaseLinks(_probes); }
    int Kind() const override { return 2; }
    int Area() const override { return _width * _value; }
    Top2<3>* Probes() { return &_probes; }

private:
    // The second base part takes 12 to 17, a 4-byte virtual-table word and the 2-byte _width, so
    // the first field of this class follows at 18.
    int32_t _value;                  // 18
    Top2T<FramePairs, 1, 3> _probes; // 22
    uint8_t _flag;                   // 26
    uint8_t _reserved27;             // 27
};

class FramePref {
    PERSISTENT_OBJECT(FramePref);

public:
    explicit FramePref(int32_t value) : _value(value) {}
    explicit FramePref(RestoreTag) {}
    virtual ~FramePref() { ReleaseLinks(_rank); }
    virtual void Apply() { applied = _value; }
    static inline int32_t applied = 0;

private:
    // Takes 12 bytes, 4 to 15, which is why kPrefPointers lists three offsets for this one member.
    BotT<FramePref, 1, 3> _rank; // 4
    int32_t _value;              // 16
};

#pragma pack(pop)

// A full specialization is checked as soon as it is compiled, so a moved field stops the build
// without anyone using the struct.
template <> struct RecordLayout<FrameProbe> {
    static_assert(sizeof(FrameProbe) == 24);
    static_assert(offsetof(FrameProbe, _partner) == 12 && offsetof(FrameProbe, _count) == 16 &&
                  offsetof(FrameProbe, _size) == 18 && offsetof(FrameProbe, _flags) == 22);
};
template <> struct RecordLayout<FramePairs> {
    static_assert(sizeof(FramePairs) == 28);
    // The ProbePatch part, with its virtual-table word, starts at 12.
    static_assert(offsetof(FramePairs, _width) == 16);
    static_assert(offsetof(FramePairs, _value) == 18 && offsetof(FramePairs, _probes) == 22 &&
                  offsetof(FramePairs, _flag) == 26);
};
template <> struct RecordLayout<FramePref> {
    static_assert(sizeof(FramePref) == 20);
    static_assert(offsetof(FramePref, _rank) == 4 && offsetof(FramePref, _value) == 16);
};

namespace {
constexpr int32_t kProbePointers[] = {4, 8, 12};
// The two bytes of _flags at 22 are absent because single bytes have no order to reverse; the
// virtual-table word at 0 is absent because restoring rewrites it.
constexpr FieldSwap kProbeSwaps[] = {Word32(4), Word32(8), Word32(12), Word16(16), Word32(18)};
constexpr int32_t kPairPointers[] = {4, 8, 22};
// Leaves out 12 as well as 0, since the second base part begins with a virtual-table word of its
// own. Its _width is the Word16 at 16.
constexpr FieldSwap kPairSwaps[] = {Word32(4), Word32(8), Word16(16), Word32(18), Word32(22)};
constexpr int32_t kPrefPointers[] = {4, 8, 12};
constexpr FieldSwap kPrefSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16)};
} // namespace

// A Creator of its own, as the text font's, whose slot 5 rebuilds what slot 1 builds.
class FrameProbeCreator final : public PersistentCreator<FrameProbe> {
public:
    using PersistentCreator<FrameProbe>::PersistentCreator;
    // Makes the hook run a second time for one object, which is why the hook test counts 2 calls.
    void Slot5(void* object) override { AfterLoad(object); }
};
PERSISTENT_CLASS_WITH_CREATOR(FrameProbe, "FrameProbe", FrameProbeCreator, kProbePointers, kProbeSwaps);
PERSISTENT_CLASS(FramePairs, "FramePair", FramePairsCreator, kPairPointers, kPairSwaps);
PERSISTENT_CLASS(FramePref, "FramePref", FramePrefCreator, kPrefPointers, kPrefSwaps);

namespace {

// A record without virtual table (as the owned text is): nothing to restore.
struct PlainRecord {
    int32_t word;
};
constexpr FieldSwap kPlainSwaps[] = {Word32(0)};

// A class derived from a registered class that lacks its own frame.
struct Unframed : FramePref {
    Unframed() : FramePref(0) {}
    int32_t extra;
};

// Copies the raw bytes, virtual-table words included, so that a later state of the same object can
// be compared with this one.
std::vector<uint8_t> BytesInPersistentFrameTest(const void* object, int size) {
    auto* bytes = static_cast<const uint8_t*>(object);
    return std::vector<uint8_t>(bytes, bytes + size);
}

class PersistentFrameTest : public StoreFixture {
public:
    void SetUp() override {
        StoreFixture::SetUp();
        // Has to come before the first new, because an object's header holds the id its class got
        // on registration.
        for (ClassRegistration* record : {&FrameProbe::Record, &FramePairs::Record, &FramePref::Record})
            MemoryManager::Instance()->RegisterClass(record);
        // Turned on for all tests here, as those on undo and redo need edits to be recorded.
        MemoryManager::ResumeRecording();
    }
    static Administrator& CreatorOf(const ClassRegistration& record) { return *record.Creator(); }
};

} // namespace

TEST_F(PersistentFrameTest, ObjectsAreAllocatedUnderTheRegisteredName) {
    auto* probe = new FrameProbe();
    auto* pair = new FramePairs(3, 4);
    auto* pref = new FramePref(5);
    EXPECT_STREQ(FramePairs::Record.Name(), "FramePair");
    // The header holds the class id, so comparing it with the index of a name shows under which
    // name the block was allocated.
    EXPECT_EQ(NewMemoryPool::HeaderOf(probe), _infoArray->IndexOf("FrameProbe"));
    EXPECT_EQ(NewMemoryPool::HeaderOf(pair), _infoArray->IndexOf("FramePair"));
    EXPECT_EQ(NewMemoryPool::HeaderOf(pref), _infoArray->IndexOf("FramePref"));
    EXPECT_EQ(FramePairs::Record.Size(), 28);
    EXPECT_EQ(FramePairs::Record.PointerFields()->Size(), 3);
    EXPECT_EQ(FramePairs::Record.PointerFields()->At(2), 22);
    delete probe;
    delete pair;
    delete pref;
}

TEST_F(PersistentFrameTest, ConstructorsWriteTheVirtualTablesAndLeaveLinksNull) {
    auto* probe = new FrameProbe();
    std::vector<uint8_t> fields = BytesInPersistentFrameTest(probe, sizeof(FrameProbe));
    // Bytes 4 to 23 are everything behind the virtual-table word: links, partner, count, size and
    // flags.
    EXPECT_EQ(std::vector<uint8_t>(fields.begin() + 4, fields.end()), std::vector<uint8_t>(20, 0));
    EXPECT_NE(std::vector<uint8_t>(fields.begin(), fields.begin() + 4), std::vector<uint8_t>(4, 0));

    auto* pair = new FramePairs(6, 7);
    ProbePatch* patch = pair;
    // Converting to the second base moves the pointer by 12, and the call of Area through it has
    // to find its way back to the whole object to compute 6 * 7.
    EXPECT_EQ(reinterpret_cast<char*>(patch) - reinterpret_cast<char*>(pair), 12);
    EXPECT_EQ(pair->Kind(), 2);
    EXPECT_EQ(patch->Area(), 42);
    EXPECT_TRUE(pair->Probes()->IsEmpty());
    delete probe;
    delete pair;
}

TEST_F(PersistentFrameTest, RestoreWritesTheVirtualTableWordsAndNoField) {
    PersistentCreator<PlainRecord> plainCreator(kPlainSwaps);
    struct Case {
        Administrator& creator;
        int size;
        std::vector<int> written;
    } cases[] = {{CreatorOf(FrameProbe::Record), 24, WordBytes({0})},
                 {CreatorOf(FramePairs::Record), 28, WordBytes({0, 12})},
                 {CreatorOf(FramePref::Record), 20, WordBytes({0})},
                 {plainCreator, 4, {}}};
    // For FramePairs the bytes written must be 0 to 3 and 12 to 15. PlainRecord has no virtual
    // table, so its creator must write nothing.
    for (const Case& c : cases)
        EXPECT_EQ(BytesWrittenByRestore(c.creator, c.size), c.written) << c.size;
}

TEST_F(PersistentFrameTest, RestoreBringsBackVirtualCallsOfALoadedObject) {
    auto* pair = new FramePairs(6, 7);
    auto* probe = new FrameProbe(nullptr, 3, 9);
    SingleAggregation<3>::AddLast(pair->Probes(), probe);
    // Taken after the probe was linked, so the comparison also covers a list pointer that is not
    // null.
    std::vector<uint8_t> before = BytesInPersistentFrameTest(pair, sizeof(FramePairs));

    // As after loading: the virtual-table words hold values of another run.
    std::memset(reinterpret_cast<char*>(pair), 0xEE, 4);
    // The second base part has its own word; restoring only the one at 0 would leave Area calling
    // through 0xEEEEEEEE.
    std::memset(reinterpret_cast<char*>(pair) + 12, 0xEE, 4);
    CreatorOf(FramePairs::Record).RestoreVirtualTables(pair);

    EXPECT_EQ(BytesInPersistentFrameTest(pair, sizeof(FramePairs)), before);
    ProbeSymbol* symbol = pair;
    ProbePatch* patch = pair;
    EXPECT_EQ(symbol->Kind(), 2);
    EXPECT_EQ(patch->Area(), 42);
    // Has to precede both deletes, because deleting either end of a link stops the process.
    SingleAggregation<3>::Remove(probe);
    delete probe;
    delete pair;
}

TEST_F(PersistentFrameTest, SwapReversesExactlyTheListedFieldsAndTwiceIsIdentity) {
    struct Case {
        const ClassRegistration& record;
        std::vector<uint8_t> expected;
    } cases[] = {{FrameProbe::Record,
                  ExpectedSwapImage(24, {Word32(4), Word32(8), Word32(12), Word16(16), Word32(18)})},
                 {FramePairs::Record,
                  ExpectedSwapImage(28, {Word32(4), Word32(8), Word16(16), Word32(18), Word32(22)})},
                 {FramePref::Record, ExpectedSwapImage(20, {Word32(4), Word32(8), Word32(12), Word32(16)})}};
    for (const Case& c : cases) {
        Administrator& creator = CreatorOf(c.record);
        // For FrameProbe, bytes 12 to 15 come out reversed and 16 and 17 exchanged, while 0 to 3,
        // 22 and 23 stay as they were.
        EXPECT_EQ(SwappedImage(creator, c.record.Size()), c.expected) << c.record.Name();
        std::vector<uint8_t> twice = c.expected;
        // Swapping the swapped image must give the image for an empty field list, that is the
        // untouched bytes. A field listed twice would cancel itself and fail the check above.
        creator.SwapBytes(twice.data());
        EXPECT_EQ(twice, ExpectedSwapImage(c.record.Size(), {})) << c.record.Name();
        // A null object must be ignored.
        creator.SwapBytes(nullptr);
    }
}

TEST_F(PersistentFrameTest, SettersTouchTheBlockBeforeTheyWrite) {
    auto* probe = new FrameProbe(nullptr, 3, 9);
    MemoryManager::Instance()->BeginEdit();
    probe->SetCount(11);
    MemoryManager::Instance()->EndEdit();
    EXPECT_EQ(probe->Count(), 11);
    // Brings back 3 only if the old contents were kept before SetCount wrote; kept afterwards, the
    // copy would already hold 11.
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(probe->Count(), 3);
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(probe->Count(), 11);
    delete probe;
}

TEST_F(PersistentFrameTest, AFreshObjectIsFreedAtOnceAndItsObjectPointersAreCleared) {
    uint32_t freeBytes = Pool().FreeBytes();
    auto* partner = new FrameProbe();
    auto* probe = new FrameProbe(partner, 1, 2);
    // The probe goes first because it still points to the partner. No edit is open, so both blocks
    // must be free again when the bytes are counted.
    delete probe;
    delete partner;
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

TEST_F(PersistentFrameTest, DeletingALinkedObjectStops) {
    auto* pair = new FramePairs(1, 1);
    auto* probe = new FrameProbe();
    SingleAggregation<3>::AddLast(pair->Probes(), probe);
    const std::string failure = AssertionText("Invalid_deallocation", "NewMemoryPool", 483);
    // The statement runs in a child process, so here both objects survive, still linked, for the
    // next check and for the proper removal below.
    EXPECT_DEATH(delete probe, failure);
    EXPECT_DEATH(delete pair, failure);
    SingleAggregation<3>::Remove(probe);
    delete probe;
    delete pair;
}

TEST_F(PersistentFrameTest, UndoOfADeletionGivesBackAWholeObject) {
    auto* pair = new FramePairs(6, 7);
    MemoryManager::Instance()->BeginEdit();
    delete pair;
    MemoryManager::Instance()->EndEdit();
    // The old pointer is used again afterwards, so undo must put the object back at the same
    // address, with both virtual-table words and the fields 6 and 7.
    MemoryManager::Instance()->Undo();
    ProbeSymbol* symbol = pair;
    ProbePatch* patch = pair;
    EXPECT_EQ(symbol->Kind(), 2);
    EXPECT_EQ(patch->Area(), 42);
}

TEST_F(PersistentFrameTest, LoadAndApplyHooksRunWhereTheClassHasThem) {
    auto* probe = new FrameProbe();
    auto* pref = new FramePref(17);
    FrameProbe::afterLoads = 0;
    FramePref::applied = 0;
    for (ClassRegistration* record : {&FrameProbe::Record, &FramePairs::Record, &FramePref::Record}) {
        // FramePairs gets a null object, so its hooks also show that a class without hooks of its
        // own leaves the argument alone.
        void* object = record == &FrameProbe::Record  ? static_cast<void*>(probe)
                       : record == &FramePref::Record ? static_cast<void*>(pref)
                                                      : nullptr;
        record->Creator()->AfterLoad(object);
        record->Creator()->Slot4(object);
        record->Creator()->Slot5(object);
        record->Creator()->RestoreVirtualTables(nullptr);
        EXPECT_EQ(record->Creator()->Slot0(object), 0);
    }
    // One call comes from AfterLoad and one from the Slot5 override of FrameProbeCreator. The
    // counters were reset after construction, so earlier tests don't count.
    EXPECT_EQ(FrameProbe::afterLoads, 2);
    EXPECT_EQ(FramePref::applied, 17);
    delete probe;
    delete pref;
}

TEST_F(PersistentFrameTest, AClassWithoutItsOwnFrameIsNotAllocatedUnderItsBasesName) {
    // The size passed to the inherited operator new is that of the derived class, 24, and doesn't
    // match the 20 of FramePref's record.
    EXPECT_DEATH(new Unframed(), AssertionText("size == record.Size()", "PersistentFrame", 1));
}
