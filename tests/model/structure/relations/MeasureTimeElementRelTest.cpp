// The time elements of a measure: shared and counted through the acquire and
// release operations, kept in time order with a TimeOff just before the TimeOn
// of its moment, undone with their edit step, and saved and read back with the
// document; the records of the three kinds.
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/RelationCursors.h"
#include "store/ClassRegistration.h"
#include "store/PointerFieldList.h"
#include "store/PoolLayout.h"
#include "support/PersistentFrameChecks.h"
#include "support/ScoreFixture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Measures stand on a record of the test's own with the measure's pointer
// fields, so that their links come back from a document file.
constexpr int32_t kMeasurePointers[] = {4, 8, 12, 16, 20, 24};
// The count must equal the number of offsets in the array above, so an offset added or taken away
// there changes the 6 here as well.
const PointerFieldList kMeasurePointerList(kMeasurePointers, 6);
TestCreator gMeasureCreator;
// The record ties the class name to the pointer list and to sizeof(Measure). SetUp registers it,
// NewMeasure allocates under its name, and the file test finds the loaded measure again through
// that same name.
ClassRegistration gMeasureRecord("TimeTestMeasure", &kMeasurePointerList, &gMeasureCreator, sizeof(Measure));

// Names the three acquire operations, so that tables of cases can hold a kind as data and Acquire
// can turn it into a call.
enum class KindInMeasureTimeElementRelTest { On, Off, Tempo };

// Each test starts with one empty measure. Acquire reaches the three acquire operations through a
// kind, and Elements turns the measure's list into text, so that one string comparison checks
// order, kind and moment together.
class MeasureTimeElementRelTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        // IndexOf gives 0 for a name that is not in the table, so the record is added just when it
        // is absent. That matters because the ordering test calls SetUp again inside a single
        // test.
        if (_infoArray->IndexOf(gMeasureRecord.Name()) == 0) Manager().RegisterClass(&gMeasureRecord);
        document = new Document(0);
        // Nothing here links the measure to the document. Tests work on it directly, and after a
        // load it has to be found by its class in the pool.
        measure = NewMeasure();
    }

    // Constructed as a loaded measure is restored: virtual-table words only.
    template <class M = Measure> static M* NewMeasure() {
        // The storage comes from the pool under the registered class name, so the chunk carries
        // the class index by which the file test recognises a measure.
        void* storage = MemoryManager::Allocate(sizeof(M), gMeasureRecord.Name());
        // M is a template parameter so that the branch not taken is discarded. With Measure
        // written here directly, both forms of construction would have to compile.
        if constexpr (std::is_constructible_v<M, RestoreTag>)
            return ::new (storage) M(kRestoreTag);
        else
            return ::new (storage) M;
    }

    // Returns the common base type, so callers compare and release elements without knowing their
    // kind. It always works on the fixture's own measure.
    TimeElement* Acquire(KindInMeasureTimeElementRelTest kind, int16_t beat, int16_t clock) {
        switch (kind) {
        case KindInMeasureTimeElementRelTest::On:
            return MeasureTimeElementRel::AcquireTimeOn(measure, beat, clock);
        case KindInMeasureTimeElementRelTest::Off:
            return MeasureTimeElementRel::AcquireTimeOff(measure, beat, clock);
        case KindInMeasureTimeElementRelTest::Tempo:
            return MeasureTimeElementRel::AcquireTempo(measure, beat, clock);
        }
        // Reached just for a value outside the three enumerators. A new kind needs its own case
        // above, or its acquires would yield null.
        return nullptr;
    }

    // The measure's elements in their order, as "On2.0 Off3.16000 ...".
    static std::string Elements(Measure* of) {
        std::string text;
        for (TimeElement* element : MeasureTimeElementIterator(of)) {
            // The casts ask for the run-time type. Whatever is neither a TimeOn nor a TimeOff is
            // written as a Tempo, so a further kind of element would need its own test here.
            const char* kind = dynamic_cast<TimeOn*>(element)    ? "On"
                               : dynamic_cast<TimeOff*>(element) ? "Off"
                                                                 : "Tempo";
            // The space goes before every element but the first. The clock is a plain number and
            // not a decimal part: beat 2 with clock 5 reads "On2.5" and comes after "On2.0".
            text += (text.empty() ? "" : " ") + std::string(kind) + std::to_string(element->GetBeat()) + "." +
                    std::to_string(element->GetClock());
        }
        return text;
    }

    Document* document = nullptr;
    Measure* measure = nullptr;
};

