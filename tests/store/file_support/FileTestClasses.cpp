/*
 * A table of sizes and pointer offsets describes the test classes, and registration turns it into
 * the records a fresh memory manager is given. The records, field lists and creators are globals
 * here, because the manager holds on to their addresses while tests run. The size and pointer
 * queries read the same table, so what a test expects and what was registered cannot drift apart.
 */
#include "store/file_support/FileTestClasses.h"

#include "store/ByteSwap.h"
#include "store/ClassRegistration.h"
#include "store/ClassTable.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/PersistentClasses.h"
#include "store/PointerFieldList.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>

static_assert(std::char_traits<char>::length(kLongClassName) == 39);

namespace {

struct TestClass {
    int32_t size;
    std::vector<int32_t> pointers;
};

// Sizes and pointer fields of the classes the tests and the interchange table use; every other class is 20
// bytes without pointers.
const std::map<int, TestClass>& Specials() {
    static const std::map<int, TestClass> classes = [] {
        std::map<int, TestClass> c;
        c[1] = {40, {4, 8, 20}};               // Document
        c[2] = {20, {4}};                      // Page
        c[3] = {30, {12, 16}};                 // System
        c[5] = {80, {4, 42, 46, 54, 58}};      // SimpleStaff
        c[6] = {20, {4}};                      // AllStaff
        c[7] = {50, {4, 8, 16, 20, 36}};       // StaffCustom
        c[8] = {60, {4, 38, 42}};              // StaffBot
        c[10] = c[105] = {30, {4, 8, 20, 24}}; // Measure, MultiMeasure
        c[12] = {20, {4}};                     // ZunaFont
        c[15] = {40, {28}};                    // MeasureStaff
        c[16] = {20, {8}};                     // DocStaff
        for (int id : {17, 18, 27, 28, 79, 81, 82, 83, 85, 87, 89, 90, 93, 106})
            c[id] = {20, {8}};      // symbols of a measure staff
        c[19] = {30, {4, 20}};      // ChordSymbol
        c[21] = c[29] = {30, {16}}; // Note, Grace
        c[22] = {40, {10}};         // Stem
        c[23] = c[24] = {20, {4}};  // CompositeSymbol, SimpleFont
        c[25] = c[64] = {20, {8}};  // Flag, BeamMarker
        c[26] = {52, {}};           // Pause
        for (int id : {32, 42, 44, 75, 76, 99})
            c[id] = {20, {4}}; // Time, MarkEndings, Coda, TimeOn, TimeOff, Tempo
        c[107] = {30, {14}};   // CrossBeam
        c[kLongClassId] = {20, {4}};
        return c;
    }();
    return classes;
}

const TestClass& ClassOf(int id) {
    static const TestClass plain{20, {}};
    auto found = Specials().find(id);
    return found == Specials().end() ? plain : found->second;
}

FileTestCreator gCreator;
Administrator gNoSwapCreator; // keeps the default slot 7
// Deques, because appending to one leaves the addresses of its elements valid; records point to
// field lists and the manager is handed pointers to records.
std::deque<PointerFieldList> gFieldLists;
std::deque<ClassRegistration> gRecords;
ClassRegistration gGhost("Ghost", nullptr, nullptr, 0);

} // namespace

void FileTestCreator::SwapBytes(void* object) {
    // The object's header word is its class id, which leads to the record and its field offsets. A
    // class registered without a list has nothing reversed.
    ClassRegistration* record = _infoArray->RecordAt(NewMemoryPool::HeaderOf(object));
    const PointerFieldList* fields = record->PointerFields();
    for (int i = 0; fields && i < fields->Size(); ++i)
        SwapPointer(static_cast<uint8_t*>(object) + fields->At(i));
}

void RegisterFileTestClasses(TestPointerFields fields) {
    // The old manager goes before the deques are cleared, since it was given pointers to their
    // elements.
    MemoryManager::Shutdown();
    gCreator.calls.clear();
    gFieldLists.clear();
    gRecords.clear();
    MemoryManager::Instance()->CreateClassTable(kClassTableCapacity);
    // Ids follow the order of registration, so the loop must run upwards without gaps; "Ghost"
    // comes after it and gets 113.
    for (int id = 1; id <= kLongClassId; ++id) {
        const TestClass& test = ClassOf(id);
        const PointerFieldList* list = nullptr;
        if (fields == TestPointerFields::On && !test.pointers.empty()) {
            gFieldLists.emplace_back(test.pointers.data(), static_cast<int16_t>(test.pointers.size()));
            list = &gFieldLists.back();
        }
        // The class after the start-up ones takes its name from the constant, not from the
        // start-up list.
        const char* name = id == kLongClassId ? kLongClassName : StartupClassName(id);
        Administrator* creator = id == kStaffClassId ? &gNoSwapCreator : &gCreator;
        gRecords.emplace_back(name, list, creator, test.size);
        MemoryManager::Instance()->RegisterClass(&gRecords.back());
    }
    MemoryManager::Instance()->RegisterClass(&gGhost);
}

FileTestCreator& FileTestLog() {
    return gCreator;
}

int32_t FileTestSize(int classId) {
    return ClassOf(classId).size;
}

// The reference is to static data and stays valid. It lists the table's offsets even when the
// classes were registered with the fields Off.
const std::vector<int32_t>& FileTestPointers(int classId) {
    return ClassOf(classId).pointers;
}
