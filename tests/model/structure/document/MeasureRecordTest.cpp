/*
 * Checks measures, measure staves, voices and document staves as raw records: the registered
 * layout and byte swapping, the contents of new objects, and what undo, redo, saving and loading
 * do to the bytes. Most tests snapshot a byte range, act, and compare the range again, so a change
 * in a field that no getter reads shows up as well. Link fields are left out of these comparisons
 * and are checked by walking the relations instead. The last two tests write bad values straight
 * into fields and expect the load check to refuse them, first on a single measure and then through
 * a document tree.
 */
#include "model/structure/document/MeasureWorld.h"

#include "model/structure/document/Document.h"
#include "model/structure/document/ScoreLoadCheck.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "store/ObjectFile.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MeasureRecordTest : public MeasureWorld {};

// Copies the half-open range from `from` to `to`, so offsets can be taken straight from the
// registered layout. In a Measure, 28 to 60 skips the first word and the six pointers at 4 to 24,
// which differ between objects of equal content.
std::vector<uint8_t> BytesInMeasureRecordTest(const void* object, int from, int to) {
    auto* bytes = static_cast<const uint8_t*>(object);
    return std::vector<uint8_t>(bytes + from, bytes + to);
}

TEST_F(MeasureRecordTest, RecordsRegistrationsAndCreators) {
    std::vector<FieldSwap> docStaffSwaps = {Word32(4), Word32(8), Word32(12), Word32(16), Word16(24)};
    // Eight slots of 36 bytes start at offset 26. The last field of the last slot lies at 26 + 36
    // * 7 + 34 = 312 and ends at 314, the record size. Bytes 6 to 25 of a slot have no entry, so a
    // swap must leave them as they are.
    for (int slot = 0; slot < 8; ++slot)
        for (int field : {0, 2, 4, 26, 28, 30, 32, 34})
            docStaffSwaps.push_back(Word16(static_cast<uint16_t>(26 + 36 * slot + field)));
    // Offsets 28 to 35, 44 to 47 and 58 to 59 have no entry and must come through a swap
    // unchanged. The 32-bit field at 50 is not on a four-byte boundary, so the layout depends on
    // two-byte packing.
    const std::vector<FieldSwap> measureSwaps = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                                 Word32(20), Word32(24), Word32(36), Word32(40),
                                                 Word16(48), Word32(50), Word16(54), Word16(56)};
    std::vector<FieldSwap> multiSwaps = measureSwaps;
    // The derived record keeps the 60 bytes of its base and adds one field behind them, hence one
    // more swap at 60 and a size of 64.
    multiSwaps.push_back(Word32(60));
    const struct {
        const ClassRegistration& record;
        const char* name;
        int size;
        int id;
        // Order counts, because the vectors are compared element by element: Voice lists 12 before
        // 4 and 8.
        std::vector<int> pointers;
        std::vector<FieldSwap> swaps;
    } cases[] = {
        {Measure::Record, "Measure", 60, 10, {4, 8, 12, 16, 20, 24}, measureSwaps},
        {MultiMeasure::Record, "MultiMeasure", 64, 105, {4, 8, 12, 16, 20, 24}, multiSwaps},
        {MeasureStaff::Record,
         "MeasureStaff",
         38,
         15,
         {4, 8, 12, 16, 20, 24, 28, 34},
         {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28), Word16(32),
          Word32(34)}},
        {Voice::Record, "Voice", 18, 14, {12, 4, 8}, {Word32(4), Word32(8), Word32(12), Word16(16)}},
        {DocStaff::Record, "DocStaff", 314, 16, {4, 8, 12, 16}, docStaffSwaps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.record.Name(), c.name);
        EXPECT_EQ(c.record.Size(), c.size);
        // Compares addresses: the class id has to lead to this very registration object, not to an
        // equal one.
        EXPECT_EQ(BuiltRecordFor(c.id), &c.record);
        std::vector<int> pointers;
        for (int i = 0; i < c.record.PointerFields()->Size(); ++i)
            pointers.push_back(c.record.PointerFields()->At(i));
        EXPECT_EQ(pointers, c.pointers);

        Administrator& creator = *c.record.Creator();
        // Restoring may touch just the word at offset 0; a creator that wrote further would
        // overwrite fields read from a file.
        EXPECT_EQ(BytesWrittenByRestore(creator, c.size), WordBytes({0}));
        // Each byte holds its own offset modulo 256, so a misplaced swap is visible. Word32(4)
        // turns the bytes 4, 5, 6, 7 into 7, 6, 5, 4.
        std::vector<uint8_t> expected(c.size);
        for (int i = 0; i < c.size; ++i)
            expected[i] = static_cast<uint8_t>(i);
        for (const FieldSwap& swap : c.swaps)
            std::reverse(expected.begin() + swap.offset, expected.begin() + swap.offset + swap.width);
        std::vector<uint8_t> swapped = SwappedImage(creator, c.size);
        EXPECT_EQ(swapped, expected);
        // Reversing the same fields twice gives back the counting image, which holds only while no
        // two swapped fields overlap.
        creator.SwapBytes(swapped.data());
        EXPECT_EQ(swapped, ExpectedSwapImage(c.size, {}));
    }
}

