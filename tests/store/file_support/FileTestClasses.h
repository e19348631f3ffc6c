#pragma once

#include "store/Administrator.h"

#include <cstdint>
#include <vector>

// The class table of the document-file tests and of the file fuzzer: the 111
// start-up class names in their order, so that class ids mean what they mean in
// the program, each registered with a test size and test pointer fields that
// include every field the interchange corrections name; then a class with a
// 39-character name (id 112) and a name that is registered but not built
// ("Ghost", id 113). One Creator serves them all: it logs the slots the reader
// calls and its byte-order swap reverses the class's pointer fields. "Staff"
// (id 9) keeps the default swap, as in the program.
struct FileTestCreator : Administrator {
    struct Call {
        int slot;
        void* object;
    };
    std::vector<Call> calls;

    void AfterLoad(void* object) override { calls.push_back({1, object}); }
    void RestoreVirtualTables(void* object) override { calls.push_back({2, object}); }
    void SwapBytes(void* object) override;
};

enum class TestPointerFields { On, Off };

// A fresh memory manager with the test class table; no pool yet.
void RegisterFileTestClasses(TestPointerFields fields = TestPointerFields::On);
FileTestCreator& FileTestLog();
int32_t FileTestSize(int classId);
const std::vector<int32_t>& FileTestPointers(int classId);

constexpr const char* kLongClassName = "Classe_con_un_nome_di_39_caratteri_____";
constexpr int16_t kLongClassId = 112;
constexpr int16_t kStaffClassId = 9;
