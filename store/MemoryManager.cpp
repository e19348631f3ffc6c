/*
 * Owns the list of pools and turns program-wide requests into calls on the current one. A step
 * runs from BeginEdit to EndEdit or RollBackEdit. Closing, rolling back, undoing and redoing act
 * on the pool first, then record the step event, and run the after-step hooks last, so that both
 * pool and event are settled when a hook runs. The hooks and the after-undo check are static and
 * outlive the manager that Shutdown deletes.
 */
#include "store/MemoryManager.h"
#include "store/StepHooks.h"

#include "platform/AssertFailed.h"
#include "store/ClassTable.h"
#include "store/NewMemoryPool.h"
#include "store/TrackedAllocation.h"

#include <algorithm>

namespace {
constexpr const char* kMemoryManagerFile = "MemoryManager";
}

MemoryManager* MemoryManager::_instance = nullptr;
MemoryManager::PoolCheck MemoryManager::_afterUndoCheck = nullptr;

MemoryManager* MemoryManager::Instance() {
    if (!_instance) _instance = new MemoryManager();
    Check(_instance != nullptr, "_instance", kMemoryManagerFile, 40);
    return _instance;
}

// Inline: only this file asks, on every allocation, release and touch.
inline NewMemoryPool* MemoryManager::CheckedPool(int instanceLine, int poolLine) {
    // Reads _instance directly, so an allocation before the manager exists fails here instead of
    // creating one that has no pool.
    Check(_instance != nullptr, "_instance", kMemoryManagerFile, instanceLine);
    Check(_instance->_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, poolLine);
    return _instance->_currentPool;
}

// The new pool becomes current at once. This is how the first pool gets there, since
// SetCurrentPool requires that some pool is current already.
NewMemoryPool* MemoryManager::NewPool(uint32_t size) {
    NewMemoryPool* pool = TrackedCreate<NewMemoryPool>(kMemoryManagerFile, 47, size);
    _currentPool = pool;
    _pools.push_back(pool);
    Check(Instance()->_currentPool != nullptr, "Instance()->_currentPool", kMemoryManagerFile, 49);
    return pool;
}

// Deletes the pool even when it is not in the list. With pools A, B and C and B current, deleting
// B makes C current, while deleting A leaves B current.
void MemoryManager::DeletePool(NewMemoryPool* pool) {
    auto found = std::find(_pools.begin(), _pools.end(), pool);
    if (found != _pools.end()) _pools.erase(found);
    // The manager never keeps a dangling current pool: when the current pool
    // goes, the most recently made remaining pool becomes current (none when
    // no pool is left). Whoever becomes active next sets its own pool anyway.
    if (_currentPool == pool) _currentPool = _pools.empty() ? nullptr : _pools.back();
    TrackedDelete(pool);
}

void* MemoryManager::AllocateRaw(uint32_t size) {
    return CheckedPool(68, 69)->AllocateRaw(size);
}

void* MemoryManager::Allocate(uint32_t size, const char* className) {
    NewMemoryPool* pool = CheckedPool(85, 86);
    // The result is null when the size is above the pool's limit for one request, so the header
    // may be read only after the null test.
    void* object = pool->Allocate(size, className);
    // The chunk's header is the class id the pool found for the name: 1 is the document's.
    if (object && NewMemoryPool::HeaderOf(object) == 1) pool->SetRootDocument(object);
    return object;
}

void MemoryManager::Free(void* object) {
    CheckedPool(96, 97)->Free(object);
}

void MemoryManager::Touch(const void* object) {
    CheckedPool(77, 78)->Touch(object);
}

void MemoryManager::BeginEdit() {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 111);
    // The step takes effect at its first change.
    _currentPool->BeginEdit();
}

void MemoryManager::BeginExclusiveEdit() {
    // The step is opened before it is marked, because the pool's BeginEdit refuses to run while an
    // exclusive step is open.
    BeginEdit();
    _currentPool->MakeStepExclusive();
}

bool MemoryManager::ExclusiveStepHeld() const {
    return std::any_of(_pools.begin(), _pools.end(),
                       [](const NewMemoryPool* pool) { return pool && pool->InExclusiveStep(); });
}

bool MemoryManager::EndEdit() {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 118);
    // False also covers a step whose bytes all ended as they began; the pool has then put the step
    // before it back, and the hooks hear Discarded.
    const bool changed = _currentPool->EndEdit();
    SetLastStepEvent(changed ? StepEvent::Closed : StepEvent::Discarded);
    RunAfterStepHooks();
    return changed;
}

bool MemoryManager::RollBackEdit() {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, __LINE__);
    const bool rolled = _currentPool->RollBack();
    // The check runs only when blocks were really exchanged, and before the hooks, so it sees the
    // pool as the roll-back left it.
    if (rolled && _afterUndoCheck) _afterUndoCheck(*_currentPool);
    // What was rolled back left nothing: the step before stays, as after a step that changed nothing.
    SetLastStepEvent(StepEvent::Discarded);
    RunAfterStepHooks();
    return rolled;
}

void MemoryManager::Undo() {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 209);
    _currentPool->Undo();
    if (_afterUndoCheck) _afterUndoCheck(*_currentPool);
    SetLastStepEvent(StepEvent::Undone);
    RunAfterStepHooks();
}

void MemoryManager::Redo() {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 216);
    _currentPool->Redo();
    if (_afterUndoCheck) _afterUndoCheck(*_currentPool);
    SetLastStepEvent(StepEvent::Redone);
    RunAfterStepHooks();
}

// Does nothing without a manager or a current pool, where the edit calls above would fail their
// check.
void MemoryManager::SuspendRecording() {
    if (_instance && _instance->_currentPool) _instance->_currentPool->SuspendRecording();
}

void MemoryManager::ResumeRecording() {
    if (_instance && _instance->_currentPool) _instance->_currentPool->ResumeRecording();
}

void MemoryManager::SetCurrentPool(NewMemoryPool* pool) {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 244);
    _currentPool = pool;
}

NewMemoryPool* MemoryManager::CurrentPool() const {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 251);
    return _currentPool;
}

LoadResult MemoryManager::Load(ObjectFile& file) {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 181);
    return _currentPool->Load(file);
}

SaveResult MemoryManager::Save(ObjectFile& file) {
    Check(_currentPool != nullptr, "_instance->_currentPool", kMemoryManagerFile, 188);
    return _currentPool->Save(file);
}

void MemoryManager::CreateClassTable(int16_t capacity) {
    ::CreateClassTable(capacity);
}

void MemoryManager::RegisterClass(ClassRegistration* record) {
    ::RegisterClass(record);
}

void MemoryManager::Shutdown() {
    if (!_instance) return;
    // DeletePool takes each pool out of the list, which is what ends this loop. Pools go last made
    // first, so the current pool stays valid until the list is empty.
    while (!_instance->_pools.empty())
        _instance->DeletePool(_instance->_pools.back());
    delete _instance;
    _instance = nullptr;
}

void MemoryManager::AddAfterStepHook(StepHook hook) {
    for (StepHook known : _afterStepHooks)
        if (known == hook) return;
    _afterStepHooks.push_back(hook);
}

// A hook must not add another hook while this loop runs: growing the vector could invalidate the
// iteration.
void MemoryManager::RunAfterStepHooks() {
    for (StepHook hook : _afterStepHooks)
        hook();
}