TEST_F(MeasureTimeElementRelTest, AnElementIsSharedAndTheLastReleaseDeletesIt) {
    for (KindInMeasureTimeElementRelTest kind :
         {KindInMeasureTimeElementRelTest::On, KindInMeasureTimeElementRelTest::Off,
          KindInMeasureTimeElementRelTest::Tempo}) {
        // Taken before the first acquire, so that the comparison at the end of the round shows
        // that the element's storage went back to the pool.
        const uint32_t freeBytes = Pool().FreeBytes();
        TimeElement* first = Acquire(kind, 2, 0);
        // The same kind, beat and clock yield the element that is already there and raise its
        // count from 1 to 2, instead of making a second one.
        TimeElement* second = Acquire(kind, 2, 0);
        EXPECT_EQ(first, second);
        EXPECT_EQ(first->GetRefCount(), 2);
        // The list holds links inside the elements; ObjectOf leads from the last link back to the
        // element that contains it.
        EXPECT_EQ(MeasureTimeElementRel::Member::ObjectOf(measure->_timeElements.Last()), first);
        // Lowers the count from 2 to 1. The element stays in the measure until the count reaches
        // 0.
        MeasureTimeElementRel::Release(measure, first);
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(Elements(measure), kind == KindInMeasureTimeElementRelTest::On    ? "On2.0"
                                     : kind == KindInMeasureTimeElementRelTest::Off ? "Off2.0"
                                                                                    : "Tempo2.0");
        // This release takes the count to 0, which unlinks and deletes the element. The pointer
        // must not be read after it, so the remaining checks look at the measure and the pool
        // alone.
        MeasureTimeElementRel::Release(measure, first);
        EXPECT_EQ(Elements(measure), "");
        EXPECT_EQ(Pool().FreeBytes(), freeBytes);
    }
}

TEST_F(MeasureTimeElementRelTest, EachKindIsFoundAtItsOwnMoment) {
    TimeOn* on = MeasureTimeElementRel::AcquireTimeOn(measure, 1, 0);
    TimeOff* off = MeasureTimeElementRel::AcquireTimeOff(measure, 1, 0);
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(measure, 3, 8000);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOn(measure, 1, 0), on);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOff(measure, 1, 0), off);
    EXPECT_EQ(MeasureTimeElementRel::FindTempo(measure, 3, 8000), tempo);
    // A search has to match the kind as well as the moment. A TimeOn and a TimeOff stand at 1.0,
    // but no Tempo, so the answer is null and nothing is created.
    EXPECT_EQ(MeasureTimeElementRel::FindTempo(measure, 1, 0), nullptr);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOn(measure, 3, 8000), nullptr);
    // The clock is matched exactly: one unit beside the TimeOff at 1.0 finds nothing.
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOff(measure, 1, 1), nullptr);
    // Finding does not count as acquiring. After the search above, the count is still the 1 from
    // the single acquire, so a found element must not be released on that account.
    EXPECT_EQ(on->GetRefCount(), 1);
    EXPECT_EQ(tempo->GetTime(), nullptr);
    EXPECT_EQ(tempo->GetBpmOverride(), 0);
}

// Beat decides before clock, so Tempo1.31999 comes before On2.0. At an equal moment a new element
// goes behind those present, except that a TimeOff goes directly before the TimeOn. Acquiring
// Tempo, On and Off at 2.0 therefore gives "Tempo2.0 Off2.0 On2.0", with the Tempo still in front.
TEST_F(MeasureTimeElementRelTest, ElementsStandInTimeOrderWithTheTimeOffBeforeTheTimeOn) {
    struct Step {
        KindInMeasureTimeElementRelTest kind;
        int16_t beat;
        int16_t clock;
    };
    struct Case {
        std::vector<Step> acquires;
        const char* order;
    } cases[] = {
        {{{KindInMeasureTimeElementRelTest::On, 2, 0}, {KindInMeasureTimeElementRelTest::Off, 2, 0}},
         "Off2.0 On2.0"},
        {{{KindInMeasureTimeElementRelTest::Off, 2, 0}, {KindInMeasureTimeElementRelTest::On, 2, 0}},
         "Off2.0 On2.0"},
        {{{KindInMeasureTimeElementRelTest::On, 1, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 0},
          {KindInMeasureTimeElementRelTest::Off, 2, 0}},
         "On1.0 Off2.0 On2.0"},
        {{{KindInMeasureTimeElementRelTest::On, 1, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 16000},
          {KindInMeasureTimeElementRelTest::On, 3, 0},
          {KindInMeasureTimeElementRelTest::Tempo, 2, 16000}},
         "On1.0 On2.16000 Tempo2.16000 On3.0"},
        {{{KindInMeasureTimeElementRelTest::On, 1, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 16000},
          {KindInMeasureTimeElementRelTest::On, 3, 0},
          {KindInMeasureTimeElementRelTest::Off, 2, 0}},
         "On1.0 Off2.0 On2.16000 On3.0"},
        {{{KindInMeasureTimeElementRelTest::Off, 2, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 0},
          {KindInMeasureTimeElementRelTest::Tempo, 2, 0}},
         "Off2.0 On2.0 Tempo2.0"},
        {{{KindInMeasureTimeElementRelTest::Tempo, 2, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 0},
          {KindInMeasureTimeElementRelTest::Off, 2, 0}},
         "Tempo2.0 Off2.0 On2.0"},
        {{{KindInMeasureTimeElementRelTest::On, 3, 0},
          {KindInMeasureTimeElementRelTest::Off, 1, 0},
          {KindInMeasureTimeElementRelTest::On, 2, 5},
          {KindInMeasureTimeElementRelTest::Tempo, 1, 31999},
          {KindInMeasureTimeElementRelTest::On, 2, 0},
          {KindInMeasureTimeElementRelTest::Off, 3, 0},
          {KindInMeasureTimeElementRelTest::On, 1, 0}},
         "Off1.0 On1.0 Tempo1.31999 On2.0 On2.5 Off3.0 On3.0"},
    };
    for (const Case& c : cases) {
        // Called by hand to give each case a new, empty measure; otherwise the elements of the
        // case before would still stand in the list.
        SetUp();
        for (const Step& step : c.acquires)
            Acquire(step.kind, step.beat, step.clock);
        EXPECT_EQ(Elements(measure), c.order);
    }
}