TEST_F(MeasureRecordTest, ANewMeasureAndItsMultiMeasureCopy) {
    Measure* measure = new Measure(0);
    EXPECT_EQ(measure->GetBeats(), 4);
    EXPECT_EQ(measure->GetBeatUnit(), 4);
    EXPECT_EQ(measure->GetLeftBarline() + measure->GetRightBarline() + measure->GetLeftBarConnection() +
                  measure->GetRightBarConnection() + measure->GetNumber() + measure->GetMeterStyle(),
              0);
    // The range ends at 54 because the beats and the beat unit start at 4 and would break a
    // comparison with zeros.
    std::vector<uint8_t> rest = BytesInMeasureRecordTest(measure, 4, 54);
    EXPECT_EQ(rest, std::vector<uint8_t>(50));

    measure->SetLeft(1200);
    measure->SetRight(3400);
    measure->SetLeftBarline(1);
    measure->SetRightBarline(3);
    measure->SetLeftBarConnection(2);
    measure->SetRightBarConnection(1);
    measure->SetNumber(17);
    // Differs from right minus left, 3400 - 1200 = 2200, so a width read from this field would
    // fail the check below.
    measure->SetNaturalWidth(1999);
    measure->SetBeats(6);
    measure->SetBeatUnit(8);
    measure->SetMeterStyle(2);
    EXPECT_EQ(measure->GetWidth(), 2200);
    // The count of 0 passed here reads back as 1. The measure's own fields from 28 on are copied,
    // while the links before them are not compared.
    auto* copy = new MultiMeasure(measure, 0);
    EXPECT_EQ(BytesInMeasureRecordTest(copy, 28, 60), BytesInMeasureRecordTest(measure, 28, 60));
    EXPECT_EQ(copy->GetMeasureCount(), 1);
    copy->SetMeasureCount(12);
    EXPECT_EQ(copy->GetMeasureCount(), 12);
    EXPECT_EQ(copy->_measureCount, 12);
}

