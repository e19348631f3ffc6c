#pragma once

#include "store/FileResult.h"

#include <cstdint>
#include <vector>

class ClassRegistration;
class NewMemoryPool;
class ObjectFile;

// The one object through which the program reaches the memory pools. It keeps
// the current pool, in which every persistent object is created, changed,
// freed, loaded and saved, and forwards each request to it after checking that
// a manager and a current pool exist.
class MemoryManager {
public:
    static MemoryManager* Instance();

    NewMemoryPool* NewPool(uint32_t size);
    void DeletePool(NewMemoryPool* pool);

    static void* AllocateRaw(uint32_t size);
    static void* Allocate(uint32_t size, const char* className);
    static void Free(void* object);
    static void Touch(const void* object);

    void BeginEdit();
    // A step that admits no step inside it (a whole recording): BeginEdit
    // while it is open ends the process. EndEdit closes it.
    void BeginExclusiveEdit();
    // Some pool holds a step that admits no step inside it.
    bool ExclusiveStepHeld() const;
    // Closes the step; false when it changed nothing (see NewMemoryPool).
    bool EndEdit();
    // Closes the open step and takes it back whole, the step before it again
    // the one Undo and Redo act on (NewMemoryPool::RollBack); the after-step
    // hooks hear a step that changed nothing. False when nothing was rolled back.
    bool RollBackEdit();
    void Undo();
    void Redo();
    // A check of the current pool that runs after every Undo and Redo (the
    // program installs the document's structural check in debug builds); null
    // for none.
    using PoolCheck = void (*)(NewMemoryPool& pool);
    static void SetAfterUndoCheck(PoolCheck check) { _afterUndoCheck = check; }
    // Called after every closed edit step, undo and redo, in the order added
    // (each once): the caches of the higher layers that hold raw pointers to
    // score objects (the selection builders' drawn objects, the clipboard's
    // lists) are emptied there.
    using StepHook = void (*)();
    static void AddAfterStepHook(StepHook hook);
    // Undo recording of the current pool and of the current window's sheet; no effect without a manager.
    static void SuspendRecording();
    static void ResumeRecording();

    void SetCurrentPool(NewMemoryPool* pool);
    NewMemoryPool* CurrentPool() const;
    // The current pool or null, for callers that may run before any pool exists.
    NewMemoryPool* CurrentPoolOrNull() const { return _currentPool; }

    // Reads a document file, native or interchange variant, into the current
    // pool, which must be empty. A file that fails any check is refused: the
    // pool is left empty and its file-unreadable, unknown-class or load-failed
    // flag tells why.
    LoadResult Load(ObjectFile& file);
    // Writes the current pool as a document file of the native variant without
    // changing it. A file named for writing is committed whole and the pool's
    // modified flag is cleared; a file in memory only receives the bytes, and
    // its caller clears the flag once it has put them on disk.
    SaveResult Save(ObjectFile& file);

    void CreateClassTable(int16_t capacity);
    void RegisterClass(ClassRegistration* record);

    const std::vector<NewMemoryPool*>& Pools() const { return _pools; }

    // Deletes every pool and the manager itself (program end, and between tests).
    static void Shutdown();

    static MemoryManager* _instance;

private:
    static PoolCheck _afterUndoCheck;
    static void RunAfterStepHooks();
    static inline std::vector<StepHook> _afterStepHooks;
    MemoryManager() = default;
    static NewMemoryPool* CheckedPool(int instanceLine, int poolLine);

    NewMemoryPool* _currentPool = nullptr;
    std::vector<NewMemoryPool*> _pools; // in creation order
};
