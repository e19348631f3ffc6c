/*
 * Keeps an extraction's two pools in file-wide pointers and switches the memory manager between
 * them; SetExtractionPools must come first, as each switch checks its pointer.
 */
#include "model/structure/document/ExtractionPools.h"

#include "platform/AssertFailed.h"
#include "store/MemoryManager.h"

namespace {
constexpr const char* kExtractionPoolsFile = "ZunaEstrai";
NewMemoryPool* gSavedPool = nullptr;
NewMemoryPool* gExtractionPool = nullptr;
} // namespace

void SetExtractionPools(NewMemoryPool* saved, NewMemoryPool* extraction) {
    gSavedPool = saved;
    gExtractionPool = extraction;
}

void UseExtractionPool() {
    Check(gExtractionPool != nullptr, "extractionPool", kExtractionPoolsFile, 97);
    MemoryManager::Instance()->SetCurrentPool(gExtractionPool);
    MemoryManager::SuspendRecording();
}

// Resumes recording whatever its state was before the extraction; ExtractionPoolScope brings back
// the earlier state instead.
void UseSavedPool() {
    Check(gSavedPool != nullptr, "savedPool", kExtractionPoolsFile, 104);
    MemoryManager::Instance()->SetCurrentPool(gSavedPool);
    MemoryManager::ResumeRecording();
}