TEST_F(MeasureRecordTest, SettersAreUndoneAndRedone) {
    Measure* measure = new Measure(0);
    auto* rest = new MultiMeasure(measure, 3);
    MeasureStaff* cell = DocMeasureStaffRel::NewMeasureStaff(AddDocStaff(), measure, nullptr);
    SimpleStaff* staff = AddStaff(0);
    DocStaff* docStaff = AddDocStaff();
    // The snapshots start behind the pointer fields: 28 for the measure, 60 for the field the
    // multi-measure adds, 20 for the document staff, whose pointers lie at 4 to 16.
    const std::vector<uint8_t> before = BytesInMeasureRecordTest(measure, 28, 60);
    const std::vector<uint8_t> restBefore = BytesInMeasureRecordTest(rest, 60, 64);
    const std::vector<uint8_t> docStaffBefore = BytesInMeasureRecordTest(docStaff, 20, 314);
    // The setters share one step, so the single Undo further down has to take all of them back,
    // and the single Redo has to apply all of them again.
    Step([&] {
        measure->SetLeft(10);
        measure->SetRight(20);
        measure->SetNaturalWidth(30);
        measure->SetNumber(4);
        measure->SetLeftBarline(2);
        measure->SetRightBarline(5);
        measure->SetLeftBarConnection(1);
        measure->SetRightBarConnection(2);
        measure->SetBeats(3);
        measure->SetBeatUnit(2);
        measure->SetMeterStyle(1);
        rest->SetMeasureCount(9);
        cell->SetStaff(staff);
        docStaff->SetPlayOn(0);
        docStaff->SetRecordOn(1);
        docStaff->SetActiveVoice(5);
        // The second argument of the slot setters counts from 1. The calls reach slots 1 and 8,
        // both ends of the table of eight.
        docStaff->SetVolume(90, 2);
        docStaff->SetPan(-20, 3);
        docStaff->SetProgram(41, 4);
        docStaff->SetChannel(10, 5);
        docStaff->SetSlotValue(7, 6);
        docStaff->SetPort(2, 7);
        docStaff->SetTransposition(-12, 8);
        docStaff->SetInstrumentSet(3, 1);
        docStaff->SetTimbreName("Violon", 2);
    });
    const std::vector<uint8_t> after = BytesInMeasureRecordTest(measure, 28, 60);
    const std::vector<uint8_t> docStaffAfter = BytesInMeasureRecordTest(docStaff, 20, 314);
    // Without a visible change the comparison after Undo would pass even if the setters did
    // nothing.
    EXPECT_NE(after, before);
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(BytesInMeasureRecordTest(measure, 28, 60), before);
    EXPECT_EQ(BytesInMeasureRecordTest(rest, 60, 64), restBefore);
    // The measure staff was made with a null staff, so undo has to bring back null and not merely
    // drop the new pointer.
    EXPECT_EQ(cell->GetStaff(), nullptr);
    EXPECT_EQ(BytesInMeasureRecordTest(docStaff, 20, 314), docStaffBefore);
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(BytesInMeasureRecordTest(measure, 28, 60), after);
    EXPECT_EQ(rest->GetMeasureCount(), 9);
    EXPECT_EQ(cell->GetStaff(), staff);
    EXPECT_EQ(BytesInMeasureRecordTest(docStaff, 20, 314), docStaffAfter);
    EXPECT_STREQ(docStaff->GetTimbreName(2), "Violon");
}

TEST_F(MeasureRecordTest, SaveAndReloadKeepRecordsLinksAndVirtualTables) {
    // A bare block stands in as the root document. Its address is the base from which the other
    // objects' offsets are taken after loading.
    void* root = MemoryManager::Allocate(kDocumentSize, "Document");
    DocStaff* docStaff = AddDocStaff();
    docStaff->SetTimbreName("Hautbois", 3);
    docStaff->SetChannel(9, 3);
    docStaff->SetActiveVoice(3);
    Measure* measure = new Measure(0);
    // Negative numbers and a natural width beyond 16 bits show that sign and full width survive
    // the file.
    measure->SetLeft(-5);
    measure->SetNaturalWidth(123456);
    measure->SetRightBarline(1);
    measure->SetNumber(-7);
    MeasureStaff* cell = DocMeasureStaffRel::NewMeasureStaff(docStaff, measure, nullptr);
    MeasureStaffVoiceRel::NewVoice(cell, 3);
    auto* rest = new MultiMeasure(measure, 40);

    ObjectFile out;
    ASSERT_EQ(MemoryManager::Instance()->Save(out), SaveResult::Saved);
    // The image is loaded into a fresh pool. The old pointers are still used below, to work out
    // offsets and as the bytes to compare with.
    MemoryManager::Instance()->NewPool(0);
    ObjectFile in(out.Bytes());
    ASSERT_EQ(MemoryManager::Instance()->Load(in), LoadResult::Loaded);

    // The pool image keeps every object's place relative to the root document.
    auto* newRoot = static_cast<char*>(Pool().RootDocument());
    // Gives the loaded counterpart of an old object: one that lay 200 bytes behind the old root is
    // looked for 200 bytes behind the new one. The pointer type is kept.
    auto moved = [&](auto* object) {
        return reinterpret_cast<decltype(object)>(
            newRoot + (reinterpret_cast<char*>(object) - static_cast<char*>(root)));
    };
    Measure* loaded = moved(measure);
    EXPECT_EQ(BytesInMeasureRecordTest(loaded, 28, 60), BytesInMeasureRecordTest(measure, 28, 60));
    EXPECT_FALSE(static_cast<DrawPatch*>(loaded)->HitTest(nullptr, nullptr, 0, 0));
    EXPECT_TRUE(loaded->IsLoadable());

    // Links hold addresses and have to be rewritten on loading, so they are followed here in both
    // directions instead of being compared as bytes.
    std::vector<MeasureStaff*> cells = ChildrenOf<MeasureMeasureStaffRel>(loaded);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], moved(cell));
    EXPECT_EQ(DocMeasureStaffRel::GetMeasure(cells[0]), loaded);
    DocStaff* loadedDocStaff = DocMeasureStaffRel::GetDocStaff(cells[0]);
    EXPECT_EQ(loadedDocStaff, moved(docStaff));
    EXPECT_STREQ(loadedDocStaff->GetTimbreName(3), "Hautbois");
    EXPECT_EQ(loadedDocStaff->GetChannel(3), 9);
    EXPECT_TRUE(loadedDocStaff->IsLoadable());
    std::vector<Voice*> voices = ChildrenOf<MeasureStaffVoiceRel>(cells[0]);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->GetNumber(), 3);

    // Cast to the base first, so that the dynamic_cast below is a real downcast at run time. It
    // succeeds only if loading restored the virtual table of MultiMeasure and not that of Measure.
    Measure* loadedRest = moved(static_cast<Measure*>(rest));
    ASSERT_NE(dynamic_cast<MultiMeasure*>(loadedRest), nullptr);
    EXPECT_EQ(dynamic_cast<MultiMeasure*>(loadedRest)->GetMeasureCount(), 40);
}

