/*
 * Switches to the extraction pool for a scope's lifetime; scopes can nest, each putting back what
 * it found.
 */
#include "model/structure/document/ExtractionPoolScope.h"

#include "model/structure/document/ExtractionPools.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

ExtractionPoolScope::ExtractionPoolScope()
    : _previous(MemoryManager::Instance()->CurrentPoolOrNull()),
      _wasRecording(_previous && _previous->UndoEnabled()) {
    UseExtractionPool();
}

ExtractionPoolScope::~ExtractionPoolScope() {
    MemoryManager::Instance()->SetCurrentPool(_previous);
    // Suspends explicitly too, as a UseSavedPool call inside the scope would have resumed
    // recording.
    if (_wasRecording)
        MemoryManager::ResumeRecording();
    else
        MemoryManager::SuspendRecording();
}