TEST_F(MeasureTimeElementRelTest, BadArgumentsStop) {
    const char* file = "MeasureTimeElementRel";
    // A death test runs its call in a child process, so the stop does not end this test or change
    // its measure. The expected text includes the source line of the check, so moving code in the
    // tested source means adjusting these numbers.
    EXPECT_DEATH(MeasureTimeElementRel::AcquireTimeOn(nullptr, 1, 0), AssertionText("m", file, 26));
    // Beats count from 1, so 0 is refused, while a clock of 0 is valid and the first bad clock is
    // -1.
    EXPECT_DEATH(MeasureTimeElementRel::AcquireTimeOff(measure, 0, 0), AssertionText("beat", file, 27));
    EXPECT_DEATH(MeasureTimeElementRel::AcquireTempo(measure, 1, -1), AssertionText("clock >= 0", file, 28));
    // An element made directly with new has a count of 0, because only acquiring counts it.
    // Release refuses it, and since no measure holds it, the test deletes it itself.
    TimeOn* loose = new TimeOn(1, 0);
    EXPECT_DEATH(MeasureTimeElementRel::Release(measure, loose), AssertionText("te -> _refCount", file, 50));
    delete loose;
}

TEST_F(MeasureTimeElementRelTest, UndoTakesBackTheMakingAndTheDeletionOfAnElement) {
    Manager().BeginEdit();
    TimeOn* on = MeasureTimeElementRel::AcquireTimeOn(measure, 2, 0);
    Manager().EndEdit();
    // Undo removes the element from the list, and Redo brings it back at the same address with its
    // count of 1, which is why the old pointer can be read again below.
    Manager().Undo();
    EXPECT_EQ(Elements(measure), "");
    Manager().Redo();
    EXPECT_EQ(Elements(measure), "On2.0");
    EXPECT_EQ(on->GetRefCount(), 1);

    // Acquired before the edit step begins, so the later Undo brings back the TimeOn and leaves
    // this TimeOff in place.
    MeasureTimeElementRel::AcquireTimeOff(measure, 2, 0);
    Manager().BeginEdit();
    MeasureTimeElementRel::Release(measure, on);
    Manager().EndEdit();
    EXPECT_EQ(Elements(measure), "Off2.0");
    Manager().Undo();
    EXPECT_EQ(Elements(measure), "Off2.0 On2.0");
    EXPECT_EQ(on->GetRefCount(), 1);
    // The undone deletion must also restore the virtual-table words. Going through the base
    // pointer makes the cast look at the run-time type; a cast from TimeOn to itself would be
    // settled at compile time.
    EXPECT_NE(dynamic_cast<TimeOn*>(static_cast<TimeElement*>(on)), nullptr);
}