TEST_F(MeasureRecordTest, StoredKindsAndUnitsThatTheDrawingCannotTakeAreRefused) {
    // Barline kind 5 is the highest accepted here, while 6 and 255 are refused on either side. A
    // beat unit has to be positive, so 0 and -4 fail.
    const struct {
        uint8_t left, right;
        int16_t unit;
        bool loadable;
    } cases[] = {{0, 5, 4, true}, {6, 0, 4, false}, {0, 255, 4, false}, {0, 0, 0, false}, {0, 0, -4, false}};
    for (const auto& c : cases) {
        Measure* measure = new Measure(0);
        // Written to the fields directly, so that no setter can alter the values before the check
        // sees them.
        measure->_leftBarline = c.left;
        measure->_rightBarline = c.right;
        measure->_beatUnit = c.unit;
        EXPECT_EQ(measure->IsLoadable(), c.loadable) << int(c.left) << " " << int(c.right) << " " << c.unit;
    }
}

TEST_F(MeasureRecordTest, TheLoadCheckWalksEveryDocumentStaffAndMeasure) {
    auto* doc = New<Document>();
    DocumentPageRel::Link(doc, page);
    DocStaff* docStaff = AddDocStaff();
    DocumentDocStaffRel::Link(doc, docStaff);
    Measure* measure = AddMeasure(2000, 4000);
    auto* rest = new MultiMeasure(measure, 3);
    SystemMeasureRel::Link(system, rest);
    // Laid out as a loadable score is: the page set for its system, the system for its measures.
    page->SetSystemCount(1);
    // Counts the plain measure and the multi-measure rest, both linked to the system.
    system->SetMeasureCount(2);
    // The undamaged score has to pass first; otherwise the refusals below would prove nothing
    // about the damage.
    EXPECT_TRUE(ScoreStructureLoadable(doc));

    const struct {
        const char* name;
        // Each case spoils one field of one object, so a refusal shows that the walk reached that
        // object.
        void (*damage)(DocStaff*, Measure*, MultiMeasure*);
    } cases[] = {
        {"staff slot", [](DocStaff* d, Measure*, MultiMeasure*) { d->_activeVoice = 0; }},
        {"measure kind", [](DocStaff*, Measure* m, MultiMeasure*) { m->_rightBarline = 6; }},
        {"rest unit", [](DocStaff*, Measure*, MultiMeasure* r) { r->_beatUnit = 0; }},
    };
    for (const auto& c : cases) {
        // Whole records are saved and put back around each case, so damage from one case cannot
        // cause the refusal in the next.
        const std::vector<uint8_t> staffBytes = BytesInMeasureRecordTest(docStaff, 0, 314);
        const std::vector<uint8_t> measureBytes = BytesInMeasureRecordTest(measure, 0, 60);
        const std::vector<uint8_t> restBytes = BytesInMeasureRecordTest(rest, 0, 64);
        c.damage(docStaff, measure, rest);
        EXPECT_FALSE(ScoreStructureLoadable(doc)) << c.name;
        std::memcpy(docStaff, staffBytes.data(), 314);
        std::memcpy(static_cast<void*>(measure), measureBytes.data(), 60);
        std::memcpy(static_cast<void*>(rest), restBytes.data(), 64);
    }
    EXPECT_TRUE(ScoreStructureLoadable(doc));
}

} // namespace