TEST_F(MeasureTimeElementRelTest, ElementsComeBackFromADocumentFile) {
    MeasureTimeElementRel::AcquireTimeOn(measure, 1, 0);
    // Raises the count of the first element to 2, so that the check after loading shows that
    // counts are stored and not reset to 1.
    MeasureTimeElementRel::AcquireTimeOn(measure, 1, 0);
    MeasureTimeElementRel::AcquireTimeOff(measure, 2, 16000);
    MeasureTimeElementRel::AcquireTempo(measure, 1, 0)->SetTempo(96);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // Saving the loaded document must give the same bytes, which covers fields that the checks
    // below do not read one by one.
    EXPECT_EQ(SaveBytes(), saved);

    // The old measure pointer belongs to the state before loading. The loaded one is found by
    // walking the chunks until a header holds the class index of the measure record.
    Measure* loaded = nullptr;
    Pool().SetIterationEnd();
    for (void* chunk = Pool().FirstChunk(); chunk && !loaded; chunk = Pool().NextChunk(chunk))
        if (NewMemoryPool::HeaderOf(chunk) == _infoArray->IndexOf(gMeasureRecord.Name()))
            loaded = static_cast<Measure*>(chunk);
    ASSERT_NE(loaded, nullptr);
    // The Tempo was acquired last but stands between the other two, since it joins the TimeOn at
    // 1.0 and comes before 2.16000.
    EXPECT_EQ(Elements(loaded), "On1.0 Tempo1.0 Off2.16000");
    Tempo* tempo = MeasureTimeElementRel::FindTempo(loaded, 1, 0);
    ASSERT_NE(tempo, nullptr);
    EXPECT_EQ(tempo->GetTempo(), 96);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOn(loaded, 1, 0)->GetRefCount(), 2);
}

TEST_F(MeasureTimeElementRelTest, RecordsOfTheThreeKinds) {
    struct Case {
        // Held by reference, because the last check of the loop compares the address of the
        // registered record with this one.
        const ClassRegistration& record;
        const char* name;
        int size;
        // The last pointer starts at 22 and takes four bytes, which ends a record of 26. The Tempo
        // adds one two-byte word at 26 and so reaches 28.
        std::vector<int> pointers;
        std::vector<uint8_t> swapped;
    } cases[] = {
        {TimeOn::Record,
         "TimeOn",
         26,
         {4, 8, 22},
         ExpectedSwapImage(26, {Word32(4), Word32(8), Word16(16), Word16(18), Word16(20), Word32(22)})},
        {TimeOff::Record,
         "TimeOff",
         26,
         {4, 8, 22},
         ExpectedSwapImage(26, {Word32(4), Word32(8), Word16(16), Word16(18), Word16(20), Word32(22)})},
        {Tempo::Record,
         "Tempo",
         28,
         {4, 8, 22},
         ExpectedSwapImage(
             28, {Word32(4), Word32(8), Word16(16), Word16(18), Word16(20), Word32(22), Word16(26)})},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size);
        std::vector<int> pointers;
        for (int i = 0; i < c.record.PointerFields()->Size(); ++i)
            pointers.push_back(c.record.PointerFields()->At(i));
        EXPECT_EQ(pointers, c.pointers) << c.name;
        // Compares the whole record image after the creator has changed byte order, so a field
        // that is missed, or swapped at the wrong width, shows up.
        EXPECT_EQ(SwappedImage(*c.record.Creator(), c.size), c.swapped) << c.name;
        // Restoring may write just the word at offset 0. Writing any other byte would overwrite
        // data that came from the file.
        EXPECT_EQ(BytesWrittenByRestore(*c.record.Creator(), c.size), WordBytes({0})) << c.name;
        EXPECT_EQ(_infoArray->RecordAt(_infoArray->IndexOf(c.name)), &c.record) << c.name;
    }
}

TEST_F(MeasureTimeElementRelTest, ATempoWithoutMarkKeepsItsOwnTempo) {
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(measure, 1, 0);
    Manager().BeginEdit();
    // The tempo has no time set, so the value is kept in its own override. Undo then returns that
    // override to 0, its value on a new element.
    tempo->SetTempo(120);
    Manager().EndEdit();
    EXPECT_EQ(tempo->GetTempo(), 120);
    Manager().Undo();
    EXPECT_EQ(tempo->GetBpmOverride(), 0);
    EXPECT_DEATH(tempo->SetTime(nullptr), AssertionText("t", "Tempo", 47));
}

TEST(TempoBeatUnit, NoteKindsGiveNoteValueDenominators) {
    // Kinds 0 and 1 both give 1; from kind 2 on the value doubles with each step, so kind 5 gives
    // 16 and kind 8 gives 128. Kind 9 is past the end and stops.
    const int16_t units[] = {1, 1, 2, 4, 8, 16, 32, 64, 128};
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_EQ(Tempo::BeatUnitOfKind(kind), units[kind]) << kind;
    EXPECT_DEATH(Tempo::BeatUnitOfKind(9), AssertionText("0", "Tempo", 68));
}

} // namespace
